#!/usr/bin/env bash
# Paired A/B of two builds of vantorel-search over generated libraries: for
# each mix and keyword set, bench/pair.sh times the two whole processes in
# turns, their output read through a pipe and compared in every round.
#
#   bench/ab.sh SEARCH_A SEARCH_B [MIX...]
#
# MIX is any of mixed, long, chinese, latin (default: mixed latin). For each
# mix a library of 100000 records (seed SEED, default 1) is generated with
# the vantorel-genlib next to SEARCH_A, and each keyword set (rare, common,
# chinese, two keywords) gets WARMUP untimed rounds (default 3) and RUNS timed
# rounds (default 21). Prints one CSV row per keyword set and mix:
#   mix,keyword,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,runs
# where the ratio is the median of the rounds' B/A wall-time ratios and
# q1/q3 its quartiles (the spread); cpu_b_over_a is the median ratio of the
# processor times (user and system). With RAW=FILE every timed round is
# appended to FILE, after its mix and keyword set.
set -euo pipefail

[[ $# -ge 2 ]] || { sed -n '2,17p' "$0" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
a=$(realpath "$1")
b=$(realpath "$2")
shift 2
mixes=("$@")
[[ ${#mixes[@]} -gt 0 ]] || mixes=(mixed latin)
bench=$(dirname "$a")
genlib=$bench/vantorel-genlib
export TIMEIT=$bench/vantorel-timeit
export WARMUP=${WARMUP:-3}
for tool in "$TIMEIT" "$genlib" "$b"; do
    [[ -x $tool ]] || { echo "ab.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
news=$'\xD0\xC2\xCE\xC5'
declare -a names=(rare common chinese two)
declare -A keywords=([rare]=qUOKKA [common]=video [chinese]=$news [two]="video $news")

echo "mix,keyword,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,runs"
for mix in "${mixes[@]}"; do
    lib=$work/$mix
    mkdir -p "$lib"
    "$genlib" "$lib" --seed "${SEED:-1}" --mix "$mix" >/dev/null
    for name in "${names[@]}"; do
        raw=$work/raw
        : >"$raw"
        line=$(RAW=$raw "$root/bench/pair.sh" "${RUNS:-21}" "$a $lib ${keywords[$name]}" \
            "$b $lib ${keywords[$name]}")
        [[ -z ${RAW:-} ]] || sed "s/^/$mix $name /" "$raw" >>"$RAW"
        IFS=, read -r a_wall b_wall ratio q1 q3 _ _ cpu_ratio _ _ rounds a_rss b_rss <<<"$line"
        awk -v m="$mix" -v k="$name" -v aw="$a_wall" -v bw="$b_wall" -v r="$ratio" -v q1="$q1" \
            -v q3="$q3" -v c="$cpu_ratio" -v ar="$a_rss" -v br="$b_rss" -v n="$rounds" \
            'BEGIN { printf "%s,%s,%.2f,%.2f,%.3f,%.3f,%.3f,%.3f,%s,%s,%s\n", m, k, aw / 1000, bw / 1000, r, q1, q3, c, ar, br, n }'
    done
done
