#!/usr/bin/env bash
# A launcher beside a window module of another build refuses it: one line
# on standard error, status 1, and no socket left behind for later starts.
#
#   module_version_test.sh LAUNCHER MODULE...
set -euo pipefail
launcher=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for module in "$@"; do
    folder=$work/$(basename "$module" .so)
    mkdir -p "$folder/run"
    chmod 700 "$folder/run"
    cp "$launcher" "$folder/vantorel"
    cp "$module" "$folder/libvantorel-window.so"
    status=0
    message=$(XDG_RUNTIME_DIR=$folder/run timeout 20 "$folder/vantorel" 2>&1) || status=$?
    sockets=$(find "$folder/run" -type s)
    if [[ $status != 1 || $message != *"of another version than this launcher"* ||
        $(wc -l <<<"$message") != 1 || -n $sockets ]]; then
        echo "FAIL $(basename "$module"): status $status, sockets left: '${sockets}'" >&2
        echo "$message" >&2
        failures=$((failures + 1))
    else
        echo "ok $(basename "$module"): $message"
    fi
done
exit $((failures > 0))
