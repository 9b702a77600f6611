#!/usr/bin/env bash
# Times one whole download of cirrovan-cli (fetch, extract, fill, write the XML file, save the
# settings) against `curl -s -o` of the same address, both from a page server on 127.0.0.1:
# wall time with hyperfine, peak memory (maximum resident set) with GNU time.
# Usage: bench/download_vs_curl.sh [BUILD_DIR]   (default build/release; needs cirrovan-cli and
# bench/serve_page built there). ROUNDS (10) and MEMORY_RUNS (30) set how often it measures.
# Prints the figures and the ratios to curl; it judges nothing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build/release}" && pwd)"
cli="$build/cli/cirrovan-cli"
server="$build/bench/serve_page"
memory_runs=${MEMORY_RUNS:-30}
rounds=${ROUNDS:-10}

for tool in "$cli" "$server"; do
    [ -x "$tool" ] || { echo "Missing $tool: build the release preset first." >&2; exit 2; }
done
for tool in hyperfine curl /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "Missing $tool: run scripts/install-deps." >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/cirrovan-download.XXXXXX")"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "download_vs_curl.sh: stopped at line $LINENO." >&2' ERR

# A full page: the sample page, then footer lines up to the 32000 bytes that a fetch keeps.
{
    cat "$top/examples/pages/12345"
    for _ in $(seq 500); do
        echo "   Data supplied by the forecast service; all times local.  [99]Top of page"
    done
} >"$work/page"
truncate -s 32000 "$work/page"

"$server" "$work/page" /12345 >"$work/port" &
server_pid=$!
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.05
done
port="$(cat "$work/port")"
[ -n "$port" ] || { echo "The page server did not start." >&2; exit 1; }
url="http://127.0.0.1:$port/12345"

# The program reads Cirrovan.ini beside its executable, so it runs from a copy in the folder.
run="$work/run"
mkdir "$run"
cp "$cli" "$top/examples/icon.txt" "$top/examples/weather.txt" "$run/"
cat >"$run/Cirrovan.ini" <<INI
[Cirrovan]
Icon=icon.txt
XmlTemplate=weather.txt
AreaCode=12345
Days=10
WeatherUrl=http://127.0.0.1:$port/
INI
cd "$run"

# Both must really download before their times mean anything.
./cirrovan-cli >/dev/null || { echo "cirrovan-cli failed against $url." >&2; exit 1; }
[ -s weather.xml ] || { echo "cirrovan-cli wrote no weather.xml." >&2; exit 1; }
curl -s -o curl.out "$url"
[ "$(stat -c %s curl.out)" -eq 32000 ] || { echo "curl did not get the whole page." >&2; exit 1; }

# Rounds in alternating order, so that a drift of the machine's speed does not favour one side;
# each ratio is the median over the rounds of the ratio of the medians.
names=("cirrovan-cli" "cirrovan-cli --no-save" "curl -s -o")
commands=("./cirrovan-cli" "./cirrovan-cli --no-save" "curl -s -o curl.out $url")
for round in $(seq "$rounds"); do
    echo "== wall time, round $round of $rounds (hyperfine, no shell)"
    order=(0 1 2)
    [ $((round % 2)) -eq 0 ] && order=(2 1 0)
    args=()
    for i in "${order[@]}"; do args+=(--command-name "${names[$i]}" "${commands[$i]}"); done
    hyperfine -N --style basic --warmup 5 --min-runs 30 --export-json "$work/round$round.json" \
        "${args[@]}"
    # The median of each command, by name.
    awk -F'"' '/"command":/ { name = $4 } /"median":/ { split($3, v, /[:,]/); print name "\t" v[2] + 0 }' \
        "$work/round$round.json" >"$work/medians$round"
done

median_of() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { cat "$work"/medians* | awk -F'\t' -v n="$1" '$1 == n { print $2 }' | median_of; }
ratio() {
    for round in $(seq "$rounds"); do
        awk -F'\t' -v n="$1" '$1 == n { a = $2 } $1 == "curl -s -o" { b = $2 } END { print a / b }' \
            "$work/medians$round"
    done | median_of
}

# Peak memory: the maximum resident set of each run, in KiB, the commands taking turns.
for _ in $(seq "$memory_runs"); do
    for i in 0 1 2; do
        # shellcheck disable=SC2086  # the commands are split into words on purpose
        /usr/bin/time -f %M -o "$work/rss" ${commands[$i]} >/dev/null 2>&1
        printf '%s\t%s\n' "${names[$i]}" "$(cat "$work/rss")" >>"$work/peaks"
    done
done
peak() { awk -F'\t' -v n="$1" '$1 == n { print $2 }' "$work/peaks" | median_of; }

echo
echo "== summary: medians over $rounds rounds and $memory_runs memory runs (aim: at most 1.2x curl on both)"
printf '%-24s %9s %7s %10s %7s\n' "command" "wall ms" "x curl" "peak KiB" "x curl"
for name in "${names[@]}"; do
    awk -v n="$name" -v s="$(seconds "$name")" -v r="$(ratio "$name")" -v m="$(peak "$name")" \
        -v c="$(peak "curl -s -o")" 'BEGIN { printf "%-24s %9.2f %7.2f %10d %7.2f\n", n, s * 1000, r, m, m / c }'
done
