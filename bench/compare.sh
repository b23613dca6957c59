#!/usr/bin/env bash
# Suite "search": a whole-process search (vantorel-search) against GNU grep
# over the same library, printed as Markdown tables and recorded.
#
#   bench/compare.sh            (or: bench/run.sh search)
#
# The library (100000 records, SEED default 1, MIX default mixed) is
# generated into a temporary folder; with LIBRARY=DIR the library in DIR is
# used instead (bench/genunseen.sh makes one of another kind). Each keyword
# set gets WARMUP untimed rounds (default 5) and RUNS timed rounds (default
# 31); a round runs our search and `grep -c -i -F` (LC_ALL=C) as a pair,
# taking turns at going first, then `wc -l` of the same files and
# vantorel-floor (read whole, split, keep two views per record: the least a
# search must do; lines found with one memchr each, and with --marks by the
# program's own line splitter) for reference. Every output is read through a
# pipe, as a user's shell reads it, and checked in every round: our count
# against the first run's, grep's summed count against the titles we select
# (one keyword; the generated keywords stand in titles only). The ratio is
# the median of the rounds' ours/grep ratios; times are medians. Then the
# peak resident memory of each search against a search of an empty library.
# BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }

runs=${RUNS:-31}
warmup=${WARMUP:-5}
seed=${SEED:-1}
mix=${MIX:-mixed}

bench_build vantorel-genlib vantorel-search vantorel-timeit vantorel-floor
genlib=$build/bench/vantorel-genlib
search=$build/bench/vantorel-search
timeit=$build/bench/vantorel-timeit
floor=$build/bench/vantorel-floor
bench_tools "$genlib" "$search" "$timeit" "$floor"
grep --version | head -1 | grep -q "GNU grep" || bench_fail "grep is not GNU grep"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
mkdir -p "$lib" "$work/empty" "$work/times"
if [[ -n ${LIBRARY:-} ]]; then
    lib=$(cd "$LIBRARY" && pwd)
    mix="given ($lib)"
    library=$(basename "$lib")
    records=$("$search" --load "$lib")
else
    library=$mix
    records=$("$genlib" "$lib" --seed "$seed" --mix "$mix" | awk '$1 == "records" { print $2 }')
fi
: >"$work/empty/vtwzk.txt"
mapfile -t files < <(bench_library_files "$lib")
bytes=$(cat "${files[@]}" | wc -c)

ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
sum_counts() { awk -F: '{ n += $NF } END { print n + 0 }' "$1"; }

out=$work/output
ours() { "$timeit" --output "$out" "$search" "$lib" "$@"; }
grepc() { LC_ALL=C "$timeit" --output "$out" grep -c -i -F -e "$1" -- "${files[@]}"; }
wcl() { "$timeit" --output "$out" wc -l -- "${files[@]}"; }
floorl() { "$timeit" --output "$out" "$floor" "$lib"; }
floorm() { "$timeit" --output "$out" "$floor" --marks "$lib"; }

# One round for keyword set $1 with keywords $3 [$4]: our search and grep in
# the order given by $2, each timed and its output checked, then wc -l and
# the floors. Appends "wall cpu rss status" to one file per program and the
# pair's ratio.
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
            [[ $got == "$selected" ]] || bench_fail "$name: the search printed '$got', not $selected"
            ;;
        grepc)
            grep_line=$(grepc "$first")
            [[ $(sum_counts "$out") == "$lines" ]] || bench_fail "$name: grep counted $(sum_counts "$out"), not $lines"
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
median_of() { cut -d' ' -f"$2" "$work/times/$1" | bench_median; } # FILE COLUMN

