# Sourced by the bench scripts: sets `build` to the build tree to use. Given
# a folder, that one; given "", a Release tree in build-bench/ that is
# configured and built for the targets named (JOBS parallel jobs, default 2).
#   bench_build_tree ROOT BUILD_DIR_OR_EMPTY TARGET...
bench_build_tree() {
    local root=$1 given=$2
    shift 2
    if [[ -n $given ]]; then
        build=$(cd "$given" && pwd)
        return
    fi
    build=$root/build-bench
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DVANTOREL_BENCH=ON >/dev/null
    cmake --build "$build" -j "${JOBS:-2}" --target "$@" >/dev/null
}
