#!/usr/bin/env bash
# Suite "search": a whole-process search (vantorel-search) against GNU grep
# over the same library, for each search case of bench/cases.txt on the
# library that MIX and SEED name (default mixed, seed 1); printed as Markdown
# tables and recorded.
#
#   bench/compare.sh            (or: bench/run.sh search [--mix M] [--seed N])
#
# Each case gets WARMUP untimed rounds (default 5) and RUNS timed rounds
# (default 31) of five whole processes in turn, each round starting one
# further along (bench_rounds in bench/lib.sh): our search, `grep -c -i -F`
# of the first keyword (LC_ALL=C), vantorel-floor (read whole, split, keep
# two views per record: the least a search must do; lines found with one
# memchr each, and with --marks by the program's own line splitter) and
# `wc -l` of the same files. Every output is read through a pipe, as a
# user's shell reads it, and checked in every round: our count against the
# case's, and for one keyword grep's summed line count too (the generated
# keywords stand in titles only). A ratio is the median of the rounds' own
# ratios; times are medians. Then the peak resident memory of each search
# against a search of an empty library. BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }

export RUNS=${RUNS:-31} WARMUP=${WARMUP:-5}
library=$(bench_library)
bench_build vantorel-genlib vantorel-search vantorel-timeit vantorel-floor
search=$build/bench/vantorel-search floor=$build/bench/vantorel-floor
bench_tools "$build/bench/vantorel-genlib" "$search" "$build/bench/vantorel-timeit" "$floor"
grep --version | head -1 | grep -q "GNU grep" || bench_fail "grep is not GNU grep"
cases_lines=$(bench_cases "$library" search)
mapfile -t cases <<<"$cases_lines"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/library
bench_make_library "$library" "$lib"
mkdir "$work/empty" && : >"$work/empty/vtwzk.txt"
mapfile -t files < <(bench_library_files "$lib")
bytes=$(cat "${files[@]}" | wc -c)
records=$("$search" --load "$lib")

ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
inverse() { awk -v r="$1" 'BEGIN { printf "%.2f", 1 / r }'; } # a ratio of X/ours as ours/X
growth() { awk -v p="$1" -v e="$base" 'BEGIN { print p - e }'; } # PEAK: KiB over the empty library's
per_byte() { awk -v p="$1" -v e="$base" -v b="$bytes" 'BEGIN { printf "%.2f", (p - e) * 1024 / b }'; }

bench_records_open search
note="$library library, $bytes bytes, $records records; $RUNS rounds after $WARMUP warm-up; $(nproc) processors"
echo "Library: $library, ${#files[@]} files, $bytes bytes, $records records; $RUNS timed rounds after $WARMUP warm-up rounds."
echo "Machine: $(nproc) processors, $bench_machine, Linux $(uname -r), $(grep --version | head -1); commit $bench_commit."
echo
echo "| case | selected | ours ms | grep ms (LC_ALL=C) | ours/grep (quartiles) | floor ms | floor (line splitter) ms | ours/floor | ours/floor (line splitter) | wc -l ms | ours CPU ms | grep CPU ms |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
: >"$work/peaks"
for row in "${cases[@]}"; do
    IFS=$'\t' read -r name count first second <<<"$row"
    grep_expect=""
    [[ -n $second ]] || grep_expect="lines $count"
    bench_expect=("count $count" "$grep_expect" "" "" "")
    figures_lines=$(LC_ALL=C bench_rounds "$search $lib $first $second" \
        "grep -c -i -F -e $first -- ${files[*]}" "$floor $lib" "$floor --marks $lib" \
        "wc -l -- ${files[*]}")
    mapfile -t figures <<<"$figures_lines"
    read -r ours_wall ours_cpu ours_rss _ <<<"${figures[0]}"
    read -r grep_wall grep_cpu _ grep_ratio grep_q1 grep_q3 _ <<<"${figures[1]}"
    read -r floor_wall _ floor_rss floor_ratio _ <<<"${figures[2]}"
    read -r marks_wall _ marks_rss marks_ratio _ <<<"${figures[3]}"
    read -r wc_wall _ <<<"${figures[4]}"
    ratio=$(inverse "$grep_ratio")
    echo "| $name ($(iconv -f GBK -t UTF-8 <<<"$first${second:+ $second}")) | $count | $(ms "$ours_wall") | $(ms "$grep_wall") |" \
        "$ratio ($(inverse "$grep_q3")-$(inverse "$grep_q1")) | $(ms "$floor_wall") | $(ms "$marks_wall") |" \
        "$(inverse "$floor_ratio") | $(inverse "$marks_ratio") | $(ms "$wc_wall") | $(ms "$ours_cpu") | $(ms "$grep_cpu") |"
    echo "$name $ours_rss $floor_rss $marks_rss" >>"$work/peaks"
    case=$library/$name
    bench_record "$case" ours_over_grep "$ratio" ratio "$note; quartiles $(inverse "$grep_q3")-$(inverse "$grep_q1")"
    bench_record "$case" ours_over_floor "$(inverse "$floor_ratio")" ratio "$note"
    bench_record "$case" ours_over_floor_marks "$(inverse "$marks_ratio")" ratio "$note"
    for figure in ours_wall grep_wall ours_cpu grep_cpu floor_wall wc_wall; do
        bench_record "$case" "$figure" "$(ms "${!figure}")" ms "$note"
    done
    bench_record "$case" floor_marks_wall "$(ms "$marks_wall")" ms "$note"
    bench_record "$case" selected "$count" count "$note"
done

# Peak resident memory (medians): each search against the same program
# reading an empty library, which is what the process costs anyway.
for ((i = 0; i < 11; ++i)); do "$build/bench/vantorel-timeit" "$search" "$work/empty" qUOKKA; done |
    cut -d' ' -f3 >"$work/empty.rss"
base=$(bench_median <"$work/empty.rss")
echo
echo "Peak resident memory in KiB (medians); growth is the peak less the empty-library search's ($base); the files hold $bytes bytes."
echo
echo "| case | peak | growth | growth / file bytes | floor growth / file bytes | floor (line splitter) growth / file bytes |"
echo "|---|---:|---:|---:|---:|---:|"
while read -r name peak floor_peak marks_peak; do
    echo "| $name | $peak | $(growth "$peak") | $(per_byte "$peak") | $(per_byte "$floor_peak") |" \
        "$(per_byte "$marks_peak") |"
    bench_record "$library/$name" peak_rss "$peak" KiB "$note"
    bench_record "$library/$name" growth_per_file_byte "$(per_byte "$peak")" ratio "$note"
done <"$work/peaks"
bench_record "$library" floor_growth_per_file_byte "$(per_byte "$floor_peak")" ratio "$note"
bench_record "$library" floor_marks_growth_per_file_byte "$(per_byte "$marks_peak")" ratio "$note"
echo
echo "Recorded in $bench_records."
