#!/usr/bin/env bash
# Installs what is missing, builds Vantorel and starts it: on the display, or
# without one in a virtual X session that scripts/show.sh starts (it saves a
# screenshot of the window). Options go to show.sh, e.g. --shot-only.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build
exec scripts/show.sh "$@" build/app
