# shellcheck shell=bash disable=SC2034
# Sourced by every bench script: the build folder, medians, the cases of
# bench/cases.txt and their libraries, timing in turns and the records' one
# layout.
#
# Settings every suite reads (environment; bench/run.sh sets them from its
# options):
#   BUILD    build folder holding bench/ and app/; without it a Release tree
#            is configured and built in build-bench/ for the targets a suite
#            needs (JOBS parallel jobs, default 2)
#   RUNS     timed runs (rounds, repetitions) of each case; each suite documents
#            its default
#   WARMUP   untimed runs before them
#   SEED, MIX  the generated library: vantorel-genlib's seed (default 1) and
#            mix (mixed, long, chinese, latin or unseen; default mixed); the
#            cases of bench/cases.txt on that library are run
#   RECORDS  the CSV file the records are appended to (default
#            bench/records/SUITE.csv; /dev/null keeps none)

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# bench_library: the library the settings name, as bench/cases.txt names it.
bench_library() { echo "${MIX:-mixed}$([[ ${SEED:-1} == 1 ]] || echo ":$SEED")"; }

# bench_cases LIBRARY PROGRAM: the cases of bench/cases.txt on LIBRARY that
# PROGRAM runs, one a line: name, count, first keyword, second keyword (or
# nothing), separated by tabs, escapes decoded. Fails when there are none.
bench_cases() {
    local rows name library count programs first second
    rows=$(awk -v l="$1" -v p="$2" '!/^#/ && NF >= 5 && $2 == l && index("," $4 ",", "," p ",")' \
        "$bench_root/bench/cases.txt")
    [[ -n $rows ]] || bench_fail "bench/cases.txt has no $2 case on the library $1"
    while read -r name library count programs first second; do
        printf '%s\t%s\t%b\t%b\n' "$name" "$count" "$first" "${second-}"
    done <<<"$rows"
}

# bench_make_library NAME DIR: writes the library NAME into DIR.
bench_make_library() { mkdir -p "$2" && "$build/bench/vantorel-genlib" "$2" "$1" >/dev/null; }

bench_fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# bench_help: prints the calling script's header comment (from its second
# line to the first line that is not a comment).
bench_help() { awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; }

# bench_options "$@": answers --help and -h; any other option is an error.
bench_options() {
    case ${1-} in
    -h | --help) bench_help && exit 0 ;;
    -*) bench_help >&2 && exit 2 ;;
    esac
}

# bench_build TARGET...: sets `build` to $BUILD, or to build-bench/, which it
# configures (Release) and builds for the targets named.
bench_build() {
    if [[ -n ${BUILD:-} ]]; then
        build=$(cd "$BUILD" && pwd)
        return
    fi
    build=$bench_root/build-bench
    nice -n 5 cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DVANTOREL_BENCH=ON >/dev/null
    nice -n 5 cmake --build "$build" -j "${JOBS:-2}" --target "$@" >/dev/null
}

# bench_tools PROGRAM...: fails unless every program is there to run.
bench_tools() {
    local tool
    for tool; do [[ -x $tool ]] || bench_fail "$tool is missing"; done
}

# bench_median / bench_quartile Q: of the numbers on standard input, one a line.
bench_median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bench_quartile() { sort -g | awk -v q="$1" '{ v[NR] = $1 } END { print v[int(q * (NR - 1)) + 1] }'; }

