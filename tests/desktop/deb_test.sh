#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package with CPack and checks it as a distribution would: the installed
# files, a Depends that names the Debian package of every shared library the two programs link
# against, no lintian error or warning (a tag left on purpose is overridden in the package, with
# its reason), the copyright file and the changelog of this version, manual pages that man
# renders without a warning, and AppStream metadata that validates pedantically.
# Usage: deb_test.sh BUILD_DIR VERSION RELEASE_DATE APP_ID MODULE_DIR PROGRAM...
# (MODULE_DIR: the folder of the sound and speech module and the network module, relative to
# /usr; a PROGRAM may be a module too: what it links against must be in Depends as well)
set -euo pipefail
build="$1" version="$2" release_date="$3" app_id="$4" module_dir="$5"
shift 5

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" > /dev/null
deb="$(ls "$out"/ivok_"$version"_*.deb)"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/ivok ./usr/bin/qel-sim ./usr/share/applications/ivok.desktop \
    ./usr/share/icons/hicolor/scalable/apps/ivok.svg ./usr/share/metainfo/"$app_id".metainfo.xml \
    ./usr/share/man/man1/ivok.1.gz ./usr/share/man/man1/qel-sim.1.gz \
    ./usr/share/doc/ivok/copyright ./usr/share/doc/ivok/changelog.gz \
    ./usr/"$module_dir"/ivok-media.so ./usr/"$module_dir"/ivok-net.so; do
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

# The maintainer is a real contact form; every line of the description fits.
maintainer="$(dpkg-deb -f "$deb" Maintainer)"
[[ "$maintainer" =~ ^[^\<\>]+\ \<[^@\<\>\ ]+@[^@\<\>\ ]+\>$ ]] ||
    fail "the maintainer '$maintainer' is not 'Name <address>'"
long="$(dpkg-deb -f "$deb" Description | awk 'length > 80')"
[ -z "$long" ] || fail "description lines longer than 80 columns: $long"

# lintian: the tags it shows (overridden ones are not), then the verdict on errors and warnings.
lintian_out="$(lintian --fail-on error,warning --display-info "$deb" 2> "$out/lintian.err")" ||
    fail "lintian finds errors or warnings in $(basename "$deb"):
$lintian_out
$(cat "$out/lintian.err")"
echo "package test: lintian: ${lintian_out:-no tags}"

root="$out/root"
dpkg -x "$deb" "$root"
doc="$root/usr/share/doc/ivok"

# The copyright file is machine-readable and names the licence of the tree.
head -n 1 "$doc/copyright" |
    grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "the copyright file is not in the machine-readable format"
grep -qxF "License: GPL-2+" "$doc/copyright" || fail "the copyright file lacks the GPL-2+ licence"

# The newest changelog entry is this version, on the day of this version.
zcat "$doc/changelog.gz" > "$out/changelog"
newest="$(dpkg-parsechangelog -l "$out/changelog" -S Version)"
[ "$newest" = "$version" ] || fail "the changelog's newest entry is $newest, not $version"
day="$(date -u -d "$(dpkg-parsechangelog -l "$out/changelog" -S Date)" +%F)"
[ "$day" = "$release_date" ] || fail "the changelog dates $version $day, not $release_date"

# Both manual pages render, without a warning, with their name and this version.
for page in ivok qel-sim; do
    file="$root/usr/share/man/man1/$page.1.gz"
    warnings="$(MANWIDTH=80 man --warnings -l "$file" 2>&1 > /dev/null)"
    [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
    text="$(MANWIDTH=80 man -l "$file" 2> /dev/null | col -bx)"
    grep -qE "^ +$page +- " <<< "$text" || fail "$page.1 renders without its NAME line: $text"
    grep -qF "IVOK $version" <<< "$text" || fail "$page.1 does not name version $version"
done

# The AppStream metadata has nothing to remark on, even pedantically.
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
remarks="$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)" ||
    fail "appstreamcli rejects the metadata: $remarks"
! grep -E '^[EWIP]: ' <<< "$remarks" || fail "appstreamcli remarks on the metadata"
echo "package test: $(basename "$deb") checked; it depends on: $depends"
