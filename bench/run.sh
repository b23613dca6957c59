#!/usr/bin/env bash
# The benchmarks' one entry point (bench/README.md):
#
#   bench/run.sh SUITE [OPTION...] [ARG...]
#   bench/run.sh SUITE --help       what the suite does, its arguments
#
# The options --build, --runs, --warmup, --seed, --mix and --records, each
# with a value, set the settings of the same names (bench/lib.sh):
source "$(dirname "$0")/lib.sh"
here=$bench_root/bench
suite=${1-}
script=$(grep -l -F "# Suite \"$suite\":" "$here"/*.sh 2>/dev/null | head -n 1) || true
if [[ -z $suite || -z $script ]]; then
    [[ $suite == -h || $suite == --help ]] || exec >&2
    bench_help "$0"
    bench_help "$here/lib.sh" | sed -n '/^Settings/,/^$/p'
    echo "Suites (the scripts of bench/ whose header names them):"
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
