#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The table bench/run-all writes for the README, from canned figures: medians, spans, ratios
# and the load of each row, exactly. Each case: a file of figures as --save writes it, and the
# table expected from it.
#   figures_table_test.sh RUN_ALL FOLDER_OF_THIS_TEST
set -eu
run_all=$1
here=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
while read -r figures expected; do
    "$run_all" --table-from "$here/$figures" > "$out"
    if ! diff -u "$here/$expected" "$out"; then
        echo "the table from $figures differs from $expected"
        status=1
    fi
done <<CASES
canned_figures.json expected_table.md
canned_reference.json expected_reference.md
canned_controls.json expected_controls.md
CASES
exit $status
