#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Makes data/ivok-demo.png, the screenshot the AppStream metadata names: the client, logged in to
# the demo server as "demo" with its settings from scripts/run-demo.sh, on a private X server the
# size of its window, after the scripted users have talked for a while. Run it again when the
# client's look changes; the metadata reads the picture's size from the file.
#
# Needs the built programs (in build/, or $IVOK_BUILD_DIR), Xvfb, xwd (Debian's x11-apps) and
# pnmtopng (netpbm): apt-get install xvfb x11-apps netpbm
# Usage: scripts/screenshot.sh [OUTPUT.png]   (seconds of talk: IVOK_SHOT_SECONDS, default 45)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The demo's own settings writer; sourcing defines it and its settings, and runs nothing.
# shellcheck source=scripts/run-demo.sh
source "$here/run-demo.sh"

out="$(realpath -m "${1:-$root/data/ivok-demo.png}")"
build="${IVOK_BUILD_DIR:-$root/build}"
seconds="${IVOK_SHOT_SECONDS:-45}"
width=800 height=360
for tool in Xvfb xwd xwdtopnm pnmtopng; do
    command -v "$tool" > /dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done

demo_dir="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
    done
    rm -rf "$demo_dir"
}
trap cleanup EXIT

# The X server picks a free display and tells it on a descriptor.
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3> "$demo_dir/display" \
    2> /dev/null &
pids+=($!)
until [ -s "$demo_dir/display" ]; do sleep 0.1; done
DISPLAY=":$(head -n 1 "$demo_dir/display")"
export DISPLAY

# The demo server on a free port, with the demo account and scripted users.
write_accounts
"$build/tools/qel-sim/qel-sim" --port 0 --accounts "$demo_dir/qel-sim.accounts" \
    --bots 6 --seed 7 --topic "Welcome to the IVOK demo" > "$demo_dir/server.out" &
pids+=($!)
until grep -q 'listening on port' "$demo_dir/server.out"; do sleep 0.1; done
# shellcheck disable=SC2034 # read by write_client_settings
port="$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$demo_dir/server.out")"

# The client's window fills the screen: no window manager, so no frame.
write_client_settings
sed -i "s/^\[Main\]$/[Main]\nPositionIVOK=0,0,$width,$height/" "$demo_dir/SETTINGS.OCF"
(cd "$demo_dir" && exec "$build/src/main/ivok") 2> /dev/null &
pids+=($!)
sleep "$seconds"

xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng -compression 9 > "$out"
echo "screenshot: $out (${width}x${height})"
