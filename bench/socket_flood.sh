#!/usr/bin/env bash
# Suite "socket": the running program's open descriptors and memory under a
# flood of connections to its single-instance socket: before, during and
# after RUNS (default 3) rounds of COUNT (default 1500) connections held for
# SECONDS_HELD (default 25) seconds, the program started under a soft limit
# of 1024 open files; after each round a second start must still hand over.
# Runs on the offscreen platform; prints a Markdown table and records it.
#
#   bench/socket_flood.sh       (or: bench/run.sh socket)
#
# BUILD, RECORDS: see bench/lib.sh.
set -euo pipefail

source "$(dirname "$0")/lib.sh"
bench_options "$@"
[[ $# == 0 ]] || { bench_help >&2 && exit 2; }
root=$bench_root
rounds=${RUNS:-3} count=${COUNT:-1500} seconds=${SECONDS_HELD:-25}
bench_build vantorel
bench_tools "$build/app/vantorel"
fail() { bench_fail "$@"; }

work=$(mktemp -d)
pid=
finish() {
    [[ -z $pid ]] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
mkdir -m 700 "$work/runtime" "$work/app"
cp "$build/app/vantorel" "$root"/data/*.txt "$work/app/"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen

(ulimit -Sn 1024 && exec "$work/app/vantorel") >"$work/program.log" 2>&1 &
pid=$!
for ((i = 0; i < 100; ++i)); do
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'vantorel-*' | head -n 1)
    [[ -n $socket ]] && break
    sleep 0.1
done
[[ -n $socket ]] || fail "the program does not listen"
sleep 1

bench_records_open socket
note="$count connections held ${seconds} s a round, $rounds rounds, soft limit 1024 open files; $(nproc) processors"
sample() { # MOMENT [CASE]: a row of the table, and records under CASE
    local fds rss anon
    fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
    read -r rss anon < <(awk '/^(VmRSS|RssAnon):/ { printf "%s ", $2 } END { print "" }' "/proc/$pid/status")
    echo "| $1 | $fds | $rss | $anon |"
    local case=${2:-$1}
    bench_record "$case" open_descriptors "$fds" count "$note"
    bench_record "$case" rss "$rss" KiB "$note"
    bench_record "$case" rss_anon "$anon" KiB "$note"
}
echo "| moment | open descriptors | RSS, KiB | RssAnon, KiB |"
echo "|---|---:|---:|---:|"
sample "before"
for ((round = 1; round <= rounds; ++round)); do
    /usr/bin/python3 "$root/tests/x11/socketpeer.py" flood "$socket" "$count" "$seconds" >"$work/flood.out" &
    flood=$!
    sleep $((seconds / 2))
    sample "round $round, during ($count connections tried)" "round $round, during"
    wait "$flood" || fail "the flood failed"
    sleep 4 # longer than a served connection may wait
    sample "round $round, after ($(cat "$work/flood.out") had connected)" "round $round, after"
    status=0
    timeout 10 "$work/app/vantorel" || status=$?
    [[ $status == 0 ]] || fail "after round $round a second start ended with status $status"
    kill -0 "$pid" || fail "the program ended"
done
echo
echo "After every round a second start handed over (status 0)."
echo "Recorded in $bench_records."
