#!/usr/bin/env bash
# Installs what building and running need (scripts/setup.sh --run), builds
# the program alone (no tests, no benchmarks) in build/ and starts it: on the
# display, or without one in a virtual X session that scripts/show.sh starts
# (it saves a screenshot of the window and keeps the program running until
# Ctrl-C). Options go to show.sh, e.g. --shot-only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DVANTOREL_BENCH=OFF >/dev/null
cmake --build build --target vantorel
exec scripts/show.sh "$@" build/app
