#!/usr/bin/env bash
# Resident memory after start-up: Vantorel with its sample data next to a
# bare Qt window, both on the offscreen platform, each read two seconds after
# it started: all of it (VmRSS), and the part that is the process's own
# (RssAnon: no shared libraries or font files).
#   bench/startup_rss.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: startup_rss.sh BUILD_DIR}" && pwd)
export QT_QPA_PLATFORM=offscreen

rss_after_start() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 2
    awk '/^(VmRSS|RssAnon):/ { printf "%s ", $2 } END { print "" }' "/proc/$pid/status"
    kill "$pid" && wait "$pid" 2>/dev/null || true
}

read -r ours ours_anon < <(rss_after_start "$build/app/vantorel")
read -r bare bare_anon < <(rss_after_start "$build/bench/vantorel-barewindow")
echo "| process | RSS after start-up, KiB | of it the process's own (RssAnon), KiB |"
echo "|---|---:|---:|"
echo "| Vantorel with the sample data | $ours | $ours_anon |"
echo "| bare Qt window | $bare | $bare_anon |"
echo "| difference | $((ours - bare)) | $((ours_anon - bare_anon)) |"
