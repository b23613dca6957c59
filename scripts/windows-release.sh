#!/usr/bin/env bash
# Builds the Windows release: vantorel.exe cross-built in Release with
# MinGW-w64 (the C++ run time linked in, so it needs no DLL that Windows does
# not have), packed with the sample data files into
# build-windows-release/vantorel-windows-x86_64.zip, whose contents are then
# checked (tests/windows/release_zip_test.sh). Installs what it needs first
# (scripts/setup.sh --windows).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --windows
build=build-windows-release
# Without the tests: they need Wine and GoogleTest's sources, the zip does not.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build "$build" --target vantorel_zip
zip=$build/vantorel-windows-x86_64.zip
tests/windows/release_zip_test.sh "$zip" x86_64-w64-mingw32-objdump data resources/vantorel.ico
echo "$zip: $(stat -c %s "$zip") bytes"
