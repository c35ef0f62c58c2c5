#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build into a temporary DESTDIR and checks what a desktop needs: both programs,
# the icon in the hicolor theme, a valid menu entry and valid AppStream metadata that point at
# each other, the manual pages and the documents, the sound and speech module and the network
# module in the program's library folder, and an installed program that runs.
# Usage: install_test.sh BUILD_DIR VERSION APP_ID MODULE_DIR (relative to the prefix)
set -euo pipefail
build="$1" version="$2" app_id="$3" module_dir="$4"

dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR="$dest" cmake --install "$build" --prefix /usr > /dev/null

root="$dest/usr"
desktop="$root/share/applications/ivok.desktop"
metainfo="$root/share/metainfo/$app_id.metainfo.xml"
for file in "$root/bin/ivok" "$root/bin/qel-sim"; do
    [ -x "$file" ] || fail "$file is missing or not executable"
done
for file in "$root/share/icons/hicolor/scalable/apps/ivok.svg" "$desktop" "$metainfo" \
    "$root/share/man/man1/ivok.1.gz" "$root/share/man/man1/qel-sim.1.gz" \
    "$root/share/doc/ivok/copyright" "$root/share/doc/ivok/changelog.gz" \
    "$root/$module_dir/ivok-media.so" "$root/$module_dir/ivok-net.so"; do
    [ -f "$file" ] || fail "$file is missing"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
remarks="$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)" ||
    fail "appstreamcli rejects $metainfo: $remarks"
! grep -E '^[EWIP]: ' <<< "$remarks" || fail "appstreamcli remarks on $metainfo"

# The menu entry as a user sees it, and the names it and the metadata refer to.
expect_line() {
    grep -qxF "$2" "$1" || fail "$(basename "$1") lacks the line '$2'"
}
expect_line "$desktop" "Name=IVOK"
expect_line "$desktop" "GenericName=Chat client"
expect_line "$desktop" "Categories=Network;Chat;"
expect_line "$desktop" "Exec=ivok"
expect_line "$desktop" "Icon=ivok"
grep -qF "<launchable type=\"desktop-id\">ivok.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch ivok.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" ||
    fail "the metadata does not list version $version"

out="$(QT_QPA_PLATFORM=offscreen "$root/bin/ivok" --version)"
[ "$out" = "IVOK $version" ] || fail "the installed ivok --version says '$out'"
echo "install test: all files in place and valid"
