#!/usr/bin/env bash
# A launcher beside a window module it cannot use refuses it: one line on
# standard error and status 1 (never a signal), on a private session bus of
# the test's own. The loader's own search (the current folder,
# LD_LIBRARY_PATH) never supplies the module.
#
#   module_version_test.sh LAUNCHER MODULE LATER_VERSION_MODULE UNVERSIONED_MODULE
set -euo pipefail
launcher=$1 module=$2 later=$3 unversioned=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME MODULE_FILE EXPECTED: runs a copy of the launcher with
# MODULE_FILE beside it, from a current folder and LD_LIBRARY_PATH that hold
# the unversioned module.
check() {
    local name=$1 file=$2 expected=$3
    local folder=$work/$name
    mkdir -p "$folder/elsewhere"
    cp "$launcher" "$folder/vantorel"
    cp "$file" "$folder/libvantorel-window.so"
    cp "$unversioned" "$folder/elsewhere/libvantorel-window.so"
    local status=0 message
    # The launcher's standard error alone, without the bus daemon's.
    (cd "$folder/elsewhere" && LD_LIBRARY_PATH=$folder/elsewhere timeout 20 \
        dbus-run-session -- bash -c 'exec "$1" 2>"$2"' - "$folder/vantorel" "$folder/said") \
        2>/dev/null || status=$?
    message=$(<"$folder/said")
    if [[ $status != 1 || $message != *"$folder/libvantorel-window.so"*"$expected"* ||
        $(wc -l <<<"$message") != 1 ]]; then
        echo "FAIL $name: status $status" >&2
        echo "$message" >&2
        failures=$((failures + 1))
    else
        echo "ok $name: $message"
    fi
}

check later-version "$later" "is of another version than this launcher"
check unversioned "$unversioned" "is of another version than this launcher"
head -c 4096 "$module" >"$work/cut-4k.so"
head -c 65536 "$module" >"$work/cut-64k.so"
head -c $(($(stat -c %s "$module") / 2)) "$module" >"$work/cut-half.so"
for cut in cut-4k cut-64k cut-half; do
    check "$cut" "$work/$cut.so" ": it is cut short"
done
exit $((failures > 0))
