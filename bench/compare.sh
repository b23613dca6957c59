#!/usr/bin/env bash
# Times a whole-process search (vantorel-search) against GNU grep over the
# same generated library and prints the figures as Markdown tables.
#
#   bench/compare.sh [BUILD_DIR]
#
# Without BUILD_DIR a Release tree is configured and built in build-bench/
# (JOBS parallel jobs, default 2). The library (100000 records, seed SEED,
# default 1, titles of the kind MIX: mixed, long, chinese or latin, default
# mixed) is generated into a temporary folder; with LIBRARY=DIR the library
# in DIR is used instead (bench/genunseen.sh makes one of another kind). Each keyword gets WARMUP
# untimed rounds (default 5) and RUNS timed rounds (default 31); a round runs
# our search and `grep -c -i -F` (LC_ALL=C) as a pair, taking turns at going
# first, then `wc -l` of the same files and vantorel-floor (read whole,
# split, keep two views per record: the least a search must do; lines found
# with one memchr each, and with --marks by the program's own line splitter)
# for reference. Every program's output is read through a pipe, as a user's shell
# reads it, and checked in every round: our count against the first run's,
# grep's summed count against the titles we select, where the two must agree
# (one keyword; the generated keywords stand in titles only). The ratio is the
# median of the rounds' ours/grep ratios; times are medians.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-31}
warmup=${WARMUP:-5}
seed=${SEED:-1}
mix=${MIX:-mixed}

source "$root/bench/buildtree.sh"
bench_build_tree "$root" "${1-}" vantorel-genlib vantorel-search vantorel-timeit vantorel-floor
genlib=$build/bench/vantorel-genlib
search=$build/bench/vantorel-search
timeit=$build/bench/vantorel-timeit
floor=$build/bench/vantorel-floor
for tool in "$genlib" "$search" "$timeit" "$floor"; do
    [[ -x $tool ]] || { echo "compare.sh: $tool is missing" >&2; exit 1; }
