#!/usr/bin/env bash
# Suite "window": Enter to the rows drawn in the window (vantorel-windowbench,
# offscreen, in a running process) against GNU grep's whole process over the
# same library, printed as a Markdown table and recorded.
#
#   bench/window_compare.sh     (or: bench/run.sh window)
#
# The library (SEED, default 1; MIX, default mixed) is generated into a
# temporary folder. Each of RUNS rounds (default 11) runs the window
# benchmark once (Enter pressed until the rows that fit are drawn, common
# keyword, and FloorWork in memory already used once: the least any search
# must do, lines found by memchr and by the program's line splitter) and
# then `grep -c -i -F video` five times, its output read through a pipe and
# its summed count checked. A round's ratio is its Enter time over the
# median of its grep times; the table gives the medians over the rounds.
# BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }

runs=${RUNS:-11}
seed=${SEED:-1}
mix=${MIX:-mixed}

bench_build vantorel-genlib vantorel-windowbench vantorel-timeit
genlib=$build/bench/vantorel-genlib
window=$build/bench/vantorel-windowbench
timeit=$build/bench/vantorel-timeit
bench_tools "$genlib" "$window" "$timeit"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
mkdir -p "$lib"
facts=$("$genlib" "$lib" --seed "$seed" --mix "$mix")
common=$(awk '$1 == "common" { print $2 }' <<<"$facts")
mapfile -t files < <(bench_library_files "$lib")

: >"$work/rows"
for ((round = 0; round < runs; ++round)); do
    # Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
    VANTOREL_BENCH_LIBRARY=$lib "$window" --benchmark_filter='EnterToList$|Floor' \
        --benchmark_format=csv 2>/dev/null >"$work/bench.csv"
    enter=$(awk -F, '$1 == "\"BM_EnterToList\"" { print $3 }' "$work/bench.csv")
    floor=$(awk -F, '$1 == "\"BM_FloorInProcess\"" { print $3 }' "$work/bench.csv")
    marks=$(awk -F, '$1 == "\"BM_FloorMarksInProcess\"" { print $3 }' "$work/bench.csv")
    [[ -n $enter && -n $floor && -n $marks ]] || bench_fail "the window benchmark printed no figures"
    for ((i = 0; i < 5; ++i)); do
        LC_ALL=C "$timeit" --output "$work/grep.out" grep -c -i -F -e video -- "${files[@]}" >>"$work/grep.times"
        counted=$(awk -F: '{ n += $NF } END { print n + 0 }' "$work/grep.out")
        [[ $counted == "$common" ]] || bench_fail "grep counted $counted lines, not $common"
    done
    grep_ms=$(tail -5 "$work/grep.times" | awk '{ print $1 / 1000 }' | bench_median)
    echo "$enter $floor $marks $grep_ms" >>"$work/rows"
done

column() { awk -v c="$1" '{ print $c }' "$work/rows" | bench_median | awk '{ printf "%.2f", $1 }'; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/rows" | bench_median | awk '{ printf "%.2f", $1 }'; }
bench_records_open window
echo "Library: $mix titles, seed $seed; $runs rounds. Machine: $(nproc) processors, $bench_machine, $(grep --version | head -1); commit $bench_commit."
echo
echo "| Enter to rows drawn ms | floor in process ms (memchr / line splitter) | grep ms (whole process) | Enter / grep | floor / grep (memchr / line splitter) |"
echo "|---:|---:|---:|---:|---:|"
echo "| $(column 1) | $(column 2) / $(column 3) | $(column 4) | $(ratio 1 4) | $(ratio 2 4) / $(ratio 3 4) |"
note="$mix titles, seed $seed, common keyword (video); $runs rounds; $(nproc) processors"
bench_record "$mix/common" enter_to_rows "$(column 1)" ms "$note"
bench_record "$mix/common" floor_in_process "$(column 2)" ms "$note"
bench_record "$mix/common" floor_marks_in_process "$(column 3)" ms "$note"
bench_record "$mix/common" grep_wall "$(column 4)" ms "$note"
bench_record "$mix/common" enter_over_grep "$(ratio 1 4)" ratio "$note"
bench_record "$mix/common" floor_over_grep "$(ratio 2 4)" ratio "$note"
bench_record "$mix/common" floor_marks_over_grep "$(ratio 3 4)" ratio "$note"
echo
echo "Recorded in $bench_records."
