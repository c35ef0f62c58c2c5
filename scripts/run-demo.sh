#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The one-command demo. Installs what is missing, builds into build/, starts the demo server
# qel-sim on 127.0.0.1:4000 with scripted users, guest logins and the account "demo", then
# starts the IVOK client in demo/ when it has been built (the server stops when the client
# exits); without the client it says how to connect with a terminal client and waits for Ctrl+C.
#
# Settings (environment):
#   IVOK_DEMO_PASSWORD  password of the account "demo" (default: demo)
#   IVOK_DEMO_PORT      port of the demo server (default: 4000, the client's default)
#   IVOK_DEMO_BOTS      number of scripted users, 0 to 12 (default: 5)
#   IVOK_DEMO_NO_BUILD  set to 1 to skip installing and building (use what build/ holds)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

host=127.0.0.1
port="${IVOK_DEMO_PORT:-4000}"
bots="${IVOK_DEMO_BOTS:-5}"
login=demo
password="${IVOK_DEMO_PASSWORD:-demo}"
build_dir="$root/build"
demo_dir="$root/demo"
server_bin="$build_dir/tools/qel-sim/qel-sim"
client_bin="$build_dir/src/main/ivok"

say() { printf '%s\n' "$*"; }

build() {
    scripts/install-deps.sh
    if [ ! -f "$build_dir/build.ninja" ]; then
        cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    ninja -C "$build_dir" qel-sim
    # The client joins the demo as soon as the tree has it; if it does not build, the demo
    # still runs with a terminal client rather than with an old binary.
    client_ready=0
    # (grep reads everything: with -q, ninja could die of SIGPIPE and pipefail would say no.)
    if ninja -C "$build_dir" -t targets all | grep '^ivok:' > /dev/null; then
        if ninja -C "$build_dir" ivok; then
            client_ready=1
        else
            say "run-demo: the IVOK client did not build; starting the server alone" >&2
        fi
    fi
}

# The server's accounts file: rewritten each run from the settings, readable by the owner only.
write_accounts() {
    (umask 077 && printf '# Written by scripts/run-demo.sh\n%s %s\n' "$login" "$password" \
        > "$demo_dir/qel-sim.accounts")
}

# The client's settings: one "Demo" session for the demo account and its full "Default" style,
# written when missing. The client accepts the clear-text password and stores it protected at
# its next save.
write_client_settings() {
    local file="$demo_dir/SETTINGS.OCF"
    if [ -f "$file" ]; then
        return
    fi
    (umask 077 && cat > "$file" <<EOF
[Main]
Autorun=yes
DefaultConfiguration=C_Demo
AllConfigurations=C_Demo
AllStyles=S_Default

[C_Demo]
Server=$host
Port=$port
Login=$login
Password=$password
Style=S_Default

[S_Default]
Font=Terminal
Background=0xEEFFEE,0xC0C0C0
Default=0x0,8,n
Echo=0x880000,8,n
Server=0xFF0000,8,n
Me=0x0000FF,8,n
Emote=0xBB5500,8,n
Other=0x009900,8,n
AboutMe=0x0000FF,8,n
MyTalk=0x009900,8,n
Buttons=no
EOF
    )
}

client_ready=0
server_pid=""
stop_server() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    server_pid=""
}

start_server() {
    local out="$demo_dir/qel-sim.out"
    : > "$out"
    "$server_bin" --host "$host" --port "$port" --guest \
        --accounts "$demo_dir/qel-sim.accounts" --bots "$bots" > "$out" &
    server_pid=$!
    trap stop_server EXIT
    trap 'stop_server; exit 130' INT
    trap 'stop_server; exit 143' TERM
    local tries=0
    until grep -q 'listening on port' "$out"; do
        if ! kill -0 "$server_pid" 2>/dev/null; then
            server_pid=""
            say "run-demo: the demo server did not start (is port $port already in use?)" >&2
            exit 1
        fi
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            say "run-demo: the demo server did not answer within 10 seconds" >&2
            exit 1
        fi
        sleep 0.1
    done
}

password_hint() {
    if [ -z "${IVOK_DEMO_PASSWORD:-}" ]; then
        printf '"demo"'
    else
        printf 'the one in IVOK_DEMO_PASSWORD'
    fi
}

run_client() {
    say "Starting IVOK in $demo_dir (session \"Demo\", login \"$login\")."
    say "Closing IVOK stops the demo server."
    local status=0
    (cd "$demo_dir" && "$client_bin") || status=$?
    stop_server
    return "$status"
}

wait_for_terminal_user() {
    say ""
    say "The demo server is running on $host:$port with $bots scripted users."
    say "Connect with a terminal client, for example:"
    say "    telnet $host $port"
    say "    nc $host $port"
    if ! command -v telnet > /dev/null && ! command -v nc > /dev/null; then
        say "(neither is installed here: apt-get install telnet, or netcat-openbsd for nc)"
    fi
    say "Log in as \"$login\" with the password $(password_hint), or as any new name"
    say "(1 to 8 letters and digits) with any password. Type \"help\" for the commands."
    say "Press Ctrl+C to stop the server."
    wait "$server_pid" || true
    server_pid=""
}

main() {
    if [ "${IVOK_DEMO_NO_BUILD:-0}" != 1 ]; then
        build
    elif [ -x "$client_bin" ]; then
        client_ready=1
    fi
    if [ ! -x "$server_bin" ]; then
        say "run-demo: $server_bin is missing; build it first" >&2
        exit 1
    fi
    mkdir -p "$demo_dir"
    write_accounts
    start_server
    if [ "$client_ready" = 1 ] && [ -x "$client_bin" ]; then
        write_client_settings
        run_client
    else
        wait_for_terminal_user
    fi
}

# Sourced (by the tests of the settings it writes), it only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    main "$@"
fi
