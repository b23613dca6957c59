#!/usr/bin/env bash
# Suite "scan": the A/B runs behind the scan's verdicts, as CSV on standard
# output, recorded.
#
#   bench/scan_ab.sh BEFORE_SEARCH AFTER_SEARCH    (or: bench/run.sh scan ...)
#
# BEFORE_SEARCH and AFTER_SEARCH are two builds of vantorel-search (say, of
# an older commit and of this one). On each library (vantorel-genlib's
# mixed, latin and chinese mixes, seed 1, and bench/genunseen.sh's) and each
# keyword, it pairs (bench_pair in bench/lib.sh, RUNS timed rounds, default
# 31): before against after; after with 32-byte steps against after with
# 16-byte steps; and, for a keyword with a common prefix, an absent keyword
# against it with each build. BUILD (default: the build folder holding
# AFTER_SEARCH), RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 2 ]] || { bench_help >&2 && exit 2; }

before=$(realpath "$1")
after=$(realpath "$2")
export RUNS=${RUNS:-31}
BUILD=${BUILD:-$(dirname "$(dirname "$after")")}
bench_build vantorel-genlib vantorel-timeit
genlib=$build/bench/vantorel-genlib
bench_tools "$build/bench/vantorel-timeit" "$genlib" "$before" "$after"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_records_open scan
note="before: $before; after: $after; $RUNS pairs after ${WARMUP:-3} warm-up; $(nproc) processors"

# pair LIBRARY COMPARISON KEYWORDS 'COMMAND A' 'COMMAND B': one CSV row and its records.
pair() {
    local line
    line=$(bench_pair "$4" "$5")
    echo "$1,$2,$3,${line// /,}"
    read -r _ _ wall_ratio wall_q1 wall_q3 _ _ cpu_ratio cpu_q1 cpu_q3 _ <<<"$line"
    bench_record "$1/$3/$2" wall_b_over_a "$wall_ratio" ratio "$note; quartiles $wall_q1-$wall_q3"
    bench_record "$1/$3/$2" cpu_b_over_a "$cpu_ratio" ratio "$note; quartiles $cpu_q1-$cpu_q3"
}

echo "library,comparison,keywords,a_wall_us,b_wall_us,wall_b_over_a,wall_q1,wall_q3,a_cpu_us,b_cpu_us,cpu_b_over_a,cpu_q1,cpu_q3,rounds,a_rss_kib,b_rss_kib"
for mix in mixed latin chinese unseen; do
    lib=$work/$mix
    mkdir -p "$lib"
    if [[ $mix == unseen ]]; then
        "$bench_root/bench/genunseen.sh" "$lib" >/dev/null
    else
        "$genlib" "$lib" --seed 1 --mix "$mix" >/dev/null
    fi
    for keywords in qUOKKA video "$bench_news" "video $bench_news" music777; do
        label=${keywords//$bench_news/xinwen}
        pair "$mix" "before->after" "$label" "$before $lib $keywords" "$after $lib $keywords"
        pair "$mix" "width32->width16" "$label" "$after --width 32 $lib $keywords" \
            "$after --width 16 $lib $keywords"
    done
    for search in "$before" "$after"; do
        which=after
        [[ $search == "$before" ]] && which=before
        SAME_OUTPUT=0 pair "$mix" "absent->prefix ($which)" qzxjvbwk/music777 \
            "$search $lib qzxjvbwk" "$search $lib music777"
    done
done
echo "Recorded in $bench_records." >&2
