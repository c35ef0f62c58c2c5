#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Time from F1 to the options dialog's first focus event as a screen reader receives it: a
# private session bus with the accessibility bus, a private X server, the client with its
# bridge on, and an AT-SPI listener (Debian: python3-pyatspi, xdotool).
#   f1_focus_bench.sh path/to/ivok path/to/qel-sim [rounds]
set -eu
program=$(readlink -f "$1")
server=$(readlink -f "$2")
rounds=${3:-5}
here=$(dirname "$(readlink -f "$0")")
exec dbus-run-session -- xvfb-run -a -s "-nolisten tcp" sh -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  bus=$!
  status=0
  /usr/bin/python3 "$1/f1_focus_listener.py" "$2" "$3" "$4" || status=$?
  kill "$bus" 2>/dev/null || true
  exit "$status"
' sh "$here" "$program" "$server" "$rounds"
