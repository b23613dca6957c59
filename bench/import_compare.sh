#!/usr/bin/env bash
# Suite "import": vantorel --import of 100000 bookmarks, against Python.
#
#   bench/run.sh import
#
# bench/bookmarks.py writes the same 100000 bookmarks as a bookmarks HTML
# file, a Chromium Bookmarks file and a Firefox places.sqlite. For each,
# WARMUP untimed rounds (default 2) and RUNS timed ones (default 11) of three
# whole processes in turn (bench_rounds): Python reading the file with its
# standard library into the import's list, as a user's script would
# (bookmarks.py read), the import, and one search ("news", vantorel-search)
# over the library the import made. The counts are checked: the import's
# summary, Python's count and the generator's must agree. Target: the
# import at most half of Python's time on the JSON and HTML files. Printed
# as a Markdown table and recorded.
source "$(dirname "$0")/lib.sh"
bench_args 0 0 "$@"
export RUNS=${RUNS:-11} WARMUP=${WARMUP:-2}
bench_start import vantorel vantorel-search vantorel-timeit
python=(python3 "$bench_root/bench/bookmarks.py")
mkdir "$work/sources"
expected=$("${python[@]}" generate "$work/sources" 100000)
bench_note="100000 bookmarks, $expected web links; $RUNS rounds after $WARMUP warm-up; $(nproc) processors; $(python3 --version)"
echo "| source | bytes | import, ms | Python, ms | import/Python (quartiles) | search after, ms | search/import |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for kind in html:bookmarks.html:bookmarks json:Bookmarks:bookmarks sqlite:places.sqlite:places; do
    IFS=: read -r kind file member <<<"$kind"
    file=$work/sources/$file program=$work/program-$kind
    # A program folder of its own: the launcher and an empty library file.
    mkdir "$program" && cp "$build/app/vantorel" "$program/" && : >"$program/vtwzk.txt"
    said=$("$program/vantorel" --import "$file")
    [[ $said == *": $expected links into $member.txt"* ]] || bench_fail "the import said: $said"
    bench_expect=("count $expected")
    bench_rounds "${python[*]} read $file" "$program/vantorel --import $file" \
        "$build/bench/vantorel-search $program news"
    read -r py_wall _ py_rss _ <<<"${figures[0]}"
    read -r import_wall _ import_rss ratio q1 q3 cpu_ratio _ <<<"${figures[1]}"
    read -r search_wall _ <<<"${figures[2]}"
    search_ratio=$(awk -v s="$search_wall" -v i="$import_wall" 'BEGIN { printf "%.4f", s / i }')
    printf '| %s | %s | %.0f | %.0f | %.2f (%.2f-%.2f) | %.0f | %.2f |\n' "$kind" "$(stat -c %s "$file")" \
        "$(bench_ms "$import_wall")" "$(bench_ms "$py_wall")" "$ratio" "$q1" "$q3" \
        "$(bench_ms "$search_wall")" "$search_ratio"
    bench_record "$kind" import_over_python "$ratio" ratio "$bench_note; wall; quartiles $q1-$q3"
    bench_record "$kind" import_over_python_cpu "$cpu_ratio" ratio "$bench_note; processor time"
    bench_record "$kind" import_wall "$import_wall" us
    bench_record "$kind" python_wall "$py_wall" us
    bench_record "$kind" search_wall "$search_wall" us "$bench_note; vantorel-search news over the library made"
    bench_record "$kind" search_over_import "$search_ratio" ratio
    bench_record "$kind" import_peak_rss "$import_rss" KiB
    bench_record "$kind" python_peak_rss "$py_rss" KiB
done
