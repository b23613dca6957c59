# shellcheck shell=bash disable=SC2034
# Sourced by every suite of bench/: the settings, the build, the cases of
# bench/cases.txt and their libraries, timing in turns, medians, records.
#
# Settings (environment; bench/run.sh sets them from its options):
#   BUILD    build folder holding bench/ and app/; without it a Release tree
#            is configured in build-bench/ and the programs a suite needs
#            are built there (JOBS parallel jobs, default 2)
#   RUNS     timed runs (rounds, repetitions) of each case; WARMUP untimed
#            ones before them; each suite says its defaults
#   SEED, MIX  the generated library (default 1, mixed: a library of
#            bench/cases.txt); the suites run its cases
#   RECORDS  the CSV file the records are appended to (default
#            bench/records/SUITE.csv; /dev/null keeps none)
#
# Every suite appends its figures in one layout:
#   commit,date,machine,suite,case,figure,value,unit,note
# commit: the source tree of the build measured (short hash, "+" when it had
# changes, "A->B" for two builds); date: UTC; machine: the processor's model
# (lscpu); case: library/case of bench/cases.txt, or what else was measured;
# figure: which number of it; unit: ms, us, KiB, ratio, count; note: settings.
set -euo pipefail
bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# bench_help SCRIPT: the script's header comment, less its first line.
bench_help() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$1"; }

