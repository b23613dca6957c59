#!/usr/bin/env bash
# Runs a fuzz target for a fixed time from a copy of its seed corpus, in a
# temporary folder that is removed afterwards; the target's own files go there
# too (TMPDIR). An input that fails is kept in ARTIFACT_DIR.
# Usage: run_fuzzer.sh FUZZER SEED_DIR SECONDS ARTIFACT_DIR [LIBFUZZER_OPTION...]
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3 artifacts=$4
shift 4

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/tmp" "$artifacts"
cp -R "$seeds"/. "$work/corpus/"

# -timeout: one input taking this many seconds counts as a hang.
TMPDIR="$work/tmp" "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$@" "$work/corpus"
