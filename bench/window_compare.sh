#!/usr/bin/env bash
# Suite "window": Enter to the rows drawn in the window, against grep.
#
#   bench/run.sh window [--mix M] [--seed N]
#
# For each window case of bench/cases.txt on the library (default mixed,
# seed 1): each of RUNS rounds (default 11) runs vantorel-windowbench once
# (offscreen, in a running process: Enter pressed until the rows that fit
# are drawn, each case's count checked), then `grep -c -i -F KEYWORD` of
# each case five times as whole processes (bench_rounds, its summed count
# checked). A round's ratio is its Enter time over the median of its grep
# times; the table gives the medians over the rounds, and is recorded.
source "$(dirname "$0")/lib.sh"
bench_args 0 0 "$@"
runs=${RUNS:-11}
library=$(bench_library)
bench_start window vantorel-genlib vantorel-windowbench vantorel-timeit
bench_cases "$library" window
bench_make_library "$library" "$work/library"

for ((round = 0; round < runs; ++round)); do
    bench_enter_times "$build" "$library" "$work/library" >"$work/enter"
    for row in "${cases[@]}"; do
        IFS=$'\t' read -r name count first _ <<<"$row"
        bench_expect=("lines $count")
        LC_ALL=C RUNS=5 WARMUP=0 bench_rounds "grep -c -i -F -e $first -- ${files[*]}"
        echo "$(awk -v n="$name" '$1 == n { print $2 }' "$work/enter") ${figures[0]%% *}" >>"$work/$name"
    done
done

figure() { awk "{ print $2 }" "$work/$1" | bench_median | awk '{ printf "%.2f", $1 }'; } # CASE EXPRESSION
bench_note="$library library; $runs rounds; $(nproc) processors"
echo "Library: $library; $runs rounds. Machine: $(nproc) processors, $bench_machine, $(grep --version | head -n 1); commit $bench_commit."
echo
echo "| case | selected | Enter to rows drawn ms | grep ms (whole process) | Enter / grep |"
echo "|---|---:|---:|---:|---:|"
for row in "${cases[@]}"; do
    IFS=$'\t' read -r name count first _ <<<"$row"
    enter=$(figure "$name" '$1') grep_ms=$(figure "$name" '$2 / 1000') ratio=$(figure "$name" '$1 * 1000 / $2')
    echo "| $name ($(printf '%b' "$first")) | $count | $enter | $grep_ms | $ratio |"
    bench_record "$library/$name" enter_to_rows "$enter" ms
    bench_record "$library/$name" grep_wall "$grep_ms" ms
    bench_record "$library/$name" enter_over_grep "$ratio" ratio
done
