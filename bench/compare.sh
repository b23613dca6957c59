#!/usr/bin/env bash
# Suite "search": one search as a whole process, against GNU grep and the floor.
#
#   bench/run.sh search [--mix M] [--seed N]
#
# For each search case of bench/cases.txt on the library (default mixed,
# seed 1), WARMUP untimed rounds (default 5) and RUNS timed ones (default
# 31) of four whole processes in turn (bench_rounds): our search
# (vantorel-search), `grep -c -i -F` of the first keyword (LC_ALL=C), and
# vantorel-floor (the least a search must do) with lines split by memchr and
# by the program's line splitter (--marks). Our count is checked against the
# case's in every round, and for one keyword grep's summed line count too
# (the generated keywords stand in titles only). Then the peak resident
# memory of each search, less that of a search of an empty library, per
# byte of the files. Printed as Markdown tables and recorded.
source "$(dirname "$0")/lib.sh"
bench_args 0 0 "$@"
export RUNS=${RUNS:-31} WARMUP=${WARMUP:-5}
library=$(bench_library)
bench_start search vantorel-genlib vantorel-search vantorel-timeit vantorel-floor
search=$build/bench/vantorel-search floor=$build/bench/vantorel-floor
grep --version | head -n 1 | grep -q "GNU grep" || bench_fail "grep is not GNU grep"
bench_cases "$library" search
bench_make_library "$library" "$work/library"
mkdir "$work/empty" && : >"$work/empty/vtwzk.txt"
bytes=$(cat "${files[@]}" | wc -c)

inverse() { awk -v r="$1" 'BEGIN { printf "%.2f", 1 / r }'; } # a ratio X/ours as ours/X
bench_note="$library library, $bytes bytes, $records records; $RUNS rounds after $WARMUP warm-up; $(nproc) processors"
echo "Library: $library, ${#files[@]} files, $bytes bytes, $records records; $RUNS timed rounds after $WARMUP warm-up rounds."
echo "Machine: $(nproc) processors, $bench_machine, Linux $(uname -r), $(grep --version | head -n 1); commit $bench_commit."
echo
echo "| case | selected | ours ms | grep ms (LC_ALL=C) | ours/grep (quartiles) | floor ms | floor (line splitter) ms | ours/floor | ours/floor (line splitter) | ours CPU ms | grep CPU ms |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for row in "${cases[@]}"; do
    IFS=$'\t' read -r name count first second <<<"$row"
    bench_expect=("count $count" "$([[ -n $second ]] || echo "lines $count")")
    LC_ALL=C bench_rounds "$search $work/library $first $second" \
        "grep -c -i -F -e $first -- ${files[*]}" "$floor $work/library" "$floor --marks $work/library"
    read -r ours_wall ours_cpu ours_rss _ <<<"${figures[0]}"
    read -r grep_wall grep_cpu _ grep_ratio grep_q1 grep_q3 _ <<<"${figures[1]}"
    read -r floor_wall _ floor_rss floor_ratio _ <<<"${figures[2]}"
    read -r marks_wall _ marks_rss marks_ratio _ <<<"${figures[3]}"
    ratio=$(inverse "$grep_ratio") spread="$(inverse "$grep_q3")-$(inverse "$grep_q1")"
    echo "| $name ($(printf '%b' "$first${second:+ $second}" | iconv -f GBK -t UTF-8)) | $count |" \
        "$(bench_ms "$ours_wall") | $(bench_ms "$grep_wall") | $ratio ($spread) | $(bench_ms "$floor_wall") |" \
        "$(bench_ms "$marks_wall") | $(inverse "$floor_ratio") | $(inverse "$marks_ratio") |" \
        "$(bench_ms "$ours_cpu") | $(bench_ms "$grep_cpu") |"
    echo "$name $ours_rss $floor_rss $marks_rss" >>"$work/peaks"
    bench_record "$library/$name" ours_over_grep "$ratio" ratio "$bench_note; quartiles $spread"
    bench_record "$library/$name" ours_over_floor "$(inverse "$floor_ratio")" ratio
    bench_record "$library/$name" ours_over_floor_marks "$(inverse "$marks_ratio")" ratio
    for figure in ours_wall grep_wall ours_cpu grep_cpu floor_wall marks_wall; do
        bench_record "$library/$name" "${figure/marks/floor_marks}" "$(bench_ms "${!figure}")" ms
    done
    bench_record "$library/$name" selected "$count" count
done

# The growth of each search over the same program reading an empty library,
# which is what the process costs anyway; medians.
bench_expect=("count 0")
RUNS=11 WARMUP=0 bench_rounds "$search $work/empty qUOKKA"
base=$(cut -d' ' -f3 <<<"${figures[0]}")
per_byte() { awk -v p="$1" -v e="$base" -v b="$bytes" 'BEGIN { printf "%.2f", (p - e) * 1024 / b }'; }
echo
echo "Peak resident memory in KiB (medians); growth is the peak less the empty-library search's ($base); the files hold $bytes bytes."
echo
echo "| case | peak | growth | growth / file bytes | floor growth / file bytes | floor (line splitter) growth / file bytes |"
echo "|---|---:|---:|---:|---:|---:|"
while read -r name peak floor_peak marks_peak; do
    echo "| $name | $peak | $(awk -v p="$peak" -v e="$base" 'BEGIN { print p - e }') | $(per_byte "$peak") | $(per_byte "$floor_peak") | $(per_byte "$marks_peak") |"
    bench_record "$library/$name" peak_rss "$peak" KiB
    bench_record "$library/$name" growth_per_file_byte "$(per_byte "$peak")" ratio
done <"$work/peaks"
bench_record "$library" floor_growth_per_file_byte "$(per_byte "$floor_peak")" ratio
bench_record "$library" floor_marks_growth_per_file_byte "$(per_byte "$marks_peak")" ratio