done
grep --version | head -1 | grep -q "GNU grep" || { echo "compare.sh: grep is not GNU grep" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
mkdir -p "$lib" "$work/empty" "$work/times"
if [[ -n ${LIBRARY:-} ]]; then
    lib=$(cd "$LIBRARY" && pwd)
    mix="given ($lib)"
    records=$("$search" --load "$lib")
else
    records=$("$genlib" "$lib" --seed "$seed" --mix "$mix" | awk '$1 == "records" { print $2 }')
fi
: >"$work/empty/vtwzk.txt"

# Every file a search reads: the library file, the catalog and the 60 member files.
files=("$lib/vtwzk.txt" "$lib/vtml.txt")
while IFS= read -r name; do
    name=${name//[[:space:]]/}
    [[ -n $name ]] && files+=("$lib/$name.txt")
done <"$lib/vtml.txt"
bytes=$(cat "${files[@]}" | wc -c)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
fail() { echo "compare.sh: $*" >&2; exit 1; }
sum_counts() { awk -F: '{ n += $NF } END { print n + 0 }' "$1"; }

out=$work/output
ours() { "$timeit" --output "$out" "$search" "$lib" "$@"; }
grepc() { LC_ALL=C "$timeit" --output "$out" grep -c -i -F -e "$1" -- "${files[@]}"; }
wcl() { "$timeit" --output "$out" wc -l -- "${files[@]}"; }
floorl() { "$timeit" --output "$out" "$floor" "$lib"; }
floorm() { "$timeit" --output "$out" "$floor" --marks "$lib"; }

# One round for keyword set $1 with keywords $3 [$4]: our search and grep in
# the order given by $2, each timed and its output checked, then wc -l.
# Appends "wall cpu rss status" to one file per program and the pair's ratio.
round() {
    local name=$1 turn=$2 first=$3
    shift 3
    local -a order=(ours grepc)
    ((turn % 2)) && order=(grepc ours)
    local ours_line grep_line
    for program in "${order[@]}"; do
        case $program in
        ours)
            ours_line=$(ours "$first" "$@")
            read -r got <"$out"
            [[ $got == "$selected" ]] || fail "$name: the search printed '$got', not $selected"
            ;;
        grepc)
            grep_line=$(grepc "$first")
            [[ $(sum_counts "$out") == "$lines" ]] || fail "$name: grep counted $(sum_counts "$out"), not $lines"
            ;;
        esac
    done
    echo "$ours_line" >>"$work/times/$name.ours"
    echo "$grep_line" >>"$work/times/$name.grepc"
    awk -v a="${ours_line%% *}" -v b="${grep_line%% *}" 'BEGIN { print a / b }' >>"$work/times/$name.ratio"
    wcl >>"$work/times/$name.wc"
    floorl >>"$work/times/$name.floor"
    floorm >>"$work/times/$name.floorm"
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

echo "Library: $mix titles, seed $seed, ${#files[@]} files, $bytes bytes, $records records; $runs timed rounds after $warmup warm-up rounds."
echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), Linux $(uname -r), $(grep --version | head -1)."
echo
echo "| keyword | selected | grep lines | ours ms | grep ms (LC_ALL=C) | ours/grep (median of pairs) | wc -l ms | floor ms | floor (marks) ms | ours CPU ms | grep CPU ms |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for name in "${names[@]}"; do
    extra=()
    [[ -n ${second[$name]:-} ]] && extra=("${second[$name]}")
    selected=$("$search" "$lib" "${first[$name]}" "${extra[@]}")
    lines=$(LC_ALL=C grep -c -i -F -e "${first[$name]}" -- "${files[@]}" | awk -F: '{ n += $NF } END { print n }')
    if [[ $name != two && $selected != "$lines" ]]; then
        fail "$name: grep counted $lines lines, the search selected $selected titles"
    fi
    for ((i = 0; i < warmup; ++i)); do round "$name.warm" "$i" "${first[$name]}" "${extra[@]}"; done
    for program in ours grepc wc floor floorm ratio; do : >"$work/times/$name.$program"; done
    for ((i = 0; i < runs; ++i)); do round "$name" "$i" "${first[$name]}" "${extra[@]}"; done
    check_status "$work/times/$name.ours" 0
    check_status "$work/times/$name.wc" 0
    check_status "$work/times/$name.floor" 0
    check_status "$work/times/$name.floorm" 0
    check_status "$work/times/$name.grepc" 1
    ours_wall=$(cut -d' ' -f1 "$work/times/$name.ours" | median)
    wc_wall=$(cut -d' ' -f1 "$work/times/$name.wc" | median)
    floor_wall=$(cut -d' ' -f1 "$work/times/$name.floor" | median)
    floorm_wall=$(cut -d' ' -f1 "$work/times/$name.floorm" | median)
    grep_wall=$(cut -d' ' -f1 "$work/times/$name.grepc" | median)
    ours_cpu=$(cut -d' ' -f2 "$work/times/$name.ours" | median)
    grep_cpu=$(cut -d' ' -f2 "$work/times/$name.grepc" | median)
    ratio=$(median <"$work/times/$name.ratio" | awk '{ printf "%.2f", $1 }')
    grep_note=""
    [[ $name == two ]] && grep_note=" (first only)"
    echo "| ${label[$name]} | $selected | $lines$grep_note | $(ms "$ours_wall") | $(ms "$grep_wall") | $ratio | $(ms "$wc_wall") | $(ms "$floor_wall") | $(ms "$floorm_wall") | $(ms "$ours_cpu") | $(ms "$grep_cpu") |"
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
floor_peak=$(cut -d' ' -f3 "$work/times/rare.floor" | median)
echo "| vantorel-floor (read, split, keep) | $floor_peak | $((floor_peak - base_kib)) | $(per_byte $((floor_peak - base_kib))) |"
floorm_peak=$(cut -d' ' -f3 "$work/times/rare.floorm" | median)
echo "| vantorel-floor --marks | $floorm_peak | $((floorm_peak - base_kib)) | $(per_byte $((floorm_peak - base_kib))) |"
