#!/usr/bin/env bash
# Times the whole process of each program, from its start to its exit, against its floor:
# `cirrovan-cli --version` against `curl --version` (a program on libcurl too),
# and the window to its first paint (bench/first_paint_window, the program's whole start-up)
# against a bare Qt program showing the same controls (bench/first_paint_bare), on Qt's
# offscreen platform. Wall time with hyperfine, peak memory with GNU time, and the dynamic
# relocations that the loader applies at every start (readelf) of cirrovan and cirrovan-cli.
# Usage: bench/startup.sh [BUILD_DIR]   (default build/release). RUNS (200) sets hyperfine's
# runs a command, MEMORY_RUNS (30) GNU time's. Prints the figures and ratios; judges nothing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build/release}" && pwd)"
runs=${RUNS:-200}
memory_runs=${MEMORY_RUNS:-30}
for tool in hyperfine curl /usr/bin/time readelf; do
    command -v "$tool" >/dev/null || { echo "Missing $tool: run scripts/install-deps." >&2; exit 2; }
done
cli="$build/cli/cirrovan-cli"
[ -x "$cli" ] || { echo "Missing $cli: build the release preset first." >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/cirrovan-startup.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# The median of the wall times in hyperfine's CSV export (command,mean,stddev,median,...), in
# milliseconds.
median_ms() { awk -F, 'NR == 2 { printf "%.2f", $4 * 1000 }' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The median maximum resident set of `memory_runs` runs, in KiB.
peak_kib() {
    for _ in $(seq "$memory_runs"); do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
relocations() { readelf -rW "$1" | grep -c ' R_X86_64_\| R_AARCH64_' || true; }

pairs=("cirrovan-cli --version|curl --version|$cli --version|curl --version")
if [ -x "$build/bench/first_paint_window" ]; then
    pairs+=("window to first paint|bare Qt dialog|$build/bench/first_paint_window|$build/bench/first_paint_bare")
fi
printf '%-24s %10s %8s %12s %8s\n' "command" "wall ms" "x floor" "peak KiB" "x floor"
for pair in "${pairs[@]}"; do
    IFS='|' read -r name floor_name command floor <<<"$pair"
    hyperfine -N --warmup 10 --runs "$runs" --export-csv "$work/subject.csv" "$command" >/dev/null
    hyperfine -N --warmup 10 --runs "$runs" --export-csv "$work/floor.csv" "$floor" >/dev/null
    subject_ms="$(median_ms "$work/subject.csv")"
    floor_ms="$(median_ms "$work/floor.csv")"
    # shellcheck disable=SC2086
    subject_kib="$(peak_kib $command)"
    # shellcheck disable=SC2086
    floor_kib="$(peak_kib $floor)"
    printf '%-24s %10s %8s %12s %8s\n' "$name" "$subject_ms" "$(ratio "$subject_ms" "$floor_ms")" \
        "$subject_kib" "$(ratio "$subject_kib" "$floor_kib")"
    printf '%-24s %10s %8s %12s %8s\n' "$floor_name" "$floor_ms" "1.00" "$floor_kib" "1.00"
done
echo
echo "dynamic relocations (readelf -r):"
for program in "$cli" "$build/app/cirrovan"; do
    [ -x "$program" ] && echo "  $(basename "$program"): $(relocations "$program")"
done
