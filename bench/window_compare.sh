#!/usr/bin/env bash
# Suite "window": Enter to the rows drawn in the window (vantorel-windowbench,
# offscreen, in a running process) against GNU grep's whole process over the
# same library, for each window case of bench/cases.txt on the library that
# MIX and SEED name (default mixed, seed 1); printed as a Markdown table and
# recorded.
#
#   bench/window_compare.sh     (or: bench/run.sh window [--mix M] [--seed N])
#
# Each of RUNS rounds (default 11) runs the window benchmark once (for each
# case, Enter pressed until the rows that fit are drawn, its count checked;
# and FloorWork in memory already used once: the least any search must do,
# lines found by memchr and by the program's line splitter) and then, for
# each case, `grep -c -i -F KEYWORD` five times, its output read through a
# pipe and its summed count checked against the case's. A round's ratio is
# its Enter time over the median of its grep times; the table gives the
# medians over the rounds. BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }

runs=${RUNS:-11}
library=$(bench_library)
bench_build vantorel-genlib vantorel-windowbench vantorel-timeit
window=$build/bench/vantorel-windowbench timeit=$build/bench/vantorel-timeit
bench_tools "$build/bench/vantorel-genlib" "$window" "$timeit"
cases_lines=$(bench_cases "$library" window)
mapfile -t cases <<<"$cases_lines"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
bench_make_library "$library" "$lib"
mapfile -t files < <(bench_library_files "$lib")

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
figure() { awk -F, -v n="\"$1\"" '$1 == n { print $3 }' "$work/bench.csv"; }
for ((round = 0; round < runs; ++round)); do
    VANTOREL_BENCH_MIX=$library VANTOREL_BENCH_LIBRARY=$lib "$window" \
        --benchmark_filter="EnterToList/$library/|Floor" --benchmark_format=csv \
        2>"$work/bench.err" >"$work/bench.csv" || bench_fail "$(grep -v '^[-0-9A-Z* ]' "$work/bench.err")"
    echo "$(figure BM_FloorInProcess) $(figure BM_FloorMarksInProcess)" >>"$work/floor"
    for row in "${cases[@]}"; do
        IFS=$'\t' read -r name count first _ <<<"$row"
        : >"$work/grep"
        for ((i = 0; i < 5; ++i)); do
            LC_ALL=C "$timeit" --output "$work/grep.out" grep -c -i -F -e "$first" -- "${files[@]}" >>"$work/grep"
            counted=$(awk -F: '{ n += $NF } END { print n + 0 }' "$work/grep.out")
            [[ $counted == "$count" ]] || bench_fail "$name: grep counted $counted lines, not $count"
        done
        grep_ms=$(awk '{ print $1 / 1000 }' "$work/grep" | bench_median)
        echo "$(figure "BM_EnterToList/$library/$name") $grep_ms" >>"$work/$name"
    done
done

median() { awk -v c="$2" '{ print $c }' "$work/$1" | bench_median | awk '{ printf "%.2f", $1 }'; }
ratio() { awk -v a="$2" -v b="$3" '{ print $a / $b }' "$work/$1" | bench_median | awk '{ printf "%.2f", $1 }'; }
bench_records_open window
note="$library library; $runs rounds; $(nproc) processors"
echo "Library: $library; $runs rounds. Machine: $(nproc) processors, $bench_machine, $(grep --version | head -1); commit $bench_commit."
echo
echo "| case | selected | Enter to rows drawn ms | grep ms (whole process) | Enter / grep |"
echo "|---|---:|---:|---:|---:|"
for row in "${cases[@]}"; do
    IFS=$'\t' read -r name count first _ <<<"$row"
    echo "| $name ($first) | $count | $(median "$name" 1) | $(median "$name" 2) | $(ratio "$name" 1 2) |"
    bench_record "$library/$name" enter_to_rows "$(median "$name" 1)" ms "$note"
    bench_record "$library/$name" grep_wall "$(median "$name" 2)" ms "$note"
    bench_record "$library/$name" enter_over_grep "$(ratio "$name" 1 2)" ratio "$note"
done
echo
echo "The floor in process: $(median floor 1) ms (memchr), $(median floor 2) ms (line splitter)."
bench_record "$library" floor_in_process "$(median floor 1)" ms "$note"
bench_record "$library" floor_marks_in_process "$(median floor 2)" ms "$note"
echo
echo "Recorded in $bench_records."
