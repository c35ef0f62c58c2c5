#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a test program as a screen reader would meet it: a private session bus with the
# accessibility bus on it, a private X server, and Qt's bridge to that bus switched on.
#   with_accessibility_bus.sh program [arguments]
set -eu
exec dbus-run-session -- xvfb-run -a -s "-nolisten tcp" sh -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus=$!
  status=0
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@" || status=$?
  kill "$bus" 2>/dev/null || true
  exit "$status"
' sh "$@"
