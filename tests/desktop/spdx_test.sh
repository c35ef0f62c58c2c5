#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The licence-line script on a small tree of its own: what --check lists, where the line goes in
# each kind of file, that the rest of each file and its mode are kept, that a second run changes
# nothing, that a file naming another licence is left for a person, and that a build folder is
# never touched.
# Usage: spdx_test.sh SCRIPT
set -euo pipefail
script="$1"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "spdx test: $*" >&2; exit 1; }

mkdir -p "$root"/{src/core,tests,tools/sim,scripts,.ci,build,data,doc}
printf '#pragma once\nint f();\n' > "$root/src/core/a.h"
printf '#include "a.h"\nint f() { return 1; }\n' > "$root/src/core/a.cpp"
printf '// The version.\n#define V "@PROJECT_VERSION@"\n' > "$root/src/version.h.in"
printf '#!/usr/bin/env bash\necho hi\n' > "$root/scripts/run.sh"
chmod 755 "$root/scripts/run.sh"
printf '#!/usr/bin/env bash\nexit 0' > "$root/.ci/run" # no newline at the end
chmod 700 "$root/.ci/run"
printf 'add_executable(sim main.cpp)\n' > "$root/tools/sim/CMakeLists.txt"
printf 'cmake_minimum_required(VERSION 3.25)\n' > "$root/CMakeLists.txt"
printf 'set(X 1)\n' > "$root/packaging.cmake"
: > "$root/tests/empty.cpp"
printf '.TH SIM 1\n' > "$root/doc/sim.1"
# Not sources: left as they are.
printf 'int g();\n' > "$root/build/generated.h"
printf 'text\n' > "$root/tools/sim/notes.txt"
printf '[Main]\n' > "$root/data/x.ocf"

cpp='// SPDX-License-Identifier: GPL-2.0-or-later'
hash='# SPDX-License-Identifier: GPL-2.0-or-later'
sources="CMakeLists.txt .ci/run packaging.cmake scripts/run.sh src/core/a.cpp src/core/a.h"
sources="$sources src/version.h.in tests/empty.cpp tools/sim/CMakeLists.txt doc/sim.1"

# --check lists every source without the line, changes nothing and fails.
before="$(cd "$root" && find . -type f -exec md5sum {} + | sort)"
if out="$("$script" --check "$root" 2>&1)"; then
    fail "--check passed on a tree without licence lines"
fi
for f in $sources; do
    grep -qxF "  $f" <<< "$out" || fail "--check does not list $f: $out"
done
for f in build/generated.h tools/sim/notes.txt data/x.ocf; do
    ! grep -qF "$f" <<< "$out" || fail "--check lists $f, which is not a source: $out"
done
after="$(cd "$root" && find . -type f -exec md5sum {} + | sort)"
[ "$before" = "$after" ] || fail "--check changed files"

# Adding: the exact content of each kind of file.
"$script" "$root" > /dev/null
expect() {
    local want
    want="$(printf '%b' "$2")"
    [ "$(cat "$root/$1")" = "$want" ] || fail "$1 reads '$(cat "$root/$1")', not '$want'"
}
expect src/core/a.h "$cpp\n#pragma once\nint f();"
expect src/core/a.cpp "$cpp\n#include \"a.h\"\nint f() { return 1; }"
expect src/version.h.in "$cpp\n// The version.\n#define V \"@PROJECT_VERSION@\""
expect scripts/run.sh "#!/usr/bin/env bash\n$hash\necho hi"
expect .ci/run "#!/usr/bin/env bash\n$hash\nexit 0"
expect tools/sim/CMakeLists.txt "$hash\nadd_executable(sim main.cpp)"
expect CMakeLists.txt "$hash\ncmake_minimum_required(VERSION 3.25)"
expect packaging.cmake "$hash\nset(X 1)"
expect tests/empty.cpp "$cpp"
expect doc/sim.1 '.\\" SPDX-License-Identifier: GPL-2.0-or-later\n.TH SIM 1'
expect build/generated.h "int g();"
expect tools/sim/notes.txt "text"
[ "$(stat -c %a "$root/scripts/run.sh")" = 755 ] || fail "scripts/run.sh lost its mode"
[ "$(stat -c %a "$root/.ci/run")" = 700 ] || fail ".ci/run lost its mode"
[ -z "$(find "$root" -name '*.spdx-*')" ] || fail "a temporary file was left behind"

# A second run and --check: nothing more to do.
added="$(cd "$root" && find . -type f -exec md5sum {} + | sort)"
"$script" "$root" > /dev/null
[ "$added" = "$(cd "$root" && find . -type f -exec md5sum {} + | sort)" ] ||
    fail "a second run changed files"
"$script" --check "$root" || fail "--check fails after the lines were added"

# A file naming another licence is listed by both modes and never changed.
printf '// SPDX-License-Identifier: MIT\nint h();\n' > "$root/src/core/mit.h"
if out="$("$script" "$root" 2>&1)"; then
    fail "adding passed with a file of another licence"
fi
grep -qxF "  src/core/mit.h" <<< "$out" || fail "the file of another licence is not listed: $out"
expect src/core/mit.h "// SPDX-License-Identifier: MIT\nint h();"
if "$script" --check "$root" > /dev/null 2>&1; then
    fail "--check passed with a file of another licence"
fi
echo "spdx test: lines added where missing, once, and checked"
