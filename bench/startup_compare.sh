#!/usr/bin/env bash
# Suite "startup": cold start and second start under X11, against a bare Qt window.
#
#   bench/run.sh startup
#
# Under Xvfb with openbox, RUNS rotating rounds (default 21), each timing
# four cases once: a bare maximized Qt window's start to its window mapped
# (vantorel-barewindow); the same window with one line of text (the floor
# for a window that shows text: fonts); Vantorel's cold start with the
# sample data to its window mapped; and a second start while the window is
# open behind another one, to the running window active again
# (vantorel-maptime). Prints the medians and quartiles, and each round's
# ratios to the bare window, as Markdown tables, and records them.
source "$(dirname "$0")/lib.sh"
bench_args 0 0 "$@"
rounds=${RUNS:-21}
bench_start startup vantorel vantorel-barewindow vantorel-maptime
maptime=$build/bench/vantorel-maptime bare=$build/bench/vantorel-barewindow
source "$bench_root/tests/x11/xsession.sh"
xs_start || bench_fail "no X session"
trap 'status=$?; xs_stop; bench_end $status' EXIT
# Two program folders with the sample data: one keeps a program running for
# the second starts, the other is started cold each round.
for folder in running cold; do
    mkdir -p "$work/$folder"
    cp "$build/app/vantorel" "$build/app/libvantorel-window.so" "$bench_root"/data/*.txt "$work/$folder/"
done

active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
xs_launch "$work/running/vantorel"
window=$(xs_wait_window '^Vantorel2013预览版$' 20) || bench_fail "the running program shows no window"
xmessage -name cover -geometry 600x400+100+100 cover >/dev/null 2>&1 &
cover_pid=$!
cover=$(xs_wait_window '^cover$' 10) || bench_fail "no covering window"
sleep 1

times=$work/times
mkdir "$times"
time_bare() { "$maptime" --map "$bare" >>"$times/bare"; }
time_text() { "$maptime" --map "$bare" --text >>"$times/text"; }
time_cold() { "$maptime" --map "$work/cold/vantorel" >>"$times/cold"; }
time_summon() {
    _xs_x xdotool windowactivate --sync "$cover" >/dev/null 2>&1 || true
    xs_wait_until 5 eval '[[ $(active_window) == "$cover" ]]' || bench_fail "the cover is not active"
    local figures
    figures=$("$maptime" --active "$window" "$work/running/vantorel")
    [[ ${figures##* } == 0 ]] || bench_fail "a second start ended with status ${figures##* }"
    echo "$figures" >>"$times/summon"
}
order=(time_bare time_text time_cold time_summon)
for ((round = 0; round < rounds; ++round)); do
    for ((i = 0; i < ${#order[@]}; ++i)); do
        xs_settle 5 || true
        sleep 0.3
        "${order[(round + i) % ${#order[@]}]}"
    done
done
kill "$cover_pid" 2>/dev/null || true
if awk '$1 < 0 { bad = 1 } END { exit !bad }' "$times"/*; then
    bench_fail "a window was not seen within 10 s"
fi

bench_note="Xvfb and openbox, sample data; $rounds rounds; $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg)"
# times CASE FILE COLUMN FIGURE: the median (quartiles) of a column of
# times, a figure not seen (-1) left out; recorded as FIGURE of CASE.
times() {
    awk -v c="$3" '$c >= 0 { print $c }' "$times/$2" | bench_stats 1
    bench_record "$1" "$4" "$(awk -v c="$3" '$c >= 0 { print $c }' "$times/$2" | bench_median)" ms
}
# ratios CASE BASE FILE FIGURE: each round's time in FILE over BASE's map
# time of the same round, rounds where either was not seen left out.
ratios() {
    paste "$times/$2" "$times/$3" | awk '$1 > 0 && $2 > 0 { print $2 / $1 }' >"$work/ratio"
    bench_stats 2 <"$work/ratio"
    bench_record "$1" "$4" "$(bench_median <"$work/ratio" | awk '{ printf "%.2f", $1 }')" ratio
}
echo "| $rounds rounds, ms from start: median (quartiles) | |"
echo "|---|---:|"
echo "| bare Qt window, mapped | $(times bare-window bare 1 mapped) |"
echo "| bare Qt window with one line of Chinese text, mapped | $(times bare-window-text text 1 mapped) |"
echo "| Vantorel, cold start, sample data, mapped | $(times cold-start cold 1 mapped) |"
echo "| second start: running window active again | $(times second-start summon 1 window_active) |"
echo "| second start: its process ended | $(times second-start summon 2 process_ended) |"
echo
echo "| ratio to the bare window mapped, per round: median (quartiles) | |"
echo "|---|---:|"
echo "| bare window with one line of text, mapped (the floor for any window with text) | $(ratios bare-window-text bare text mapped_over_bare) |"
echo "| cold start, mapped | $(ratios cold-start bare cold mapped_over_bare) |"
echo "| second start, running window active again | $(ratios second-start bare summon active_over_bare_mapped) |"
echo "| cold start, mapped, against the window with one line of text | $(ratios cold-start text cold mapped_over_text) |"
