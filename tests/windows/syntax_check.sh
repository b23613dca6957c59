#!/usr/bin/env bash
# Compiles the window code that every backend shares (mainwindow/, the
# interface headers at platform/'s top level and the backends' side in
# platform/backend/) for Windows with MinGW, syntax only: the names that
# speak Windows's language (WM_SYSCOMMAND, NIM_ADD, VK_DOWN, ...) must
# compile beside <windows.h>, whose macros they are there.
# The Windows build compiles the sources as the program includes them
# (platform/winapi.h brings in the lean <windows.h>); this checks what that
# build does not: each source after the whole <windows.h> with its min and
# max macros, as code that includes it first would see it, and each header
# on its own, both ways.
#
#   tests/windows/syntax_check.sh [compiler]     (default x86_64-w64-mingw32-g++-posix)
set -euo pipefail
cd "$(dirname "$0")/../.."

compiler=${1:-x86_64-w64-mingw32-g++-posix}
if ! command -v "$compiler" >/dev/null; then
    echo "syntax_check.sh: $compiler not found" >&2
    exit 2
fi
flags=(-std=c++20 -fsyntax-only -I. -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast
       -Wconversion -Wsign-conversion -Werror)

failed=0
check() { # description, then the compiler's arguments
    local what=$1
    shift
    if ! "$compiler" "${flags[@]}" "$@"; then
        echo "syntax_check.sh: FAILED: $what" >&2
        failed=1
    fi
}

mapfile -t sources < <(ls mainwindow/*.cpp platform/*.cpp)
mapfile -t headers < <(ls platform/*.h platform/backend/*.h mainwindow/*.h)
for source in "${sources[@]}"; do
    check "$source after <windows.h>" -include windows.h "$source"
done
for header in "${headers[@]}"; do
    check "$header" -x c++ -include "$header" /dev/null
    check "$header after <windows.h>" -x c++ -include windows.h -include "$header" /dev/null
done
if ((failed)); then
    exit 1
fi
echo "syntax_check.sh: ${#sources[@]} sources and ${#headers[@]} headers compile for Windows"
