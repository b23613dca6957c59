#!/usr/bin/env bash
# Suite "pair": a paired A/B of any two whole processes, recorded.
#
#   bench/pair.sh 'COMMAND A' 'COMMAND B'      (or: bench/run.sh pair ...)
#
# Each command line is split at blanks (so no argument may hold one). WARMUP
# untimed rounds (default 3), then RUNS timed rounds (default 21); a round
# runs A and B once each, taking turns at going first; every run must exit
# with status 0, and unless SAME_OUTPUT=0 the two must print the same (a
# search's count) in every round. Prints the medians of wall and processor
# time of A and B and of the rounds' B/A ratios with their quartiles, and
# both peak memories; CASE (default "A/B") names the case in the records.
# With RAW=FILE every timed round is kept. BUILD (for vantorel-timeit),
# RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 2 ]] || { bench_help >&2 && exit 2; }

bench_build vantorel-timeit
bench_tools "$build/bench/vantorel-timeit"
read -r a_wall b_wall ratio q1 q3 a_cpu b_cpu cpu_ratio cpu_q1 cpu_q3 runs a_rss b_rss < <(bench_pair "$1" "$2")
[[ -n ${b_rss:-} ]] || exit 1

echo "A: $1"
echo "B: $2"
echo
echo "| $runs pairs | A | B | B/A, median (quartiles) |"
echo "|---|---:|---:|---:|"
echo "| wall, us | $a_wall | $b_wall | $ratio ($q1-$q3) |"
echo "| processor, us | $a_cpu | $b_cpu | $cpu_ratio ($cpu_q1-$cpu_q3) |"
echo "| peak memory, KiB | $a_rss | $b_rss | |"

bench_records_open pair
case=${CASE:-A/B}
note="A: $1; B: $2; $runs pairs after ${WARMUP:-3} warm-up; $(nproc) processors"
bench_record "$case" wall_b_over_a "$ratio" ratio "$note; quartiles $q1-$q3"
bench_record "$case" cpu_b_over_a "$cpu_ratio" ratio "$note; quartiles $cpu_q1-$cpu_q3"
bench_record "$case" a_wall "$a_wall" us "$note"
bench_record "$case" b_wall "$b_wall" us "$note"
bench_record "$case" a_peak_rss "$a_rss" KiB "$note"
bench_record "$case" b_peak_rss "$b_rss" KiB "$note"
echo
echo "Recorded in $bench_records."
