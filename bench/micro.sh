#!/usr/bin/env bash
# Suite "micro": the in-process Google Benchmark cases.
#
#   bench/run.sh micro [FILTER]          vantorel-benchmarks
#   WINDOW=1 bench/run.sh micro [FILTER] vantorel-windowbench
#
# The cases of vantorel-benchmarks: each micro case of bench/cases.txt on
# the library (default mixed, seed 1); or of vantorel-windowbench, each
# window case's Enter to rows (the headers of searchbench.cpp and
# windowbench.cpp say what each times). Each search checks its count.
# FILTER is a Google Benchmark filter (a regular expression of case names).
# Prints and records each case's median real and processor time over RUNS
# repetitions (default 5), and its counters.
source "$(dirname "$0")/lib.sh"
bench_args 0 1 "$@"
runs=${RUNS:-5}
program=vantorel-benchmarks
[[ ${WINDOW:-0} == 0 ]] || program=vantorel-windowbench
bench_start micro "$program" vantorel-genlib
library=$(bench_library)
bench_make_library "$library" "$work/library"

# Of each case, the median of the repetitions (or the one run) and its counters.
VANTOREL_BENCH_MIX=$library VANTOREL_BENCH_LIBRARY=$work/library "$build/bench/$program" \
    --benchmark_filter="${1:-.}" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null >"$work/out.json" || bench_fail "$program failed"
python3 -c 'import json, sys
keys = {"name", "run_name", "run_type", "aggregate_name", "family_index", "per_family_instance_index",
        "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit"}
for case in json.load(sys.stdin)["benchmarks"]:
    if case.get("aggregate_name", "median") == "median":
        counters = " ".join(f"{k}={v:g}" for k, v in case.items() if k not in keys and type(v) in (int, float))
        print(case["run_name"], case["real_time"], case["cpu_time"], case["time_unit"], counters)' \
    <"$work/out.json" >"$work/medians"
[[ -s $work/medians ]] || bench_fail "$program printed no figures"
bench_note="$program, median of $runs repetitions; $(nproc) processors"
echo "| $program case | real time | processor time | counters |"
echo "|---|---:|---:|---|"
while read -r name real cpu unit counters; do
    printf '| %s | %.4g %s | %.4g %s | %s |\n' "$name" "$real" "$unit" "$cpu" "$unit" "$counters"
    bench_record "$name" real_time "$real" "$unit"
    bench_record "$name" cpu_time "$cpu" "$unit"
    for counter in $counters; do bench_record "$name" "${counter%%=*}" "${counter#*=}" counter; done
done <"$work/medians"