# bench_library_files DIR: every file a search of the library in DIR reads,
# one a line: the library file, the catalog and each member file it names.
bench_library_files() {
    local name
    echo "$1/vtwzk.txt"
    [[ -f $1/vtml.txt ]] || return 0
    echo "$1/vtml.txt"
    while IFS= read -r name; do
        name=${name//[[:space:]]/}
        [[ -z $name ]] || echo "$1/$name.txt"
    done <"$1/vtml.txt"
}

# bench_rounds 'COMMAND 0' 'COMMAND 1' ...: whole processes timed in turn.
# Each command line is split at blanks (so no argument may hold one). WARMUP
# untimed rounds (default 3), then RUNS timed ones (default 21); a round runs
# every command once, each round starting one further along, its output
# read through a pipe (vantorel-timeit). Every run must exit with status 0
# and print what bench_expect[I] asks of command I:
#   count N   its first line is N (a search's count)
#   lines N   the per-file counts it prints (grep -c) add up to N; status 1
#             (no line matched) is allowed
# Prints one line a command:
#   wall_us cpu_us rss_kib wall_ratio wall_q1 wall_q3 cpu_ratio cpu_q1 cpu_q3
# medians, where a ratio is of that command over command 0 in one round, so
# the quartiles show the spread of the rounds, not of the machine's slow
# moments.
declare -a bench_expect=()
bench_rounds() {
    local n=$# runs=${RUNS:-21} warmup=${WARMUP:-3} work round turn k line wall cpu rss status
    local -a commands=("$@") command expect
    work=$(mktemp -d)
    for ((round = 0; round < warmup + runs; ++round)); do
        for ((turn = 0; turn < n; ++turn)); do
            k=$(((round + turn) % n))
            read -r -a command <<<"${commands[k]}"
            line=$("$build/bench/vantorel-timeit" --output "$work/$k.out" "${command[@]}")
            read -r wall cpu rss status <<<"$line"
            read -r -a expect <<<"${bench_expect[k]-}"
            case ${expect[0]-} in
            count) [[ $(head -n 1 "$work/$k.out") == "${expect[1]}" ]] ;;
            lines) [[ $status -le 1 && $(awk -F: '{ n += $NF } END { print n + 0 }' \
                "$work/$k.out") == "${expect[1]}" ]] && status=0 ;;
            *) true ;;
            esac || { rm -rf "$work" && bench_fail "'${commands[k]}' printed other than ${expect[*]}"; }
            [[ $status == 0 ]] || { rm -rf "$work" && bench_fail "'${commands[k]}' exited with $status"; }
            ((round < warmup)) || echo "$wall $cpu $rss" >>"$work/$k"
        done
    done
    local column figures ratios
    for ((k = 0; k < n; ++k)); do
        figures=""
        for column in 1 2 3; do figures+="$(cut -d' ' -f$column "$work/$k" | bench_median) "; done
        for column in 1 2; do
            ratios=$(paste -d' ' "$work/0" "$work/$k" | awk -v c=$column '{ print $(c + 3) / $c }')
            figures+=$(printf '%.4f %.4f %.4f ' "$(bench_median <<<"$ratios")" \
                "$(bench_quartile 0.25 <<<"$ratios")" "$(bench_quartile 0.75 <<<"$ratios")")
        done
        echo "${figures% }"
    done
    rm -rf "$work"
}

# The records. Every suite appends its figures to one CSV layout:
#   commit,date,machine,suite,case,figure,value,unit,note
# commit: the source tree the build measured was made from (short hash, with
# "+" when that tree had changes); date: UTC, ISO 8601; machine: the
# processor's model name (lscpu); case: what was
# measured (library/keyword set, say); figure: which number of that case;
# unit: ms, us, KiB, ratio, count, ...; note: the run's settings.
bench_header="commit,date,machine,suite,case,figure,value,unit,note"

# bench_commit_of BUILD: the commit a build folder's source tree is at,
# with "+" when that tree has changes.
bench_commit_of() {
    local source
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null)
    source=${source:-$bench_root}
    # A tree that is no checkout of its own (an exported archive, say) has no commit.
    [[ $(git -C "$source" rev-parse --show-toplevel 2>/dev/null) == "$(cd "$source" && pwd -P)" ]] ||
        { echo unknown && return; }
    echo "$(git -C "$source" rev-parse --short HEAD)$([[ -z $(git -C "$source" status --porcelain \
        --untracked-files=no) ]] || echo +)"
}

# bench_records_open SUITE: sets where bench_record writes and what it
# writes in the columns that are the same for the whole run.
bench_records_open() {
    bench_suite=$1
    bench_records=${RECORDS:-$bench_root/bench/records/$1.csv}
    bench_commit=$(bench_commit_of "${build:-$bench_root}")
    bench_date=$(date -u +%Y-%m-%dT%H:%M:%SZ)
    local model
    model=$(LC_ALL=C lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
    bench_machine=${model:-unknown processor}
    if [[ ! -s $bench_records && $bench_records != /dev/* ]]; then
        echo "$bench_header" >"$bench_records"
    fi
}

# bench_csv FIELD...: the fields as one CSV line, quoted where they must be.
bench_csv() {
    local field line='' sep=''
    for field; do
        if [[ $field == *[,\"]* ]]; then
            field=\"${field//\"/\"\"}\"
        fi
        line+=$sep$field
        sep=,
    done
    echo "$line"
}

# bench_record CASE FIGURE VALUE UNIT [NOTE]: appends one record.
bench_record() {
    bench_csv "$bench_commit" "$bench_date" "$bench_machine" "$bench_suite" "$1" "$2" "$3" "$4" \
        "${5-}" >>"$bench_records"
}
