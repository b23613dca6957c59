#!/usr/bin/env bash
# Times Enter-to-list in the window (vantorel-windowbench, offscreen, in a
# running process) against GNU grep's whole process over the same library,
# and prints the figures as a Markdown table.
#
#   bench/window_compare.sh [BUILD_DIR]
#
# Without BUILD_DIR a Release tree is configured and built in build-bench/.
# The library (SEED, default 1; MIX, default mixed) is generated into a
# temporary folder. Each of ROUNDS rounds (default 11) runs the window
# benchmark once (Enter pressed until the rows that fit are drawn, common keyword,
# and FloorWork in memory already used once: the least any search must do,
# lines found by memchr and by the program's line splitter)
# and then `grep -c -i -F video` five times, its output read through a pipe
# and its summed count checked. A round's ratio is its Enter time over the
# median of its grep times; the table gives the medians over the rounds.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-11}
seed=${SEED:-1}
mix=${MIX:-mixed}

source "$root/bench/buildtree.sh"
bench_build_tree "$root" "${1-}" vantorel-genlib vantorel-windowbench vantorel-timeit
genlib=$build/bench/vantorel-genlib
window=$build/bench/vantorel-windowbench
timeit=$build/bench/vantorel-timeit
for tool in "$genlib" "$window" "$timeit"; do
    [[ -x $tool ]] || { echo "window_compare.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
mkdir -p "$lib"
facts=$("$genlib" "$lib" --seed "$seed" --mix "$mix")
common=$(awk '$1 == "common" { print $2 }' <<<"$facts")
files=("$lib/vtwzk.txt" "$lib/vtml.txt")
while IFS= read -r name; do
    name=${name//[[:space:]]/}
    [[ -n $name ]] && files+=("$lib/$name.txt")
done <"$lib/vtml.txt"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fail() { echo "window_compare.sh: $*" >&2; exit 1; }

: >"$work/rows"
for ((round = 0; round < rounds; ++round)); do
    # Google Benchmark's CSV: name,iterations,real_time,cpu_time,time_unit,...
    VANTOREL_BENCH_LIBRARY=$lib "$window" --benchmark_filter='EnterToList|Floor' \
        --benchmark_format=csv 2>/dev/null >"$work/bench.csv"
    enter=$(awk -F, '$1 == "\"BM_EnterToList\"" { print $3 }' "$work/bench.csv")
    floor=$(awk -F, '$1 == "\"BM_FloorInProcess\"" { print $3 }' "$work/bench.csv")
    marks=$(awk -F, '$1 == "\"BM_FloorMarksInProcess\"" { print $3 }' "$work/bench.csv")
    [[ -n $enter && -n $floor && -n $marks ]] || fail "the window benchmark printed no figures"
    for ((i = 0; i < 5; ++i)); do
        LC_ALL=C "$timeit" --output "$work/grep.out" grep -c -i -F -e video -- "${files[@]}" >>"$work/grep.times"
        counted=$(awk -F: '{ n += $NF } END { print n + 0 }' "$work/grep.out")
        [[ $counted == "$common" ]] || fail "grep counted $counted lines, not $common"
    done
    grep_ms=$(tail -5 "$work/grep.times" | awk '{ print $1 / 1000 }' | median)
    echo "$enter $floor $marks $grep_ms" >>"$work/rows"
done

column() { awk -v c="$1" '{ print $c }' "$work/rows" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/rows" | median; }
echo "Library: $mix titles, seed $seed; $rounds rounds. Machine: $(nproc) cores, $(grep --version | head -1)."
echo
echo "| Enter to rows drawn ms | floor in process ms (memchr / marks) | grep ms (whole process) | Enter / grep | floor / grep (memchr / marks) |"
echo "|---:|---:|---:|---:|---:|"
printf '| %.2f | %.2f / %.2f | %.2f | %.2f | %.2f / %.2f |\n' "$(column 1)" "$(column 2)" "$(column 3)" \
    "$(column 4)" "$(ratio 1 4)" "$(ratio 2 4)" "$(ratio 3 4)"
