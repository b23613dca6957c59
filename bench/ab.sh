#!/usr/bin/env bash
# Paired A/B of two builds of vantorel-search: the whole process, output
# read through a pipe (vantorel-timeit), the two runs of a round taking turns
# at going first, and every run's count checked against the first one's.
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
# processor times (user and system). With RAW=FILE every timed run is appended to FILE.
set -euo pipefail

[[ $# -ge 2 ]] || { sed -n '2,16p' "$0" >&2; exit 2; }
a=$(realpath "$1")
b=$(realpath "$2")
shift 2
mixes=("$@")
[[ ${#mixes[@]} -gt 0 ]] || mixes=(mixed latin)
runs=${RUNS:-21}
warmup=${WARMUP:-3}
seed=${SEED:-1}
bench=$(dirname "$a")
timeit=$bench/vantorel-timeit
genlib=$bench/vantorel-genlib
for tool in "$timeit" "$genlib" "$b"; do
    [[ -x $tool ]] || { echo "ab.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "ab.sh: $*" >&2; exit 1; }
quantile() { sort -g | awk -v q="$1" '{ v[NR] = $1 } END { i = q * (NR - 1) + 1; f = int(i); print (f < NR) ? v[f] + (i - f) * (v[f + 1] - v[f]) : v[f] }'; }

declare -a names=(rare common chinese two)
declare -A first=([rare]=qUOKKA [common]=video [chinese]=$'\xD0\xC2\xCE\xC5' [two]=video)
declare -A second=([two]=$'\xD0\xC2\xCE\xC5')

echo "mix,keyword,a_ms,b_ms,b_over_a,ratio_q1,ratio_q3,cpu_b_over_a,a_rss_kib,b_rss_kib,runs"
for mix in "${mixes[@]}"; do
    lib=$work/$mix
    mkdir -p "$lib"
    "$genlib" "$lib" --seed "$seed" --mix "$mix" >/dev/null
    for name in "${names[@]}"; do
        args=("$lib" "${first[$name]}")
        [[ -n ${second[$name]:-} ]] && args+=("${second[$name]}")
        expected=$("$a" "${args[@]}")
        : >"$work/a"
        : >"$work/b"
        for ((i = 0; i < warmup + runs; ++i)); do
            order=(a b)
            ((i % 2)) && order=(b a)
            for side in "${order[@]}"; do
                program=$a
                [[ $side == b ]] && program=$b
                line=$("$timeit" --output "$work/out" "$program" "${args[@]}")
                read -r got <"$work/out"
                [[ $got == "$expected" ]] || fail "$mix $name: $side printed '$got', not $expected"
                ((i >= warmup)) && echo "$line" >>"$work/$side"
            done
        done
        if [[ -n ${RAW:-} ]]; then
            paste -d' ' "$work/a" "$work/b" | sed "s/^/$mix $name /" >>"$RAW"
        fi
        ratios=$(paste -d' ' "$work/a" "$work/b" | awk '{ print $5 / $1 }')
        cpu=$(paste -d' ' "$work/a" "$work/b" | awk '{ print $6 / $2 }' | quantile 0.5)
        a_ms=$(cut -d' ' -f1 "$work/a" | quantile 0.5 | awk '{ printf "%.2f", $1 / 1000 }')
        b_ms=$(cut -d' ' -f1 "$work/b" | quantile 0.5 | awk '{ printf "%.2f", $1 / 1000 }')
        a_rss=$(cut -d' ' -f3 "$work/a" | quantile 0.5)
        b_rss=$(cut -d' ' -f3 "$work/b" | quantile 0.5)
        med=$(quantile 0.5 <<<"$ratios")
        q1=$(quantile 0.25 <<<"$ratios")
        q3=$(quantile 0.75 <<<"$ratios")
        printf '%s,%s,%s,%s,%.3f,%.3f,%.3f,%.3f,%s,%s,%s\n' "$mix" "$name" "$a_ms" "$b_ms" "$med" "$q1" "$q3" "$cpu" \
            "$a_rss" "$b_rss" "$runs"
    done
done
