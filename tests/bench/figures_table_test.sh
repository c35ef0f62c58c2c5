#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The table bench/run-all writes for the README, from canned figures: medians, spans, ratios
# and the load of each row, exactly.
#   figures_table_test.sh RUN_ALL FOLDER_OF_THIS_TEST
set -eu
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$1" --table-from "$2/canned_figures.json" > "$out"
diff -u "$2/expected_table.md" "$out"
