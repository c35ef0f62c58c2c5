#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package with CPack and checks it: the installed files, and a Depends that
# names the Debian package of every shared library the two programs link against.
# Usage: deb_test.sh BUILD_DIR VERSION PROGRAM...
set -euo pipefail
build="$1" version="$2"
shift 2

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" > /dev/null
deb="$(ls "$out"/ivok_"$version"_*.deb)"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/ivok ./usr/bin/qel-sim ./usr/share/applications/ivok.desktop \
    ./usr/share/icons/hicolor/scalable/apps/ivok.svg; do
    grep -qxF "$path" <<< "$contents" || fail "the package lacks $path"
done

depends="$(dpkg-deb -f "$deb" Depends)"
[ -n "$depends" ] || fail "the package has no Depends"
# The package names alone, one a line.
depended="$(tr ',' '\n' <<< "$depends" | awk '{print $1}')"
for program in "$@"; do
    for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path="$(ldd "$program" | awk -v lib="$library" '$1 == lib && !seen {print $3; seen = 1}')"
        [ -n "$path" ] || fail "$library of $program is not found"
        # The file the link names, in the folder dpkg recorded (/lib or /usr/lib).
        file="$(basename "$(readlink -f "$path")")"
        package=""
        for dir in "$(dirname "$path")" "/usr$(dirname "$path")" "${path%/*}"; do
            package="$(dpkg -S "$dir/$file" 2>/dev/null | head -n1 | cut -d: -f1 || true)"
            [ -z "$package" ] || break
        done
        [ -n "$package" ] || fail "no Debian package holds $library ($path)"
        grep -qxF "$package" <<< "$depended" ||
            fail "Depends lacks $package (for $library of $(basename "$program")): $depends"
    done
done
echo "package test: $deb depends on: $depends"
