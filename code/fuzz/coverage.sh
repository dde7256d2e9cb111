#!/usr/bin/env bash
# The coverage a target reaches on a corpus: the instrumented edges it
# covered, of all those of each source folder of code/src linked into it
# (libFuzzer's -print_coverage=1, one pass over the corpus).
#
#   code/fuzz/coverage.sh BUILD TARGET CORPUS...
set -euo pipefail
build=$(cd "$1" && pwd)
t=$2
shift 2
corpora=()
for c in "$@"; do corpora+=("$(cd "$c" && pwd)"); done
scratch=$(mktemp -d /tmp/qvt415-fuzzcov-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && "$build/code/fuzz/fuzz_$t" -runs=0 -print_coverage=1 "${corpora[@]}" > out 2>&1)
awk -v t="$t" '
    /^(COVERED|UNCOVERED)_FUNC:/ && match($0, /\/code\/src\/[a-z]+\//) {
        dir = substr($0, RSTART + 10, RLENGTH - 11)
        split($5, e, "/")
        if (e[2] == 0) next
        hit[dir] += e[1]; edges[dir] += e[2]; funcs[dir]++
        if ($1 == "COVERED_FUNC:") entered[dir]++
    }
    END {
        for (d in edges) {
            printf "%s %s: %d of %d edges (%.0f%%), %d of %d functions entered\n", t, d, hit[d], edges[d], 100 * hit[d] / edges[d], entered[d], funcs[d]
            H += hit[d]; E += edges[d]
        }
        printf "%s all: %d of %d edges (%.0f%%)\n", t, H, E, 100 * H / E
    }' "$scratch/out" | sort
grep -a -E '^#[0-9]+.*(INITED|DONE)' "$scratch/out" | tail -1 | sed "s/^/$t libFuzzer: /"