bench_records_open search
note="$mix titles, seed $seed, $bytes bytes, $records records; $runs rounds after $warmup warm-up; $(nproc) processors"
echo "Library: $mix titles, seed $seed, ${#files[@]} files, $bytes bytes, $records records; $runs timed rounds after $warmup warm-up rounds."
echo "Machine: $(nproc) processors, $bench_machine, Linux $(uname -r), $(grep --version | head -1); commit $bench_commit."
echo
echo "| keyword | selected | grep lines | ours ms | grep ms (LC_ALL=C) | ours/grep (median of pairs) | wc -l ms | floor ms | floor (line splitter) ms | ours CPU ms | grep CPU ms |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for name in "${bench_sets[@]}"; do
    extra=()
    [[ -n ${bench_second[$name]:-} ]] && extra=("${bench_second[$name]}")
    first=${bench_first[$name]}
    selected=$("$search" "$lib" "$first" "${extra[@]}")
    lines=$(LC_ALL=C grep -c -i -F -e "$first" -- "${files[@]}" | awk -F: '{ n += $NF } END { print n }')
    if [[ $name != two && $selected != "$lines" ]]; then
        bench_fail "$name: grep counted $lines lines, the search selected $selected titles"
    fi
    for ((i = 0; i < warmup; ++i)); do round "$name.warm" "$i" "$first" "${extra[@]}"; done
    for program in ours grepc wc floor floorm ratio; do : >"$work/times/$name.$program"; done
    for ((i = 0; i < runs; ++i)); do round "$name" "$i" "$first" "${extra[@]}"; done
    check_status "$work/times/$name.ours" 0
    check_status "$work/times/$name.wc" 0
    check_status "$work/times/$name.floor" 0
    check_status "$work/times/$name.floorm" 0
    check_status "$work/times/$name.grepc" 1
    ratio=$(bench_median <"$work/times/$name.ratio" | awk '{ printf "%.2f", $1 }')
    grep_note=""
    [[ $name == two ]] && grep_note=" (first only)"
    echo "| ${bench_label[$name]} | $selected | $lines$grep_note | $(ms "$(median_of "$name.ours" 1)") |" \
        "$(ms "$(median_of "$name.grepc" 1)") | $ratio | $(ms "$(median_of "$name.wc" 1)") |" \
        "$(ms "$(median_of "$name.floor" 1)") | $(ms "$(median_of "$name.floorm" 1)") |" \
        "$(ms "$(median_of "$name.ours" 2)") | $(ms "$(median_of "$name.grepc" 2)") |"
    case=$library/$name
    bench_record "$case" ours_over_grep "$ratio" ratio "$note"
    bench_record "$case" ours_wall "$(ms "$(median_of "$name.ours" 1)")" ms "$note"
    bench_record "$case" grep_wall "$(ms "$(median_of "$name.grepc" 1)")" ms "$note"
    bench_record "$case" ours_cpu "$(ms "$(median_of "$name.ours" 2)")" ms "$note"
    bench_record "$case" grep_cpu "$(ms "$(median_of "$name.grepc" 2)")" ms "$note"
    bench_record "$case" wc_wall "$(ms "$(median_of "$name.wc" 1)")" ms "$note"
    bench_record "$case" floor_wall "$(ms "$(median_of "$name.floor" 1)")" ms "$note"
    bench_record "$case" floor_marks_wall "$(ms "$(median_of "$name.floorm" 1)")" ms "$note"
    bench_record "$case" selected "$selected" count "$note"
done

# Peak resident memory (medians): the search over the library against the
# same program reading an empty library, which is what the process costs anyway.
for ((i = 0; i < 11; ++i)); do "$timeit" "$search" "$work/empty" qUOKKA; done >"$work/times/empty"
base_kib=$(median_of empty 3)
per_byte() { awk -v g="$1" -v b="$bytes" 'BEGIN { printf "%.2f", g * 1024 / b }'; }
echo
echo "Peak resident memory in KiB (medians); growth is the peak less the empty-library search's; the files hold $bytes bytes."
echo
echo "| keyword | peak | growth | growth / file bytes |"
echo "|---|---:|---:|---:|"
echo "| (empty library) | $base_kib | | |"
for name in "${bench_sets[@]}"; do
    peak=$(median_of "$name.ours" 3)
    echo "| ${bench_label[$name]} | $peak | $((peak - base_kib)) | $(per_byte $((peak - base_kib))) |"
    bench_record "$library/$name" peak_rss "$peak" KiB "$note"
    bench_record "$library/$name" growth_per_file_byte "$(per_byte $((peak - base_kib)))" ratio "$note"
done
echo "| grep -c -i -F (LC_ALL=C), rare keyword | $(median_of rare.grepc 3) | | |"
for floor_kind in floor floorm; do
    peak=$(median_of "rare.$floor_kind" 3)
    label="vantorel-floor (read, split, keep)" figure=floor_growth_per_file_byte
    [[ $floor_kind == floorm ]] && label="vantorel-floor --marks" figure=floor_marks_growth_per_file_byte
    echo "| $label | $peak | $((peak - base_kib)) | $(per_byte $((peak - base_kib))) |"
    bench_record "$library" "$figure" "$(per_byte $((peak - base_kib)))" ratio "$note"
done
echo
echo "Recorded in $bench_records."
