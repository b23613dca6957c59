#!/usr/bin/env bash
# Installs what is missing, builds Vantorel and runs every test: once in a
# plain build and once built with AddressSanitizer and UndefinedBehaviorSanitizer;
# then the core's tests built for Windows, under Wine, the Windows zip, and
# the Windows program in a real window under Wine; then runs each
# libFuzzer target of fuzz/ for a short while (clang build).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --test

echo "== Formatting =="
scripts/format.sh --check

jobs=$(nproc)
run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DVANTOREL_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

export QT_QPA_PLATFORM=offscreen
echo "== Tests =="
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTOREL_SANITIZE=ON

echo "== Core tests on Windows, under Wine, and the Windows zip =="
# The core, its tests and vantorel.exe cross-built with MinGW-w64, and the
# zip users unpack; ctest runs each core test program under Wine with a
# bound on its memory and time, in a Wine prefix made afresh in
# build-windows/ (cmake/wine-tests.cmake), and checks the zip.
cmake -S . -B build-windows -G Ninja -DVANTOREL_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-windows -j "$jobs"
ctest --test-dir build-windows --output-on-failure -LE windows-desktop

echo "== The Windows program in a real window, under Wine =="
# vantorel.exe in Xvfb with openbox and trayer (tests/windows/), one test at
# a time, in the Wine prefix that the stage before made (-FS: not again).
started=$SECONDS
ctest --test-dir build-windows --output-on-failure -L windows-desktop -FS wine
echo "(the Windows program's window tests took $((SECONDS - started)) s)"

echo "== Fuzz tests: each libFuzzer target for 30 seconds, one at a time =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVANTOREL_WERROR=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_FUZZ=ON -DVANTOREL_FUZZ_SECONDS=30 >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers
ctest --test-dir build-fuzz --output-on-failure -L fuzz
