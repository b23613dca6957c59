#!/usr/bin/env bash
# The A/B runs behind the scan's verdicts, as CSV on standard output:
#
#   bench/scan_ab.sh BEFORE_SEARCH AFTER_SEARCH [ROUNDS]
#
# BEFORE_SEARCH and AFTER_SEARCH are two builds of vantorel-search (say, of
# an older commit and of this one). On each library (bench/genlibrary.cpp's
# mixed, latin and chinese mixes, seed 1, and bench/genunseen.sh's) and each
# keyword, it pairs (bench/pair.sh): before against after; after with 32-byte
# steps against after with 16-byte steps; and, for a keyword with a common
# prefix, an absent keyword against it with each build.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
before=$1
after=$2
rounds=${3:-31}
genlib=${GENLIB:-$root/build-bench/bench/vantorel-genlib}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
news=$'\xD0\xC2\xCE\xC5'

echo "library,comparison,keywords,a_wall_us,b_wall_us,wall_b_over_a,wall_q1,wall_q3,a_cpu_us,b_cpu_us,cpu_b_over_a,cpu_q1,cpu_q3,rounds,a_rss_kib,b_rss_kib"
for mix in mixed latin chinese unseen; do
    lib=$work/$mix
    mkdir -p "$lib"
    if [[ $mix == unseen ]]; then
        "$root/bench/genunseen.sh" "$lib" >/dev/null
    else
        "$genlib" "$lib" --seed 1 --mix "$mix" >/dev/null
    fi
    for keywords in qUOKKA video "$news" "video $news" music777; do
        label=${keywords//$news/xinwen}
        line=$("$root/bench/pair.sh" "$rounds" "$before $lib $keywords" "$after $lib $keywords")
        echo "$mix,before->after,$label,$line"
        line=$("$root/bench/pair.sh" "$rounds" "$after --width 32 $lib $keywords" "$after --width 16 $lib $keywords")
        echo "$mix,width32->width16,$label,$line"
    done
    for search in "$before" "$after"; do
        which=after
        [[ $search == "$before" ]] && which=before
        line=$(SAME_OUTPUT=0 "$root/bench/pair.sh" "$rounds" "$search $lib qzxjvbwk" "$search $lib music777")
        echo "$mix,absent->prefix ($which),qzxjvbwk/music777,$line"
    done
done