# bench_args MIN MAX "$@": answers --help with the calling script's header;
# fails on any other option, or fewer than MIN or more than MAX arguments.
bench_args() {
    local min=$1 max=$2
    shift 2
    [[ ${1-} != -h && ${1-} != --help ]] || { bench_help "$0" && exit 0; }
    [[ ${1-} != -* && $# -ge $min && $# -le $max ]] || { bench_help "$0" >&2 && exit 2; }
}

# bench_start SUITE TARGET...: sets `build` (BUILD, or build-bench/ with the
# targets built), the scratch folder `work` and the suite's records; at
# exit bench_end runs (a suite with an EXIT trap of its own calls it).
bench_start() {
    bench_suite=$1
    shift
    if [[ -n ${BUILD:-} ]]; then
        build=$(cd "$BUILD" && pwd)
    else
        build=$bench_root/build-bench
        nice -n 5 cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_TESTING=OFF -DVANTOREL_BENCH=ON >/dev/null
        nice -n 5 cmake --build "$build" -j "${JOBS:-2}" --target "$@" >/dev/null
    fi
    work=$(mktemp -d)
    trap 'bench_end $?' EXIT
    bench_records=${RECORDS:-$bench_root/bench/records/$bench_suite.csv}
    bench_commit=$(bench_commit_of "$build")
    bench_date=$(date -u +%Y-%m-%dT%H:%M:%SZ)
    bench_machine=$(LC_ALL=C lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
    bench_machine=${bench_machine:-unknown processor}
    [[ -s $bench_records || $bench_records == /dev/* ]] ||
        echo "commit,date,machine,suite,case,figure,value,unit,note" >"$bench_records"
}

# bench_end STATUS: removes the scratch folder; after a run that ended
# well, says where the records went.
bench_end() {
    rm -rf "$work"
    (($1)) || printf '\nRecorded in %s.\n' "$bench_records" >&2
}

# bench_commit_of BUILD: the commit of the tree BUILD was made from ("+" for
# changes); "unknown" for a tree that is no checkout of its own (an archive).
bench_commit_of() {
    local source
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null)
    source=${source:-$bench_root}
    [[ $(git -C "$source" rev-parse --show-toplevel 2>/dev/null) == "$(cd "$source" && pwd -P)" ]] ||
        { echo unknown && return; }
    echo "$(git -C "$source" rev-parse --short HEAD)$([[ -z $(git -C "$source" status --porcelain \
        --untracked-files=no) ]] || echo +)"
}

# bench_record CASE FIGURE VALUE UNIT [NOTE]: one record; NOTE: $bench_note.
bench_record() {
    local note=${5-${bench_note-}}
    echo "$bench_commit,$bench_date,$bench_machine,$bench_suite,$1,$2,$3,$4,\"${note//\"/\"\"}\"" \
        >>"$bench_records"
}

# bench_library: the library MIX and SEED name, as bench/cases.txt names it.
bench_library() { echo "${MIX:-mixed}$([[ ${SEED:-1} == 1 ]] || echo ":$SEED")"; }

# bench_cases LIBRARY PROGRAM [any]: sets `cases` to the cases on LIBRARY
# that PROGRAM runs, one a line: name, count, keyword, second keyword or
# nothing, separated by tabs, \xHH escapes kept (bench_rounds decodes them).
# Fails when there are none, unless "any" allows none.
bench_cases() {
    local lines
    cases=()
    lines=$(awk -v l="$1" -v p="$2" -v OFS='\t' '!/^#/ && NF >= 5 && $2 == l && index("," $4 ",", "," p ",") {
        print $1, $3, $5, $6 }' "$bench_root/bench/cases.txt")
    [[ -n $lines || ${3-} == any ]] || bench_fail "bench/cases.txt has no $2 case on the library $1"
    [[ -z $lines ]] || mapfile -t cases <<<"$lines"
}

# bench_make_library LIBRARY DIR: writes it; sets `files` (what a search of
# it reads) and `records`.
bench_make_library() {
    mkdir -p "$2"
    records=$("$build/bench/vantorel-genlib" "$2" "$1" | awk '$1 == "records" { print $2 }')
    files=("$2/vtwzk.txt" "$2/vtml.txt" "$2"/links*.txt)
}

# bench_enter_times BUILD LIBRARY DIR: "case ms" for each window case of
# LIBRARY, written in DIR, from one run of BUILD's vantorel-windowbench
# (Enter pressed until the rows are drawn; it checks each case's count).
bench_enter_times() {
    VANTOREL_BENCH_MIX=$2 VANTOREL_BENCH_LIBRARY=$3 "$1/bench/vantorel-windowbench" \
        --benchmark_filter=EnterToList --benchmark_format=csv 2>"$work/bench.err" >"$work/bench.csv" ||
        bench_fail "$1: $(grep -v '^[-0-9A-Z* ]' "$work/bench.err")"
    # Google Benchmark's CSV: "BM_EnterToList/LIBRARY/CASE",iterations,real_time,...
    awk -F, 'NR > 1 { gsub(/"/, "", $1); sub(/.*\//, "", $1); print $1, $3 }' "$work/bench.csv"
}

# Of the numbers on standard input, one a line: "median q1 q3", the median,
# and "median (q1-q3)" with DIGITS decimals.
bench_spread() {
    sort -g | awk '{ v[NR] = $1 } END { median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        print median, v[int(0.25 * (NR - 1)) + 1], v[int(0.75 * (NR - 1)) + 1] }'
}
bench_median() { bench_spread | cut -d' ' -f1; }
bench_stats() {
    local median_q1_q3
    read -r -a median_q1_q3 < <(bench_spread)
    printf "%.${1}f (%.${1}f-%.${1}f)" "${median_q1_q3[@]}"
}

# bench_ms MICROSECONDS: in milliseconds, two decimals.
bench_ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }

# bench_rounds 'COMMAND 0' 'COMMAND 1' ...: whole processes timed in turn.
# Each command line is split at blanks, then each word's \xHH escapes are
# decoded (so a keyword may hold \x20). WARMUP untimed rounds (default 3),
# then RUNS timed ones (default 21); a round runs every command once, each
# round starting one further along, its output read through a pipe
# (vantorel-timeit). Every run must exit with status 0 and print what
# bench_expect[I] asks of command I:
#   count N   its first line is N (a search's count)
#   lines N   the per-file counts it prints (grep -c) add up to N; status 1
#             (no line matched) is allowed
# Sets `figures` to one line a command, medians:
#   wall_us cpu_us rss_kib wall_ratio wall_q1 wall_q3 cpu_ratio cpu_q1 cpu_q3
# where a ratio is of that command over command 0 in one round, so that the
# quartiles show the spread of the rounds, not of the machine's slow moments.
declare -a bench_expect=()
bench_rounds() {
    local n=$# runs=${RUNS:-21} warmup=${WARMUP:-3} dir round turn k word wall cpu rss status
    local -a words command expect
    dir=$(mktemp -d -p "$work")
    for ((round = 0; round < warmup + runs; ++round)); do
        for ((turn = 0; turn < n; ++turn)); do
            k=$(((round + turn) % n + 1))
            read -r -a words <<<"${!k}"
            command=()
            for word in "${words[@]}"; do command+=("$(printf '%b' "$word")"); done
            read -r wall cpu rss status < <("$build/bench/vantorel-timeit" --output "$dir/out" "${command[@]}")
            read -r -a expect <<<"${bench_expect[k - 1]-}"
            case ${expect[0]-} in
            count) [[ $(head -n 1 "$dir/out") == "${expect[1]}" ]] ;;
            lines) [[ $status -le 1 && $(awk -F: '{ n += $NF } END { print n + 0 }' "$dir/out") == \
                "${expect[1]}" ]] && status=0 ;;
            esac || bench_fail "'${!k}' printed other than ${expect[*]}"
            [[ $status == 0 ]] || bench_fail "'${!k}' exited with $status"
            ((round < warmup)) || echo "$wall $cpu $rss" >>"$dir/$k"
        done
    done
    local column median_q1_q3
    figures=()
    for ((k = 1; k <= n; ++k)); do
        for column in 1 2 3; do figures[k - 1]+="$(cut -d' ' -f$column "$dir/$k" | bench_median) "; done
        for column in 1 2; do
            read -r -a median_q1_q3 < <(paste -d' ' "$dir/1" "$dir/$k" |
                awk -v c=$column '{ print $(c + 3) / $c }' | bench_spread)
            figures[k - 1]+=$(printf '%.4f %.4f %.4f ' "${median_q1_q3[@]}")
        done
        figures[k - 1]=${figures[k - 1]% }
    done
}
