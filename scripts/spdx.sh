#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Puts the licence line at the top of every source file of the tree: C++ sources and headers
# take the "//" form as their first line; shell scripts and CMake files take the "#" form, as
# their first line or, after a "#!" line, their second; manual pages take the roff comment ".\"".
# Safe to run again: a file that has the line is left alone.
#
# Usage: scripts/spdx.sh [--check] [ROOT]
#   (none)   add the line where it is missing
#   --check  change nothing; list the files without the line and fail when there is one
# ROOT is the top of the source tree (default: the folder above this script). A file whose top
# names another licence is never changed: both modes list it and fail.
set -euo pipefail

licence="GPL-2.0-or-later"
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"

# The source files, relative to ROOT, NUL-separated. Only the folders of the tree's own sources
# are searched, so a build folder or a demo folder is never touched.
list_files() {
    local dirs=()
    for d in src tests bench tools scripts data doc .ci; do
        [ -d "$d" ] && dirs+=("$d")
    done
    find . -maxdepth 1 -type f \( -name CMakeLists.txt -o -name '*.cmake' \) -print0
    if [ ${#dirs[@]} -gt 0 ]; then
        find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \
            -o -name '*.sh' -o -name CMakeLists.txt -o -name '*.cmake' -o -path .ci/run \
            -o -name '*.[1-8]' \) \
            -print0
    fi
}

# The comment form of a file: "//" for C++, '.\"' for manual pages, "#" for the rest.
comment_of() {
    case "$1" in
    *.cpp | *.h | *.h.in) comment='//' ;;
    *.[1-8]) comment='.\"' ;;
    *) comment='#' ;;
    esac
}

missing=()
foreign=()
while IFS= read -r -d '' file; do
    file="${file#./}"
    comment_of "$file"
    want="$comment SPDX-License-Identifier: $licence"
    # The line belongs on line 2 after a "#!" line, else on line 1. (Read with builtins: the
    # check runs among the tests over every file.)
    first="" second=""
    { IFS= read -r first || true; IFS= read -r second || true; } < "$file"
    at=1 line="$first"
    if [ "${first:0:2}" = '#!' ]; then
        at=2 line="$second"
    fi
    if [ "$line" = "$want" ]; then
        continue
    fi
    # Another licence line near the top: someone chose it on purpose; a person decides.
    if head -n 3 "$file" | grep -q 'SPDX-License-Identifier:'; then
        foreign+=("$file")
        continue
    fi
    missing+=("$file")
    if [ "$check" = 0 ]; then
        tmp="$(mktemp "$file.spdx-XXXXXX")"
        if [ "$at" = 2 ]; then
            { printf '%s\n%s\n' "$first" "$want"; tail -n +2 "$file"; } > "$tmp"
        else
            { printf '%s\n' "$want"; cat "$file"; } > "$tmp"
        fi
        # Keep the file's mode (scripts stay executable), then replace it in one step.
        chmod --reference="$file" "$tmp"
        mv "$tmp" "$file"
    fi
done < <(list_files | sort -z)

status=0
if [ ${#foreign[@]} -gt 0 ]; then
    echo "spdx: these files name another licence at the top; change them by hand:" >&2
    printf '  %s\n' "${foreign[@]}" >&2
    status=1
fi
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$check" = 1 ]; then
        echo "spdx: these files lack the line 'SPDX-License-Identifier: $licence'" \
            "(scripts/spdx.sh adds it):" >&2
        printf '  %s\n' "${missing[@]}" >&2
        status=1
    else
        echo "spdx: added the licence line to ${#missing[@]} file(s)"
    fi
fi
exit "$status"
