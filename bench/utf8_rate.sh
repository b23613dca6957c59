#!/usr/bin/env bash
# Suite "utf8": the false positives of the UTF-8 data file rule
# (codepage/utf8file.h), code page 936 text read as UTF-8, by vantorel-utf8rate: random texts of
# 1 to 8 double-byte characters from three sources, then every line and file
# of generated libraries. Prints its Markdown table and records each row.
#
#   bench/utf8_rate.sh          (or: bench/run.sh utf8)
#
# RUNS is the number of random texts of each kind (default 10000000),
# LIBRARIES the number of generated libraries (default 20).
# BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }
trials=${RUNS:-10000000}
libraries=${LIBRARIES:-20}
bench_build vantorel-utf8rate
bench_tools "$build/bench/vantorel-utf8rate"
table=$("$build/bench/vantorel-utf8rate" --trials "$trials" --libraries "$libraries")
echo "$table"

bench_records_open utf8
note="vantorel-utf8rate --trials $trials --libraries $libraries"
# Rows: | texts | tried | taken as UTF-8 | and holding a CJK ideograph | and holding no two-byte character |
# where a count may read "7 (1 in 143)".
count() { read -r first _ <<<"$1" && echo "$first"; } # "7 (1 in 143)" -> 7
while IFS='|' read -r _ texts tried taken cjk notwo _; do
    texts=$(xargs <<<"$texts") tried=$(count "$tried")
    [[ $tried =~ ^[0-9]+$ ]] || continue
    bench_record "$texts" tried "$tried" count "$note"
    bench_record "$texts" taken_as_utf8 "$(count "$taken")" count "$note"
    bench_record "$texts" taken_with_cjk_ideograph "$(count "$cjk")" count "$note"
    bench_record "$texts" taken_without_two_byte "$(count "$notwo")" count "$note"
done <<<"$table"
echo
echo "Recorded in $bench_records."
