#!/usr/bin/env bash
# Times a whole-process search (vantorel-search) against GNU grep over the
# same generated library and prints the figures as Markdown tables.
#
#   bench/compare.sh [BUILD_DIR]
#
# Without BUILD_DIR a Release tree is configured and built in build-bench/
# (JOBS parallel jobs, default 2). The library (100000 records, seed SEED,
# default 1) is generated into a temporary folder. Each keyword gets WARMUP
# untimed rounds (default 10) and RUNS timed rounds (default 101); a round
# runs our search and `grep -c -i -F` (LC_ALL=C) as a pair, taking turns at
# going first, then grep under C.UTF-8 and `wc -l` of the same files for
# reference: wc only counts their line ends, the least a program that splits
# the files into lines must do (grep looks only around its matches). Times
# are medians.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-101}
warmup=${WARMUP:-10}
seed=${SEED:-1}

if (($# > 0)); then
    build=$(cd "$1" && pwd)
else
    build=$root/build-bench
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DVANTOREL_BENCH=ON >/dev/null
    cmake --build "$build" -j "${JOBS:-2}" \
        --target vantorel-genlib vantorel-search vantorel-timeit >/dev/null
fi
genlib=$build/bench/vantorel-genlib
search=$build/bench/vantorel-search
timeit=$build/bench/vantorel-timeit
for tool in "$genlib" "$search" "$timeit"; do
    [[ -x $tool ]] || { echo "compare.sh: $tool is missing" >&2; exit 1; }
done
grep --version | head -1 | grep -q "GNU grep" || { echo "compare.sh: grep is not GNU grep" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
mkdir -p "$lib" "$work/empty" "$work/times"
records=$("$genlib" "$lib" --seed "$seed" | awk '$1 == "records" { print $2 }')
: >"$work/empty/vtwzk.txt"

# Every file a search reads: the library file, the catalog and the 60 member files.
files=("$lib/vtwzk.txt" "$lib/vtml.txt")
while IFS= read -r name; do
    name=${name//[[:space:]]/}
    [[ -n $name ]] && files+=("$lib/$name.txt")
done <"$lib/vtml.txt"
bytes=$(cat "${files[@]}" | wc -c)

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }

ours() { "$timeit" "$search" "$lib" "$@"; }
wcl() { "$timeit" wc -l -- "${files[@]}"; }
grepc() { LC_ALL=C "$timeit" grep -c -i -F -e "$1" -- "${files[@]}"; }
grepu() { LC_ALL=C.UTF-8 "$timeit" grep -c -i -F -e "$1" -- "${files[@]}"; }

# Runs one round for keyword set $1 (a name) with keywords $2 [$3]; appends
# "wall cpu rss status" to one file per program. Our search and grep take
# turns at going first. Grep takes the first keyword only when there are
# two, as it has no "and".
round() {
    local name=$1 first=$2 record=$3 turn=$4
    shift 4
    local out=/dev/null
    [[ $record == 1 ]] && out=$work/times/$name
    local -a order=(ours grepc)
    ((turn % 2)) && order=(grepc ours)
    for program in "${order[@]}"; do
        case $program in
        ours) ours "$first" "$@" >>"$out.ours" ;;
        grepc) grepc "$first" >>"$out.grepc" ;;
        esac
    done
    grepu "$first" >>"$out.grepu"
    wcl >>"$out.wc"
}

check_status() {
    # grep exits 1 when no line matched; anything else above 1 is a failure.
    awk -v f="$1" -v limit="$2" '$4 > limit { print "compare.sh: a run failed in " f; exit 1 }' "$1"
}

declare -a names=(rare common chinese two)
declare -A label=([rare]="rare Latin, wrong case (qUOKKA)" [common]="common Latin (video)"
    [chinese]="Chinese, two characters (新闻)" [two]="two keywords (video 新闻)")
declare -A first=([rare]=qUOKKA [common]=video [chinese]=$'\xD0\xC2\xCE\xC5' [two]=video)
declare -A second=([two]=$'\xD0\xC2\xCE\xC5')

echo "Library: ${#files[@]} files, $bytes bytes, $records records; $runs timed rounds after $warmup warm-up rounds."
echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), Linux $(uname -r), $(grep --version | head -1)."
echo
echo "| keyword | selected | grep lines | ours ms | grep ms (LC_ALL=C) | ours/grep | grep ms (C.UTF-8) | wc -l ms | ours CPU ms | grep CPU ms |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for name in "${names[@]}"; do
    extra=()
    [[ -n ${second[$name]:-} ]] && extra=("${second[$name]}")
    for program in ours grepc grepu wc; do : >"$work/times/$name.$program"; done
    for ((i = 0; i < warmup; ++i)); do round "$name" "${first[$name]}" 0 "$i" "${extra[@]}"; done
    for ((i = 0; i < runs; ++i)); do round "$name" "${first[$name]}" 1 "$i" "${extra[@]}"; done
    check_status "$work/times/$name.ours" 0
    check_status "$work/times/$name.wc" 0
    check_status "$work/times/$name.grepc" 1
    selected=$("$search" "$lib" "${first[$name]}" "${extra[@]}")
    lines=$(LC_ALL=C grep -c -i -F -e "${first[$name]}" -- "${files[@]}" | awk -F: '{ n += $NF } END { print n }')
    ours_wall=$(cut -d' ' -f1 "$work/times/$name.ours" | median)
    wc_wall=$(cut -d' ' -f1 "$work/times/$name.wc" | median)
    grep_wall=$(cut -d' ' -f1 "$work/times/$name.grepc" | median)
    utf8_wall=$(cut -d' ' -f1 "$work/times/$name.grepu" | median)
    ours_cpu=$(cut -d' ' -f2 "$work/times/$name.ours" | median)
    grep_cpu=$(cut -d' ' -f2 "$work/times/$name.grepc" | median)
    ratio=$(awk -v a="$ours_wall" -v b="$grep_wall" 'BEGIN { printf "%.2f", a / b }')
    grep_note=""
    [[ $name == two ]] && grep_note=" (first only)"
    echo "| ${label[$name]} | $selected | $lines$grep_note | $(ms "$ours_wall") | $(ms "$grep_wall") | $ratio | $(ms "$utf8_wall") | $(ms "$wc_wall") | $(ms "$ours_cpu") | $(ms "$grep_cpu") |"
done

# Peak resident memory (medians): the search over the library against the
# same program reading an empty library, which is what the process costs anyway.
for ((i = 0; i < 11; ++i)); do "$timeit" "$search" "$work/empty" qUOKKA; done >"$work/times/empty"
base_kib=$(cut -d' ' -f3 "$work/times/empty" | median)
echo
echo "Peak resident memory in KiB (medians); growth is the peak less the empty-library search's; the files hold $bytes bytes."
echo
echo "| keyword | peak | growth | growth / file bytes |"
echo "|---|---:|---:|---:|"
echo "| (empty library) | $base_kib | | |"
per_byte() { awk -v g="$1" -v b="$bytes" 'BEGIN { printf "%.2f", g * 1024 / b }'; }
for name in "${names[@]}"; do
    peak=$(cut -d' ' -f3 "$work/times/$name.ours" | median)
    echo "| ${label[$name]} | $peak | $((peak - base_kib)) | $(per_byte $((peak - base_kib))) |"
done
echo "| grep -c -i -F (LC_ALL=C), rare keyword | $(cut -d' ' -f3 "$work/times/rare.grepc" | median) | | |"
