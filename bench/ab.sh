#!/usr/bin/env bash
# Suite "ab": two builds of vantorel-search against each other over
# generated libraries, recorded; how a piece of tuning is kept or dropped.
#
#   bench/ab.sh SEARCH_A SEARCH_B [MIX...]     (or: bench/run.sh ab ...)
#
# MIX is any of mixed, long, chinese, latin (default: mixed latin). For each
# mix a library of 100000 records (SEED, default 1) is generated, and each
# keyword set (rare, common, chinese, two keywords) is timed as a paired A/B
# (bench_pair in bench/lib.sh: WARMUP untimed rounds, default 3, and RUNS
# timed rounds, default 21, taking turns at going first, output through a
# pipe and compared in every round). Prints one CSV row per mix and keyword
# set:
#   mix,keyword,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,runs
# where the ratio is the median of the rounds' B/A wall-time ratios and
# q1/q3 its quartiles (the spread); cpu_b_over_a is the median ratio of the
# processor times (user and system). With RAW=FILE every timed round is
# appended to FILE, after its mix and keyword set. BUILD (default: the build
# folder holding SEARCH_A), RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# -ge 2 ]] || { bench_help >&2 && exit 2; }

a=$(realpath "$1")
b=$(realpath "$2")
shift 2
mixes=("$@")
[[ ${#mixes[@]} -gt 0 ]] || mixes=(mixed latin)
BUILD=${BUILD:-$(dirname "$(dirname "$a")")}
bench_build vantorel-genlib vantorel-timeit
genlib=$build/bench/vantorel-genlib
bench_tools "$build/bench/vantorel-timeit" "$genlib" "$a" "$b"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_records_open ab
note="A: $a; B: $b; seed ${SEED:-1}; ${RUNS:-21} pairs after ${WARMUP:-3} warm-up; $(nproc) processors"

echo "mix,keyword,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,runs"
for mix in "${mixes[@]}"; do
    lib=$work/$mix
    mkdir -p "$lib"
    "$genlib" "$lib" --seed "${SEED:-1}" --mix "$mix" >/dev/null
    for name in "${bench_sets[@]}"; do
        keywords=$(bench_keywords "$name")
        raw=$work/raw
        : >"$raw"
        line=$(RAW=$raw bench_pair "$a $lib $keywords" "$b $lib $keywords")
        [[ -z ${RAW:-} ]] || sed "s/^/$mix $name /" "$raw" >>"$RAW"
        read -r a_wall b_wall ratio q1 q3 _ _ cpu_ratio _ _ rounds a_rss b_rss <<<"$line"
        awk -v m="$mix" -v k="$name" -v aw="$a_wall" -v bw="$b_wall" -v r="$ratio" -v q1="$q1" \
            -v q3="$q3" -v c="$cpu_ratio" -v ar="$a_rss" -v br="$b_rss" -v n="$rounds" \
            'BEGIN { printf "%s,%s,%.2f,%.2f,%.3f,%.3f,%.3f,%.3f,%s,%s,%s\n", m, k, aw / 1000, bw / 1000, r, q1, q3, c, ar, br, n }'
        bench_record "$mix/$name" wall_b_over_a "$ratio" ratio "$note; quartiles $q1-$q3"
        bench_record "$mix/$name" cpu_b_over_a "$cpu_ratio" ratio "$note"
        bench_record "$mix/$name" a_peak_rss "$a_rss" KiB "$note"
        bench_record "$mix/$name" b_peak_rss "$b_rss" KiB "$note"
    done
done
echo "Recorded in $bench_records." >&2
