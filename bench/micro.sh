#!/usr/bin/env bash
# Suite "micro": the in-process Google Benchmark cases of vantorel-benchmarks
# (the micro cases of bench/cases.txt on the library that MIX and SEED name,
# loading the home list, the UTF-8 rule and the UTF-8 file conversion), or
# of vantorel-windowbench with WINDOW=1 (Enter to the rows drawn for each
# window case, Page Down, a walk to the list's end, the core search beside
# the window). Each search checks its count. Prints and records each case's
# median real and processor time over RUNS repetitions (default 5).
#
#   bench/micro.sh [FILTER]     (or: bench/run.sh micro [FILTER])
#
# FILTER is a Google Benchmark filter (a regular expression of case names).
# BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
runs=${RUNS:-5}
program=vantorel-benchmarks
[[ ${WINDOW:-0} == 0 ]] || program=vantorel-windowbench
bench_build "$program"
bench_tools "$build/bench/$program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...;
# with repetitions, the aggregates are named CASE_median and so on.
VANTOREL_BENCH_MIX=$(bench_library) "$build/bench/$program" --benchmark_filter="${1:-.}" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/out.csv"
awk -F, -v single=$((runs == 1)) 'NR > 1 {
        name = $1; gsub(/"/, "", name)
        if (!single && sub(/_median$/, "", name) == 0) next
        print name, $3, $4, $5
    }' "$work/out.csv" >"$work/medians"
[[ -s $work/medians ]] || bench_fail "$program printed no figures"

bench_records_open micro
note="$program, median of $runs repetitions; $(nproc) processors"
echo "| $program case | real time | processor time |"
echo "|---|---:|---:|"
while read -r name real cpu unit; do
    echo "| $name | $real $unit | $cpu $unit |"
    bench_record "$name" real_time "$real" "$unit" "$note"
    bench_record "$name" cpu_time "$cpu" "$unit" "$note"
done <"$work/medians"
echo
echo "Recorded in $bench_records."
