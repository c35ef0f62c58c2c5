#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The options a manual page lists are exactly the ones its program's --help lists, with the same
# argument names. The page gives each option as the line after a ".TP" in its OPTIONS section
# (".BR \-h \", \" \-\-help", ".BI \-\-port \" N\""); --help gives each as a line that starts with
# two spaces and a dash, its names before the first run of two spaces ("  --port <N>   ...").
# Usage: man_options_test.sh PAGE PROGRAM
set -euo pipefail
page="$1" program="$2"
fail() { echo "manual page test: $*" >&2; exit 1; }

# "A, B ARG" -> "A ARG" and "B ARG", one a line: every name of an option takes its argument.
split_names() {
    awk '{
        n = split($0, names, /, */)
        arg = ""
        if (match(names[n], / .*/)) {
            arg = substr(names[n], RSTART)
            names[n] = substr(names[n], 1, RSTART - 1)
        }
        for (i = 1; i <= n; i++) print names[i] arg
    }'
}

from_page() {
    awk '
        /^\.SH/ { in_options = ($0 ~ /^\.SH +"?OPTIONS"?$/); next }
        in_options && head { print; head = 0; next }
        in_options && /^\.TP/ { head = 1 }
    ' "$page" |
        sed -E 's/^\.[A-Z]+ +//; s/\\f[A-Z]//g; s/\\%//g; s/\\-/-/g; s/"//g; s/ +/ /g; s/ ,/,/g;
                s/ +$//' |
        split_names | sort
}

from_help() {
    QT_QPA_PLATFORM=offscreen "$program" --help |
        sed -nE '/^  -/{ s/^  //; s/  .*//; s/[<>]//g; p }' | split_names | sort
}

listed="$(from_page)"
helped="$(from_help)"
[ -n "$listed" ] || fail "$page lists no options"
[ -n "$helped" ] || fail "$program --help lists no options"
if [ "$listed" != "$helped" ]; then
    fail "$(basename "$page") and $(basename "$program") --help differ (< page, > help):
$(diff <(echo "$listed") <(echo "$helped") | grep '^[<>]')"
fi
echo "manual page test: $(basename "$page") lists the options of --help: $(tr '\n' ' ' <<< "$listed")"
