# shellcheck shell=bash disable=SC2034
# Sourced by every bench script: the build folder, medians, the files of a
# library, the benchmark keywords, paired timing and the records' one layout.
#
# Settings every suite reads (environment; bench/run.sh sets them from its
# options):
#   BUILD    build folder holding bench/ and app/; without it a Release tree
#            is configured and built in build-bench/ for the targets a suite
#            needs (JOBS parallel jobs, default 2)
#   RUNS     timed runs (rounds, pairs) of each case; each suite documents
#            its default
#   WARMUP   untimed runs before them
#   SEED, MIX  the generated library: vantorel-genlib's seed (default 1) and
#            mix (mixed, long, chinese or latin; default mixed)
#   RECORDS  the CSV file the records are appended to (default
#            bench/records/SUITE.csv; /dev/null keeps none)

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The benchmark keywords, each set as first and second keyword. The Chinese
# keyword is 新闻 ("news") in code page 936, as the data files hold it.
bench_news=$'\xD0\xC2\xCE\xC5'
bench_sets=(rare common chinese two)
declare -A bench_first=([rare]=qUOKKA [common]=video [chinese]=$bench_news [two]=video)
declare -A bench_second=([two]=$bench_news)
declare -A bench_label=([rare]="rare Latin, wrong case (qUOKKA)" [common]="common Latin (video)"
    [chinese]="Chinese, two characters (新闻)" [two]="two keywords (video 新闻)")
# bench_keywords SET: the set's keywords as one line, blank-separated.
bench_keywords() { echo "${bench_first[$1]}${bench_second[$1]:+ ${bench_second[$1]}}"; }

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

# bench_pair 'COMMAND A' 'COMMAND B': a paired A/B of two whole processes.
# Each command line is split at blanks (so no argument may hold one). WARMUP
# untimed rounds (default 3), then RUNS timed ones (default 21); a round runs
# A and B once each, taking turns at going first, their output read through
# a pipe (bench/timeit.cpp's vantorel-timeit, `$build/bench/vantorel-timeit`)
# and, unless SAME_OUTPUT=0, compared. Every run must exit with status 0.
# Prints one line:
#   a_wall_us b_wall_us wall_ratio wall_q1 wall_q3 a_cpu_us b_cpu_us cpu_ratio cpu_q1 cpu_q3 runs a_rss_kib b_rss_kib
# medians, where a ratio is B/A of one round, so the quartiles show the
# spread of the pairs, not of the machine's slow moments. With RAW=FILE each
# timed round is appended to FILE as "a_wall a_cpu a_rss b_wall b_cpu b_rss".
bench_pair() {
    local -a command_a command_b
    read -r -a command_a <<<"$1"
    read -r -a command_b <<<"$2"
    local runs=${RUNS:-21} warmup=${WARMUP:-3} work i
    work=$(mktemp -d)
    _bench_pair_run() { # NAME COMMAND...: appends "wall cpu rss" to $work/NAME
        local name=$1 line wall cpu rss status
        shift
        line=$("$build/bench/vantorel-timeit" --output "$work/$name.out" "$@")
        read -r wall cpu rss status <<<"$line"
        [[ $status == 0 ]] || { rm -rf "$work" && bench_fail "'$*' exited with $status"; }
        echo "$wall $cpu $rss" >>"$work/$name"
    }
    for ((i = 0; i < warmup + runs; ++i)); do
        if ((i % 2)); then
            _bench_pair_run a "${command_a[@]}" && _bench_pair_run b "${command_b[@]}"
        else
            _bench_pair_run b "${command_b[@]}" && _bench_pair_run a "${command_a[@]}"
        fi
        if [[ ${SAME_OUTPUT:-1} == 1 ]] && ! cmp -s "$work/a.out" "$work/b.out"; then
            local said_a said_b
            said_a=$(cat "$work/a.out") said_b=$(cat "$work/b.out")
            rm -rf "$work"
            bench_fail "the two printed '$said_a' and '$said_b'"
        fi
        if ((i == warmup - 1)); then : >"$work/a" && : >"$work/b"; fi
    done
    _bench_pair_figures() { # COLUMN: the medians of A and B, the median and quartiles of B/A
        local ratios
        ratios=$(paste -d' ' "$work/a" "$work/b" | awk -v c="$1" '{ print $(c + 3) / $c }')
        printf '%s %s %.4f %.4f %.4f' "$(cut -d' ' -f"$1" "$work/a" | bench_median)" \
            "$(cut -d' ' -f"$1" "$work/b" | bench_median)" "$(bench_median <<<"$ratios")" \
            "$(bench_quartile 0.25 <<<"$ratios")" "$(bench_quartile 0.75 <<<"$ratios")"
    }
    [[ -z ${RAW:-} ]] || paste -d' ' "$work/a" "$work/b" >>"$RAW"
    echo "$(_bench_pair_figures 1) $(_bench_pair_figures 2) $runs" \
        "$(cut -d' ' -f3 "$work/a" | bench_median) $(cut -d' ' -f3 "$work/b" | bench_median)"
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

# bench_records_open SUITE: sets where bench_record writes and what it
# writes in the columns that are the same for the whole run.
bench_records_open() {
    bench_suite=$1
    bench_records=${RECORDS:-$bench_root/bench/records/$1.csv}
    local source=$bench_root
    if [[ -n ${build:-} && -f $build/CMakeCache.txt ]]; then
        source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    fi
    bench_commit=$(git -C "$source" rev-parse --short HEAD 2>/dev/null || echo unknown)
    [[ -z $(git -C "$source" status --porcelain --untracked-files=no 2>/dev/null) ]] ||
        bench_commit+="+"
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
