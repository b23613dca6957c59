#!/usr/bin/env bash
# Suite "startup-memory": resident memory after start-up, against a bare Qt window.
#
#   bench/run.sh startup-memory
#
# Vantorel with its sample data and a bare Qt window (vantorel-barewindow),
# both on the offscreen platform, RUNS starts of each in turn (default 3),
# each read two seconds after it started: all of it (VmRSS) and the part
# that is the process's own (RssAnon: no shared libraries or font files).
# Medians, printed as a Markdown table and recorded.
source "$(dirname "$0")/lib.sh"
bench_args 0 0 "$@"
runs=${RUNS:-3}
bench_start startup-memory vantorel vantorel-barewindow
export QT_QPA_PLATFORM=offscreen
# Vantorel runs from a folder of its own, with the sample data and its own
# runtime folder, so that no program already running takes the start over.
mkdir -m 700 "$work/runtime" "$work/app"
cp "$build/app/vantorel" "$build/app/libvantorel-window.so" "$bench_root"/data/*.txt "$work/app/"
export XDG_RUNTIME_DIR=$work/runtime

rss_after_start() { # NAME COMMAND...: appends "rss anon" to $work/NAME
    "${@:2}" >/dev/null 2>&1 &
    sleep 2
    awk '/^(VmRSS|RssAnon):/ { printf "%s ", $2 } END { print "" }' "/proc/$!/status" >>"$work/$1"
    kill "$!" && wait "$!" 2>/dev/null || true
}
for ((i = 0; i < runs; ++i)); do
    rss_after_start vantorel "$work/app/vantorel"
    rss_after_start bare-window "$build/bench/vantorel-barewindow"
done
bench_note="offscreen, two seconds after start; $runs starts each; $(nproc) processors"
echo "| process ($runs starts, medians) | RSS after start-up, KiB | of it the process's own (RssAnon), KiB |"
echo "|---|---:|---:|"
for name in vantorel bare-window; do
    rss=$(cut -d' ' -f1 "$work/$name" | bench_median) anon=$(cut -d' ' -f2 "$work/$name" | bench_median)
    echo "| $name | $rss | $anon |"
    bench_record "$name" rss "$rss" KiB
    bench_record "$name" rss_anon "$anon" KiB
done
