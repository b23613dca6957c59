#!/usr/bin/env bash
# The benchmarks' one entry point:
#
#   bench/run.sh SUITE [OPTION...] [ARG...]
#   bench/run.sh --help             this text
#   bench/run.sh SUITE --help       the suite's own text
#
# Suites (what each answers, and how long it takes: bench/README.md); the
# search cases and the counts they must select are in bench/cases.txt:
#   search                      one search as a whole process, against GNU grep
#   window                      Enter to the rows drawn in the window, against grep
#   micro [FILTER]              the in-process Google Benchmark cases
#   ab BUILD_A BUILD_B [LIBRARY...]   build A against build B, search and Enter to rows
#   startup                     cold start and second start under X11
#   startup-memory              resident memory after start-up
#   import                      vantorel --import of 100000 bookmarks, against Python
#
# Options (each sets the setting of the same name in capitals, which may be
# set in the environment instead; see bench/lib.sh):
#   --build DIR     the build folder (default: build-bench/, configured and
#                   built for what the suite needs)
#   --runs N        timed runs of each case (each suite's default: README)
#   --warmup N      untimed runs before them
#   --seed N, --mix MIX   the generated library (default 1, mixed): a
#                   library of bench/cases.txt
#   --records FILE  where the records go (default bench/records/SUITE.csv)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; }

suite=${1-}
case $suite in
"" | -h | --help)
    usage
    [[ -n $suite ]] || exit 2
    exit 0
    ;;
search) script=compare.sh ;;
window) script=window_compare.sh ;;
micro) script=micro.sh ;;
ab) script=ab.sh ;;
startup) script=startup_compare.sh ;;
startup-memory) script=startup_rss.sh ;;
import) script=import_compare.sh ;;
*)
    echo "run.sh: no suite '$suite' (bench/run.sh --help lists them)" >&2
    exit 2
    ;;
esac
shift

args=()
while (($#)); do
    case $1 in
    --build) export BUILD=${2:?--build needs a folder} ;;
    --runs) export RUNS=${2:?--runs needs a number} ;;
    --warmup) export WARMUP=${2:?--warmup needs a number} ;;
    --seed) export SEED=${2:?--seed needs a number} ;;
    --mix) export MIX=${2:?--mix needs a mix} ;;
    --records) export RECORDS=${2:?--records needs a file} ;;
    -h | --help) exec "$here/$script" --help ;;
    --) shift && args+=("$@") && break ;;
    *) args+=("$1") && shift && continue ;;
    esac
    shift 2
done
exec "$here/$script" "${args[@]}"
