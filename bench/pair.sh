#!/usr/bin/env bash
# Paired A/B timing of two whole processes, their output read through a pipe.
#
#   bench/pair.sh ROUNDS 'COMMAND A' 'COMMAND B'
#
# Each command line is split at blanks (so no argument may hold one). A round
# runs A and B once each, taking turns at going first; every run must exit
# with status 0, and unless SAME_OUTPUT=0 the two must print the same (a
# search's count), in every round. Prints one CSV line:
#   a_wall_us,b_wall_us,wall_ratio,wall_q1,wall_q3,a_cpu_us,b_cpu_us,cpu_ratio,cpu_q1,cpu_q3,rounds,a_rss_kib,b_rss_kib
# (medians; the last two are the peak resident memories) where a ratio is B/A of one round, so the quartiles show the
# spread of the pairs, not of the machine's slow moments. Processor time
# (user and system) moves less than wall time on a busy machine. WARMUP untimed rounds go first
# (default 3). With RAW=FILE each timed round is appended to FILE as
# "a_wall a_cpu a_rss b_wall b_cpu b_rss". Uses bench/timeit.cpp's
# vantorel-timeit (TIMEIT, default build-bench/bench/vantorel-timeit).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=$1
read -r -a a <<<"$2"
read -r -a b <<<"$3"
timeit=${TIMEIT:-$root/build-bench/bench/vantorel-timeit}
warmup=${WARMUP:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # run NAME COMMAND...: appends "wall cpu" to $work/NAME, output in $work/NAME.out
    local name=$1
    shift
    local line
    line=$("$timeit" --output "$work/$name.out" "$@")
    read -r wall cpu rss status <<<"$line"
    [[ $status == 0 ]] || { echo "pair.sh: '$*' exited with $status" >&2; exit 1; }
    echo "$wall $cpu $rss" >>"$work/$name"
}

for ((i = 0; i < warmup + rounds; ++i)); do
    if ((i % 2)); then run a "${a[@]}"; run b "${b[@]}"; else run b "${b[@]}"; run a "${a[@]}"; fi
    if [[ ${SAME_OUTPUT:-1} == 1 ]] && ! cmp -s "$work/a.out" "$work/b.out"; then
        echo "pair.sh: the two printed '$(cat "$work/a.out")' and '$(cat "$work/b.out")'" >&2
        exit 1
    fi
    if ((i == warmup - 1)); then : >"$work/a"; : >"$work/b"; fi
done
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
quartile() { sort -g | awk -v q="$1" '{ v[NR] = $1 } END { print v[int(q * (NR - 1)) + 1] }'; }
figures() { # figures COLUMN: the medians of A and B, and the median and quartiles of B/A
    local ratios
    ratios=$(paste -d' ' "$work/a" "$work/b" | awk -v c="$1" '{ print $(c + 3) / $c }')
    printf '%s,%s,%.4f,%.4f,%.4f' "$(cut -d' ' -f"$1" "$work/a" | median)" \
        "$(cut -d' ' -f"$1" "$work/b" | median)" "$(median <<<"$ratios")" \
        "$(quartile 0.25 <<<"$ratios")" "$(quartile 0.75 <<<"$ratios")"
}
[[ -z ${RAW:-} ]] || paste -d' ' "$work/a" "$work/b" >>"$RAW"
echo "$(figures 1),$(figures 2),$rounds,$(cut -d' ' -f3 "$work/a" | median),$(cut -d' ' -f3 "$work/b" | median)"
