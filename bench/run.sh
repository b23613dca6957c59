#!/usr/bin/env bash
# The benchmarks' one entry point (bench/README.md):
#
#   bench/run.sh SUITE [OPTION...] [ARG...]
#   bench/run.sh SUITE --help       what the suite does, its arguments
#
# Options (each sets the setting of the same name in capitals, which may be
# set in the environment instead; see bench/lib.sh):
#   --build DIR     the build folder (default: build-bench/, configured and
#                   built for what the suite needs)
#   --runs N        timed runs of each case; --warmup N untimed ones first
#   --seed N, --mix MIX   the generated library (default 1, mixed): a
#                   library of bench/cases.txt
#   --records FILE  where the records go (default bench/records/SUITE.csv)
#
# Suites (the scripts of bench/ whose header names them):
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
suite=${1-}
script=$(grep -l -F "# Suite \"$suite\":" "$here"/*.sh 2>/dev/null | head -n 1) || true
if [[ -z $suite || -z $script ]]; then
    [[ $suite == -h || $suite == --help ]] || exec >&2
    awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"
    sed -n 's/^# Suite \("[^"]*"\): /  \1  /p' "$here"/*.sh
    [[ $suite == -h || $suite == --help ]] && exit 0 || exit 2
fi
shift
args=()
while (($#)); do
    case $1 in
    --build | --runs | --warmup | --seed | --mix | --records)
        option=${1#--}
        export "${option^^}=${2:?$1 needs a value}"
        shift
        ;;
    --) shift && args+=("$@") && break ;;
    *) args+=("$1") ;;
    esac
    shift
done
exec "$script" "${args[@]}"
