#!/usr/bin/env bash
# Times one whole download of cirrovan-cli (fetch, extract, fill, write the XML file, save the
# settings) against curl fetching the same answer, both from a server on 127.0.0.1, on each of
# two paths: a forecast page through a gateway address (a 32000-byte page), and the built-in
# Open-Meteo source (its ten-day JSON answer, dated from the day of the run). Wall time with
# hyperfine, peak memory (maximum resident set) with GNU time.
# Usage: bench/download_vs_curl.sh [BUILD_DIR]   (default build/release; needs cirrovan-cli,
# bench/serve_page and bench/open_meteo_answer built there).
#   ROUNDS (20) and MEMORY_RUNS (30) set how often it measures; SOURCES ("page open-meteo") which
#   paths; BEFORE=OTHER_BUILD_DIR times that build's cirrovan-cli in the same rounds as well.
# Prints the figures and the ratios to curl; it judges nothing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build/release}" && pwd)"
cli="$build/cli/cirrovan-cli"
server="$build/bench/serve_page"
answer="$build/bench/open_meteo_answer"
memory_runs=${MEMORY_RUNS:-30}
rounds=${ROUNDS:-20}
sources=${SOURCES:-page open-meteo}
before=""
[ -n "${BEFORE:-}" ] && before="$(cd "$BEFORE" && pwd)/cli/cirrovan-cli"

for tool in "$cli" "$server" "$answer" ${before:+"$before"}; do
    [ -x "$tool" ] || { echo "Missing $tool: build the release preset first." >&2; exit 2; }
