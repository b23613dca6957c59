#!/usr/bin/env bash
# Suite "import": "vantorel --import" of 100000 bookmarks from each kind of
# source, as a whole process, against Python reading the same file with its
# standard library, and against one whole-process search over the library
# the import made; printed as a Markdown table and recorded.
#
#   bench/import_compare.sh     (or: bench/run.sh import)
#
# bench/bookmarks.py generates the three sources (a bookmarks HTML file, a
# Chromium Bookmarks file, a Firefox places.sqlite), the same 100000
# bookmarks in each: folders, Latin and Chinese titles, repeated addresses
# and javascript: ones, 96000 web links to come in. Python's side is
# bookmarks.py read: json, html.parser or sqlite3 building the same list of
# links as the import (web links once, with their folder path), as a user's
# script would. Each kind gets WARMUP untimed rounds (default 2) and RUNS
# timed rounds (default 11) of Python, the import and the search ("news",
# vantorel-search) in turn (bench_rounds in bench/lib.sh); every output is
# read through a pipe, and the counts are checked: the import's summary,
# Python's count and the generator's must agree. Target: the import at most half of Python's time
# on the JSON and HTML files. BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }

export RUNS=${RUNS:-11} WARMUP=${WARMUP:-2}
bench_build vantorel vantorel-search vantorel-timeit
search=$build/bench/vantorel-search
bench_tools "$build/app/vantorel" "$search" "$build/bench/vantorel-timeit"
command -v python3 >/dev/null || bench_fail "python3 is missing"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sources"
expected=$(python3 "$bench_root/bench/bookmarks.py" generate "$work/sources" 100000)

bench_records_open import
note="100000 bookmarks, $expected web links; $RUNS rounds after $WARMUP warm-up; $(nproc) processors; Python $(python3 -c 'import platform; print(platform.python_version())')"
echo "| source | bytes | import, ms | Python, ms | import/Python (quartiles) | search after, ms | search/import |"
echo "|---|---:|---:|---:|---:|---:|---:|"
for kind in html json sqlite; do
    case $kind in
    html) file=$work/sources/bookmarks.html member=bookmarks ;;
    json) file=$work/sources/Bookmarks member=bookmarks ;;
    sqlite) file=$work/sources/places.sqlite member=places ;;
    esac
    # A program folder of its own: the launcher and an empty library file.
    program=$work/program-$kind
    mkdir "$program"
    cp "$build/app/vantorel" "$program/vantorel"
    : >"$program/vtwzk.txt"
    said=$("$program/vantorel" --import "$file")
    [[ $said == *": $expected links into $member.txt"* ]] || bench_fail "the import said: $said"
    counted=$(python3 "$bench_root/bench/bookmarks.py" read "$file")
    [[ $counted == "$expected" ]] || bench_fail "Python counted $counted, not $expected"

    bench_expect=("count $expected" "" "")
    figures_lines=$(bench_rounds "python3 $bench_root/bench/bookmarks.py read $file" \
        "$program/vantorel --import $file" "$search $program news")
    mapfile -t figures <<<"$figures_lines"
    read -r py_wall _ py_rss _ <<<"${figures[0]}"
    read -r import_wall _ import_rss ratio q1 q3 cpu_ratio _ <<<"${figures[1]}"
    read -r search_wall _ <<<"${figures[2]}"
    search_ratio=$(awk -v s="$search_wall" -v i="$import_wall" 'BEGIN { printf "%.4f", s / i }')
    printf '| %s | %s | %.0f | %.0f | %.2f (%.2f-%.2f) | %.0f | %.2f |\n' "$kind" \
        "$(stat -c %s "$file")" "$(bc -l <<<"$import_wall / 1000")" "$(bc -l <<<"$py_wall / 1000")" \
        "$ratio" "$q1" "$q3" "$(bc -l <<<"$search_wall / 1000")" "$search_ratio"
    bench_record "$kind" import_over_python "$ratio" ratio "$note; wall; quartiles $q1-$q3"
    bench_record "$kind" import_over_python_cpu "$cpu_ratio" ratio "$note; processor time"
    bench_record "$kind" import_wall "$import_wall" us "$note"
    bench_record "$kind" python_wall "$py_wall" us "$note"
    bench_record "$kind" search_wall "$search_wall" us "$note; vantorel-search news over the library made"
    bench_record "$kind" search_over_import "$search_ratio" ratio "$note"
    bench_record "$kind" import_peak_rss "$import_rss" KiB "$note"
    bench_record "$kind" python_peak_rss "$py_rss" KiB "$note"
done
echo
echo "Recorded in $bench_records."
