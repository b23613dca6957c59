#!/usr/bin/env bash
# Formats every C++ source of the project (tracked, or new and not ignored;
# third-party code in third_party/ as it came) with clang-format and the project's .clang-format; with --check, changes
# nothing and fails when a file is not formatted (the test command runs it so).
#
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' sources < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' ':!:third_party/')
if [[ ${1:-} == --check ]]; then
    if ! clang-format --dry-run --Werror "${sources[@]}"; then
        echo "format.sh: the files above are not formatted; run scripts/format.sh" >&2
        exit 1
    fi
    echo "format.sh: ${#sources[@]} sources formatted"
else
    clang-format -i "${sources[@]}"
fi
