#!/usr/bin/env bash
# Times one whole download of cirrovan-cli (fetch, extract, fill, write the XML file, save the
# settings) against `curl -s -o` of the same address, both from a page server on 127.0.0.1:
# wall time with hyperfine, peak memory (maximum resident set) with GNU time.
# Usage: bench/download_vs_curl.sh [BUILD_DIR]   (default build/release; needs cirrovan-cli and
# bench/serve_page built there). Prints the figures and the two ratios; it judges nothing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build/release}" && pwd)"
cli="$build/cli/cirrovan-cli"
server="$build/bench/serve_page"
memory_runs=${MEMORY_RUNS:-30}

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

# A full page: the sample page, then footer lines up to the 32000 bytes that a fetch keeps.
{
    cat "$top/examples/pages/12345"
    for _ in $(seq 500); do
        echo "   Data supplied by the forecast service; all times local.  [99]Top of page"
    done
} | head -c 32000 >"$work/page"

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

echo "== wall time (hyperfine, no shell)"
hyperfine -N --warmup 20 --min-runs 200 --export-json "$work/times.json" \
    --command-name cirrovan-cli "./cirrovan-cli" \
    --command-name "cirrovan-cli --no-save" "./cirrovan-cli --no-save" \
    --command-name curl "curl -s -o curl.out $url"

# The median of each command, in the order given above.
medians=($(grep -o '"median": *[0-9.e+-]*' "$work/times.json" | sed 's/.*: *//'))

peak_kb() {  # the median over the runs of the maximum resident set, in KiB
    for _ in $(seq "$memory_runs"); do
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
cli_kb="$(peak_kb ./cirrovan-cli)"
cli_nosave_kb="$(peak_kb ./cirrovan-cli --no-save)"
curl_kb="$(peak_kb curl -s -o curl.out "$url")"

echo
echo "== summary (medians; aim: at most 1.2x curl on both)"
awk -v c="${medians[0]}" -v n="${medians[1]}" -v u="${medians[2]}" \
    -v cm="$cli_kb" -v nm="$cli_nosave_kb" -v um="$curl_kb" 'BEGIN {
    printf "%-24s %10s %8s %12s %8s\n", "command", "wall ms", "x curl", "peak KiB", "x curl"
    printf "%-24s %10.2f %8.2f %12d %8.2f\n", "cirrovan-cli", c * 1000, c / u, cm, cm / um
    printf "%-24s %10.2f %8.2f %12d %8.2f\n", "cirrovan-cli --no-save", n * 1000, n / u, nm, nm / um
    printf "%-24s %10.2f %8.2f %12d %8.2f\n", "curl -s -o", u * 1000, 1, um, 1
}'
