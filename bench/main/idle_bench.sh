#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Memory and wake-ups at idle on an X display: a bare Qt window, optionally a plain Qt window
# with the kinds of controls the client shows (controls_bare), and the client logged in to
# qel-sim (no scripted users, no server timers), focused, unfocused, and unfocused with the
# status bar hidden. Memory is VmRSS once the program has settled (mostly pages of the shared
# libraries, which other Qt programs share) and of it the anonymous part, the process's own. A
# wake-up is a voluntary context switch (a thread going back to sleep in its event loop's poll),
# counted from /proc/PID/task/*/status over the measured seconds, for the window's thread and
# for all threads.
# Nothing is asserted.
#
#   DISPLAY=:77 idle_bench.sh ivok qel-sim startup_bare [seconds [controls_bare]]
set -eu

ivok=$1
qelsim=$2
bare=$3
seconds=${4:-10}
controls=${5:-}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

switches() { # pid: "tid voluntary-switches" for each thread of the process
    local task
    for task in /proc/"$1"/task/*; do
        awk -v t="${task##*/}" '/^voluntary_ctxt_switches/ { print t, $2 }' "$task/status" \
            2>/dev/null || true
    done
}

# The wake-ups between two snapshots, of the window's thread (pid) or of all threads. A thread
# that ended meanwhile (a pool thread lets go after 30 s idle) counts for nothing, one that
# began counts from zero.
wakeups() { # before-file after-file pid [main]
    awk -v main="${4:-}" -v pid="$3" 'NR == FNR { before[$1] = $2; next }
        main == "" || $1 == pid { n += $2 - ($1 in before ? before[$1] : 0) }
        END { print n + 0 }' "$1" "$2"
}

rss_mb() { # field of /proc/PID/status in MB
    awk -v f="$2:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Prints "label: VmRSS X MB (anonymous Y MB), wake-ups A/s (window thread), B/s (all threads)".
measure() {
    local label=$1 pid=$2
    switches "$pid" > "$work/before"
    sleep "$seconds"
    switches "$pid" > "$work/after"
    local main all
    main=$(wakeups "$work/before" "$work/after" "$pid" main)
    all=$(wakeups "$work/before" "$work/after" "$pid")
    awk -v l="$label" -v r="$(rss_mb "$pid" VmRSS)" -v p="$(rss_mb "$pid" RssAnon)" \
        -v m="$main" -v a="$all" -v s="$seconds" \
        'BEGIN { printf "%s: VmRSS %s MB (anonymous %s MB), wake-ups %.1f/s (window thread), %.1f/s (all threads)\n", l, r, p, m / s, a / s }'
}

window_of() { # pid name: the X window of that process with that title
    xdotool search --sync --onlyvisible --pid "$1" --name "$2" | head -n 1
}

mkdir -p "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export QT_QPA_PLATFORM=xcb

# Starts a yardstick, focuses its window once it has settled and measures it; its pid and
# window are left in reference_pid and reference_window.
measure_reference() { # program title label
    "$1" 2>/dev/null &
    reference_pid=$!
    pids+=("$reference_pid")
    reference_window=$(window_of "$reference_pid" "$2")
    sleep 2
    xdotool windowfocus --sync "$reference_window"
    measure "$3" "$reference_pid"
}

measure_reference "$bare" bare "bare Qt window, focused"
bare_window=$reference_window

if [ -n "$controls" ]; then
    measure_reference "$controls" controls "Qt window with the client's kinds of controls, focused"
    # Gone before the client starts, so the client runs beside the bare window alone as before.
    kill "$reference_pid"
fi

"$qelsim" --host 127.0.0.1 --port 0 --guest --bots 0 --deterministic > "$work/qel-sim.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q 'listening on port' "$work/qel-sim.out" && break
    sleep 0.1
done
port=$(sed -n 's/.*listening on port \([0-9]*\).*/\1/p' "$work/qel-sim.out" | head -n 1)

run_client() { # status-bar-shown(yes|no) -> the client's pid in client_pid
    local dir="$work/client-$1"
    mkdir -p "$dir"
    cat > "$dir/SETTINGS.OCF" <<EOT
[Main]
Autorun=yes
DefaultConfiguration=C_Idle
AllConfigurations=C_Idle
AllStyles=S_Idle
ShowStatus=$1
LoginWin=yes

[C_Idle]
Server=127.0.0.1
Port=$port
Login=idler
Password=idle
Style=S_Idle

[S_Idle]
Font=Terminal
Buttons=no
EOT
    "$ivok" --settings-dir "$dir" > "$dir/out" 2>&1 &
    client_pid=$!
    pids+=("$client_pid")
    client_window=$(window_of "$client_pid" IVOK)
    # Logged in and settled: the login, the who table, the first paints are over.
    sleep 4
}

run_client yes
xdotool windowfocus --sync "$client_window"
sleep 1
measure "ivok logged in, focused" "$client_pid"
xdotool windowfocus --sync "$bare_window"
sleep 1
measure "ivok logged in, unfocused" "$client_pid"
kill "$client_pid"

run_client no
xdotool windowfocus --sync "$bare_window"
sleep 1
measure "ivok logged in, unfocused, status bar hidden" "$client_pid"
