#!/bin/sh
# Runs the dialog benchmark on the offscreen platform and prints, for the SDO
# dialog with 1500 rows on each page, the PDO dialog with ten and the list
# dialogs with as many records as their bank holds, the median
# time to show the dialog and the time of its OK, each against the goal of
# 100 ms as a ratio (at most 1).
# Usage: bench/dialog_ratios.sh [BUILD_DIR]   (default: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
program="$build/bench/grid_dialog_bench"
[ -x "$program" ] || program="$build/grid_dialog_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen "$program" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/results.csv"

awk -F, '
    $1 ~ /_median"$/ {
        name = $1; gsub(/"|BM_|_median|\/iterations:[0-9]+/, "", name)
        if ($5 != "ms") { print "grid_dialog_bench reported " $5 ", not ms"; exit 1 }
        printf "%-16s %8.3f ms  vs goal 100 ms: %.2f (at most 1)\n", name, $3, $3 / 100
        found++
    }
    END { if (found < 6) { print "grid_dialog_bench gave no medians"; exit 1 } }' "$work/results.csv"
