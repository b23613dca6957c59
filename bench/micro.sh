#!/usr/bin/env bash
# Suite "micro": the in-process Google Benchmark cases.
#
#   bench/run.sh micro [FILTER]          vantorel-benchmarks
#   WINDOW=1 bench/run.sh micro [FILTER] vantorel-windowbench
#
# The cases of vantorel-benchmarks: each micro case of bench/cases.txt on
# the library (default mixed, seed 1), the UTF-8 rule and the UTF-8 file
# conversion; or of vantorel-windowbench (the headers of searchbench.cpp,
# utf8rulebench.cpp and windowbench.cpp say what each times). Each search
# checks its count. FILTER is a Google Benchmark filter (a regular
# expression of case names). Prints and records each case's median real and
# processor time over RUNS repetitions (default 5).
source "$(dirname "$0")/lib.sh"
bench_args 0 1 "$@"
runs=${RUNS:-5}
program=vantorel-benchmarks
[[ ${WINDOW:-0} == 0 ]] || program=vantorel-windowbench
bench_start micro "$program"

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...;
# with repetitions, the aggregates are named CASE_median and so on.
VANTOREL_BENCH_MIX=$(bench_library) "$build/bench/$program" --benchmark_filter="${1:-.}" \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/out.csv" || bench_fail "$program failed"
awk -F, -v single=$((runs == 1)) 'NR > 1 {
        name = $1; gsub(/"/, "", name)
        if (!single && sub(/_median$/, "", name) == 0) next
        print name, $3, $4, $5
    }' "$work/out.csv" >"$work/medians"
[[ -s $work/medians ]] || bench_fail "$program printed no figures"
bench_note="$program, median of $runs repetitions; $(nproc) processors"
echo "| $program case | real time | processor time |"
echo "|---|---:|---:|"
while read -r name real cpu unit; do
    echo "| $name | $real $unit | $cpu $unit |"
    bench_record "$name" real_time "$real" "$unit"
    bench_record "$name" cpu_time "$cpu" "$unit"
done <"$work/medians"
echo
echo "Recorded in $bench_records."
