#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each, on their seed corpus and the
# committed corpus, and fails on any finding (crash, sanitizer report, leak,
# time-out of one input).
#
#   code/fuzz/run.sh BUILD SECONDS [TARGET...]
#
# BUILD is a QVT_FUZZ build folder; without targets, all of them run.
# FUZZ_JOBS (default 1): targets run side by side. FUZZ_WORK: a folder that
# keeps each target's new inputs (FUZZ_WORK/<target>/new), log and findings
# (default: a temporary folder, removed after a clean run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
secs=$2
shift 2
jobs=${FUZZ_JOBS:-1}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$build"/code/fuzz/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi
keep=1
work=${FUZZ_WORK:-}
if [ -z "$work" ]; then
    work=$(mktemp -d /tmp/qvt415-fuzzrun-XXXXXX)
    keep=0
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)

one() {
    local t=$1 d="$work/$1"
    mkdir -p "$d/new"
    local corpora=("$d/new" "$build/fuzz-seeds/$t")
    [ -d "$here/corpus/$t" ] && corpora+=("$here/corpus/$t")
    # The CPU seconds of the run (user and system) go to $d/cpu.
    local TIMEFORMAT='%U %S'
    { time (cd "$d" && "$build/code/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=30 -rss_limit_mb=2560 \
        -print_final_stats=1 -dict="$here/dict/$t.dict" -artifact_prefix="$d/" "${corpora[@]}" > "$d/log" 2>&1) ; } 2> "$d/cpu"
}

pids=()
names=()
for t in "${targets[@]}"; do
    one "$t" &
    pids+=($!)
    names+=("$t")
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
failed=0
for i in "${!pids[@]}"; do
    t=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo '?')
        cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/$t/log" | tail -1 || true)
        cpu=$(awk '{ printf "%.0f", $1 + $2 }' "$work/$t/cpu" 2>/dev/null || echo '?')
        echo "fuzz $t: ${secs}s, ${cpu} CPU s, $runs runs, $cov, no finding"
    else
        failed=1
        echo "fuzz $t: FINDING (log and input in $work/$t)"
        tail -60 "$work/$t/log"
    fi
done
if [ $failed -eq 0 ] && [ $keep -eq 0 ]; then rm -rf "$work"; fi
exit $failed
