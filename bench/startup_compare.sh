#!/usr/bin/env bash
# Suite "startup": start-up as a user sees it under X11 (Xvfb with openbox),
# in rotating rounds, printed as Markdown tables and recorded. Each round
# times four cases once: a bare maximized Qt window's start to its window
# mapped (vantorel-barewindow); the same window with one line of text (the
# floor for a window that shows text: fonts); Vantorel's cold start with the
# sample data to its window mapped; and a second start while the window is
# open behind another one, to the running window active again. Prints the
# medians and quartiles, with each round's ratios to the bare window.
#
#   bench/startup_compare.sh                 (or: bench/run.sh startup)
#   AGAINST=OTHER_BUILD_DIR bench/startup_compare.sh
#
# RUNS rounds (default 21). With AGAINST, each round also times a cold start
# of that build's program (a fifth case), and the cold starts are compared
# round by round (an A/B of two versions). BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }
root=$bench_root
rounds=${RUNS:-21}
bench_build vantorel vantorel-barewindow vantorel-maptime
maptime=$build/bench/vantorel-maptime
bare=$build/bench/vantorel-barewindow
bench_tools "$maptime" "$bare" "$build/app/vantorel"
fail() { bench_fail "$@"; }

source "$root/tests/x11/xsession.sh"
work=$(mktemp -d)
finish() {
    xs_stop
    rm -rf "$work"
}
xs_start || fail "no X session"
trap finish EXIT
# Two program folders with the sample data: one keeps a program running for
# the second starts, the other is started cold each round.
for folder in running cold; do
    mkdir -p "$work/$folder"
    cp "$build/app/vantorel" "$build/app/libvantorel-window.so" "$root"/data/*.txt "$work/$folder/"
done
if [[ -n ${AGAINST:-} ]]; then
    [[ -x $AGAINST/app/vantorel ]] || fail "$AGAINST/app/vantorel is missing"
    mkdir -p "$work/against"
    cp "$AGAINST/app/vantorel" "$AGAINST/app/libvantorel-window.so" "$root"/data/*.txt "$work/against/"
fi

main_title='^Vantorel2013预览版$'
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
xs_launch "$work/running/vantorel"
window=$(xs_wait_window "$main_title" 20) || fail "the running program shows no window"
xmessage -name cover -geometry 600x400+100+100 cover >/dev/null 2>&1 &
cover_pid=$!
cover=$(xs_wait_window '^cover$' 10) || fail "no covering window"
sleep 1

times=$work/times
mkdir "$times"
time_bare() { "$maptime" --map "$bare" >>"$times/bare"; }
time_text() { "$maptime" --map "$bare" --text >>"$times/text"; }
time_cold() { "$maptime" --map "$work/cold/vantorel" >>"$times/cold"; }
time_against() { "$maptime" --map "$work/against/vantorel" >>"$times/against"; }
time_summon() {
    _xs_x xdotool windowactivate --sync "$cover" >/dev/null 2>&1 || true
    xs_wait_until 5 eval '[[ $(active_window) == "$cover" ]]' || fail "the cover is not active"
    local figures
    figures=$("$maptime" --active "$window" "$work/running/vantorel")
    [[ ${figures##* } == 0 ]] || fail "a second start ended with status ${figures##* }"
    echo "$figures" >>"$times/summon"
}
order=(time_bare time_text time_cold time_summon)
[[ -z ${AGAINST:-} ]] || order+=(time_against)
for ((round = 0; round < rounds; ++round)); do
    for ((i = 0; i < ${#order[@]}; ++i)); do
        xs_settle 5 || true
        sleep 0.3
        "${order[(round + i) % ${#order[@]}]}"
    done
done
kill "$cover_pid" 2>/dev/null || true

# Median and quartiles of column COLUMN of FILE, with DIGITS decimals
# (default 1); a figure not seen (-1) is left out.
stats() {
    local values
    values=$(awk -v c="$2" '$c >= 0 { print $c }' "$1")
    printf "%.${3:-1}f (%.${3:-1}f-%.${3:-1}f)" "$(bench_median <<<"$values")" \
        "$(bench_quartile 0.25 <<<"$values")" "$(bench_quartile 0.75 <<<"$values")"
}
if awk '$1 < 0 { bad = 1 } END { exit !bad }' "$times/bare" "$times/text" "$times/cold" "$times/summon"; then
    fail "a window was not seen within 10 s"
fi
echo "| $rounds rounds, ms from start: median (quartiles) | mapped | active |"
echo "|---|---:|---:|"
echo "| bare Qt window | $(stats "$times/bare" 1) | $(stats "$times/bare" 2) |"
echo "| bare Qt window with one line of Chinese text | $(stats "$times/text" 1) | $(stats "$times/text" 2) |"
echo "| Vantorel, cold start, sample data | $(stats "$times/cold" 1) | $(stats "$times/cold" 2) |"
echo "| second start: running window active again | - | $(stats "$times/summon" 1) |"
echo "| second start: its process ended | - | $(stats "$times/summon" 2) |"
# ratios BASE FILE COLUMN: each round's figure in COLUMN of FILE over BASE's
# map time of the same round (rounds where either was not seen left out),
# as the median and quartiles.
ratios() {
    paste "$1" "$2" | awk -v c="$3" '$1 > 0 && $(2 + c) > 0 { print $(2 + c) / $1 }' >"$times/ratio"
    stats "$times/ratio" 1 2
}
echo
echo "| ratio to the bare window mapped, per round: median (quartiles) | |"
echo "|---|---:|"
echo "| bare window with one line of text, mapped (the floor for any window with text) | $(ratios "$times/bare" "$times/text" 1) |"
echo "| cold start, mapped | $(ratios "$times/bare" "$times/cold" 1) |"
echo "| second start, running window active again | $(ratios "$times/bare" "$times/summon" 1) |"
echo "| cold start, mapped, against the window with one line of text | $(ratios "$times/text" "$times/cold" 1) |"
if [[ -n ${AGAINST:-} ]]; then
    echo
    echo "| cold start to mapped, this build / $AGAINST, per round: median (quartiles) | $(ratios "$times/against" "$times/cold" 1) |"
    echo "|---|---:|"
    echo "| $AGAINST cold start, mapped, ms | $(stats "$times/against" 1) |"
fi

# The records: medians of the times, and of the per-round ratios.
bench_records_open startup
note="Xvfb and openbox, sample data; $rounds rounds; $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg)"
median_of() { awk -v c="$2" '$c >= 0 { print $c }' "$1" | bench_median; } # FILE COLUMN
ratio_median() { # BASE FILE COLUMN
    paste "$1" "$2" | awk -v c="$3" '$1 > 0 && $(2 + c) > 0 { print $(2 + c) / $1 }' | bench_median |
        awk '{ printf "%.2f", $1 }'
}
bench_record bare-window mapped "$(median_of "$times/bare" 1)" ms "$note"
bench_record bare-window-text mapped "$(median_of "$times/text" 1)" ms "$note"
bench_record cold-start mapped "$(median_of "$times/cold" 1)" ms "$note"
bench_record second-start window_active "$(median_of "$times/summon" 1)" ms "$note"
bench_record second-start process_ended "$(median_of "$times/summon" 2)" ms "$note"
bench_record bare-window-text mapped_over_bare "$(ratio_median "$times/bare" "$times/text" 1)" ratio "$note"
bench_record cold-start mapped_over_bare "$(ratio_median "$times/bare" "$times/cold" 1)" ratio "$note"
bench_record second-start active_over_bare_mapped "$(ratio_median "$times/bare" "$times/summon" 1)" ratio "$note"
bench_record cold-start mapped_over_text "$(ratio_median "$times/text" "$times/cold" 1)" ratio "$note"
if [[ -n ${AGAINST:-} ]]; then
    bench_record cold-start mapped_over_against "$(ratio_median "$times/against" "$times/cold" 1)" ratio \
        "$note; against $AGAINST"
fi
echo
echo "Recorded in $bench_records."