done
for tool in hyperfine curl /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "Missing $tool: run scripts/install-deps." >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/cirrovan-download.XXXXXX")"
server_pids=()
cleanup() {
    for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "download_vs_curl.sh: stopped at line $LINENO." >&2' ERR

# Serves file $1 at path $2 from a server of its own; sets `port` to its port.
serve() {
    "$server" "$1" "$2" >"$1.port" &
    server_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$1.port" ] && break
        sleep 0.05
    done
    [ -s "$1.port" ] || { echo "The page server did not start." >&2; exit 1; }
    port="$(cat "$1.port")"
}

median_of() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread_of() { sort -g | awk '{ v[NR] = $1 } END { printf "%.2f-%.2f", v[1], v[NR] }'; }

# Measures one path: $1 its name, $2 the WeatherUrl, $3 the address that curl fetches, $4 the
# size of the answer that curl must get.
measure() {
    local source="$1" weather_url="$2" url="$3" size="$4"
    # The program reads Cirrovan.ini beside its executable, so it runs from a copy in the folder.
    local run="$work/run-$source"
    mkdir "$run"
    cp "$cli" "$top/examples/icon.txt" "$top/examples/weather.txt" "$run/"
    [ -n "$before" ] && cp "$before" "$run/cirrovan-cli-before"
    cat >"$run/Cirrovan.ini" <<INI
[Cirrovan]
Icon=icon.txt
XmlTemplate=weather.txt
AreaCode=12345
Days=10
WeatherUrl=$weather_url
INI
    cd "$run"

    # Every command must really download before its times mean anything.
    local names=("cirrovan-cli" "cirrovan-cli --no-save" "curl -s -o")
    local commands=("./cirrovan-cli" "./cirrovan-cli --no-save" "curl -s -o curl.out $url")
    if [ -n "$before" ]; then
        names+=("before" "before --no-save")
        commands+=("./cirrovan-cli-before" "./cirrovan-cli-before --no-save")
    fi
    for i in "${!commands[@]}"; do
        rm -f weather.xml curl.out
        # shellcheck disable=SC2086  # the commands are split into words on purpose
        ${commands[$i]} >/dev/null || { echo "${names[$i]} failed against $url." >&2; exit 1; }
        if [ "${names[$i]}" = "curl -s -o" ]; then
            [ "$(stat -c %s curl.out 2>/dev/null)" = "$size" ] ||
                { echo "curl did not get the whole answer." >&2; exit 1; }
        else
            [ -s weather.xml ] || { echo "${names[$i]} wrote no weather.xml." >&2; exit 1; }
        fi
    done

    # Rounds in alternating order, so that a drift of the machine's speed does not favour one
    # side; each ratio is the median over the rounds of the ratio of the medians.
    local round i order
    for round in $(seq "$rounds"); do
        echo "== $source: wall time, round $round of $rounds (hyperfine, no shell)"
        order=("${!commands[@]}")
        if [ $((round % 2)) -eq 0 ]; then
            order=()
            for ((i = ${#commands[@]} - 1; i >= 0; i--)); do order+=("$i"); done
        fi
        local args=()
        for i in "${order[@]}"; do args+=(--command-name "${names[$i]}" "${commands[$i]}"); done
        hyperfine -N --style none --warmup 5 --min-runs 30 --export-json "$work/round.json" \
            "${args[@]}" >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
        # The median of each command, by name.
        awk -F'"' '/"command":/ { name = $4 } /"median":/ { split($3, v, /[:,]/); print name "\t" v[2] + 0 }' \
            "$work/round.json" >"$work/$source.medians$round"
    done
    seconds() { cat "$work/$source".medians* | awk -F'\t' -v n="$1" '$1 == n { print $2 }' | median_of; }
    ratios() {
        for round in $(seq "$rounds"); do
            awk -F'\t' -v n="$1" '$1 == n { a = $2 } $1 == "curl -s -o" { b = $2 } END { print a / b }' \
                "$work/$source.medians$round"
        done
    }

    # Peak memory: the maximum resident set of each run, in KiB, the commands taking turns.
    for _ in $(seq "$memory_runs"); do
        for i in "${!commands[@]}"; do
            # shellcheck disable=SC2086
            /usr/bin/time -f %M -o "$work/rss" ${commands[$i]} >/dev/null 2>&1
            printf '%s\t%s\n' "${names[$i]}" "$(cat "$work/rss")" >>"$work/$source.peaks"
        done
    done
    peak() { awk -F'\t' -v n="$1" '$1 == n { print $2 }' "$work/$source.peaks" | median_of; }

    echo
    echo "== $source: medians over $rounds rounds and $memory_runs memory runs"
    printf '%-24s %9s %7s %11s %10s %9s\n' "command" "wall ms" "x curl" "spread" "peak KiB" "over curl"
    local name
    for name in "${names[@]}"; do
        awk -v n="$name" -v s="$(seconds "$name")" -v r="$(ratios "$name" | median_of)" \
            -v sp="$(ratios "$name" | spread_of)" -v m="$(peak "$name")" -v c="$(peak "curl -s -o")" \
            'BEGIN { printf "%-24s %9.2f %7.2f %11s %10d %+9d\n", n, s * 1000, r, sp, m, m - c }'
    done
    echo
    cd "$work"
}

for source in $sources; do
    case "$source" in
    page)
        # A full page: the sample page, then footer lines up to the 32000 bytes a fetch keeps.
        {
            cat "$top/examples/pages/12345"
            for _ in $(seq 500); do
                echo "   Data supplied by the forecast service; all times local.  [99]Top of page"
            done
        } >"$work/page"
        truncate -s 32000 "$work/page"
        serve "$work/page" /12345
        measure page "http://127.0.0.1:$port/" "http://127.0.0.1:$port/12345" 32000
        ;;
    open-meteo)
        # The ten-day answer from today on; curl asks for it with the query the program sends.
        "$answer" >"$work/answer.json"
        serve "$work/answer.json" /v1/forecast
        query="latitude=42.8142&longitude=-73.9396&daily=weather_code,temperature_2m_max,temperature_2m_min,precipitation_probability_max&temperature_unit=fahrenheit&timezone=auto&forecast_days=10"
        measure open-meteo "open-meteo+http://127.0.0.1:$port/v1/forecast?fallback=none&zip=" \
            "http://127.0.0.1:$port/v1/forecast?$query" "$(stat -c %s "$work/answer.json")"
        ;;
    *)
        echo "No path '$source': page or open-meteo." >&2
        exit 2
        ;;
    esac
done
