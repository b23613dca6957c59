#!/usr/bin/env bash
# Suite "ab": build A against build B, search and Enter to rows, paired.
#
#   bench/run.sh ab BUILD_A BUILD_B [LIBRARY...]
#
# BUILD_A and BUILD_B are build folders (say, of main and of a branch) with
# vantorel-search and vantorel-windowbench; LIBRARY names libraries as
# bench/cases.txt does (default mixed). On each: every search case as A's
# and B's whole process in turn (bench_rounds: WARMUP untimed rounds,
# default 3, then RUNS, default 21), both counts checked in every round;
# every window case's Enter to rows, A's and B's vantorel-windowbench in
# turn for RUNS rounds, each checking its counts. Prints a CSV row a case,
#   library,case,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,rounds
# the ratio the median of the rounds' B/A ratios of wall time, q1 and q3
# its quartiles; and records them. The generator and the timer are BUILD's,
# default BUILD_B. Both builds must read bench/cases.txt.
source "$(dirname "$0")/lib.sh"
bench_args 2 99 "$@"
a=$(cd "$1" && pwd) b=$(cd "$2" && pwd)
shift 2
libraries=("${@:-mixed}")
export RUNS=${RUNS:-21} BUILD=${BUILD:-$b}
bench_start ab vantorel-genlib vantorel-timeit
bench_commit="$(bench_commit_of "$a")->$(bench_commit_of "$b")"
bench_note="A: $a; B: $b; $RUNS rounds after ${WARMUP:-3} warm-up; $(nproc) processors"

row() { # LIBRARY CASE A_MS B_MS RATIO Q1 Q3 CPU_RATIO A_RSS B_RSS
    printf '%s,%s,%.2f,%.2f,%.3f,%.3f,%.3f,%s,%s,%s,%s\n' "$@" "$RUNS"
    bench_record "$1/$2" wall_b_over_a "$5" ratio "$bench_note; quartiles $6-$7"
    [[ $8 == - ]] || bench_record "$1/$2" cpu_b_over_a "$8" ratio
    bench_record "$1/$2" a_ms "$3" ms
    bench_record "$1/$2" b_ms "$4" ms
}

echo "library,case,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,rounds"
for library in "${libraries[@]}"; do
    bench_make_library "$library" "$work/$library"
    bench_cases "$library" search
    for case in "${cases[@]}"; do
        IFS=$'\t' read -r name count first second <<<"$case"
        bench_expect=("count $count" "count $count")
        bench_rounds "$a/bench/vantorel-search $work/$library $first $second" \
            "$b/bench/vantorel-search $work/$library $first $second"
        read -r a_wall _ a_rss _ <<<"${figures[0]}"
        read -r b_wall _ b_rss ratio q1 q3 cpu_ratio _ <<<"${figures[1]}"
        row "$library" "$name" "$(bench_ms "$a_wall")" "$(bench_ms "$b_wall")" \
            "$ratio" "$q1" "$q3" "$cpu_ratio" "$a_rss" "$b_rss"
    done

    # A library may have no window cases.
    bench_cases "$library" window any
    rm -f "$work"/enter.*
    for ((round = 0; round < RUNS && ${#cases[@]} > 0; ++round)); do
        for side in $( ((round % 2)) && echo "b a" || echo "a b"); do
            bench_enter_times "${!side}" "$library" "$work/$library" | while read -r name ms; do
                echo "$ms" >>"$work/enter.$side.$name"
            done
        done
    done
    for case in "${cases[@]}"; do
        name=${case%%$'\t'*}
        [[ -s $work/enter.a.$name && -s $work/enter.b.$name ]] || bench_fail "no Enter times for $library/$name"
        read -r ratio q1 q3 < <(paste -d' ' "$work/enter.a.$name" "$work/enter.b.$name" |
            awk '{ print $2 / $1 }' | bench_spread)
        row "$library" "enter/$name" "$(bench_median <"$work/enter.a.$name")" \
            "$(bench_median <"$work/enter.b.$name")" "$ratio" "$q1" "$q3" - - -
    done
done
