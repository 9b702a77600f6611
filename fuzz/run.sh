#!/usr/bin/env bash
# Runs every built fuzzer for SECONDS seconds (default 20) on its own corpus folder.
# Usage: fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
seconds=${1:-20}
here="$(cd "$(dirname "$0")" && pwd)"
build=${2:-$here/../build/fuzz/fuzz}
status=0
for fuzzer in "$build"/*_fuzzer; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus="$here/../build/fuzz-corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
    echo "== $name for ${seconds}s"
    if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
            -rss_limit_mb=2048 -artifact_prefix="$here/../build/" \
            "$corpus" "${seeds[@]}" 2>"$corpus.log"; then
        tail -50 "$corpus.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$corpus.log" || true
    fi
done
exit $status
