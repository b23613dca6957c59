#!/usr/bin/env bash
# Suite "startup-memory": resident memory after start-up, Vantorel with its
# sample data next to a bare Qt window (vantorel-barewindow), both on the
# offscreen platform, each read two seconds after it started: all of it
# (VmRSS), and the part that is the process's own (RssAnon: no shared
# libraries or font files). Printed as a Markdown table and recorded.
#
#   bench/startup_rss.sh        (or: bench/run.sh startup-memory)
#
# RUNS starts of each (default 3, taking turns); the figures are medians.
# BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }
runs=${RUNS:-3}
bench_build vantorel vantorel-barewindow
bench_tools "$build/app/vantorel" "$build/bench/vantorel-barewindow"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Vantorel runs from a folder of its own, with the sample data and its own
# runtime folder, so that no program already running takes the start over.
mkdir -m 700 "$work/runtime" "$work/app"
cp "$build/app/vantorel" "$build/app/libvantorel-window.so" "$bench_root"/data/*.txt "$work/app/"
export XDG_RUNTIME_DIR=$work/runtime

rss_after_start() { # NAME COMMAND...: appends "rss anon" to $work/NAME
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 2
    awk '/^(VmRSS|RssAnon):/ { printf "%s ", $2 } END { print "" }' "/proc/$pid/status" >>"$work/$name"
    kill "$pid" && wait "$pid" 2>/dev/null || true
}
for ((i = 0; i < runs; ++i)); do
    rss_after_start ours "$work/app/vantorel"
    rss_after_start bare "$build/bench/vantorel-barewindow"
done
median_of() { cut -d' ' -f"$2" "$work/$1" | bench_median; } # NAME COLUMN
ours=$(median_of ours 1) ours_anon=$(median_of ours 2)
bare=$(median_of bare 1) bare_anon=$(median_of bare 2)
echo "| process ($runs starts, medians) | RSS after start-up, KiB | of it the process's own (RssAnon), KiB |"
echo "|---|---:|---:|"
echo "| Vantorel with the sample data | $ours | $ours_anon |"
echo "| bare Qt window | $bare | $bare_anon |"
echo "| difference | $((ours - bare)) | $((ours_anon - bare_anon)) |"

bench_records_open startup-memory
note="offscreen, two seconds after start; $runs starts each; $(nproc) processors"
bench_record vantorel rss "$ours" KiB "$note"
bench_record vantorel rss_anon "$ours_anon" KiB "$note"
bench_record bare-window rss "$bare" KiB "$note"
bench_record bare-window rss_anon "$bare_anon" KiB "$note"
echo
echo "Recorded in $bench_records."
