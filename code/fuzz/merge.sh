#!/usr/bin/env bash
# Folds the new inputs of a run into the kept corpus of each target, and
# minimises it: code/fuzz/corpus/<target> becomes the smallest set of inputs
# that, beside the seeds, reaches every feature the old corpus, the new
# inputs and the seeds reach (libFuzzer's -merge=1). Seeds are left out:
# every build writes them again.
#
#   code/fuzz/merge.sh BUILD WORK [TARGET...]
#
# BUILD is a QVT_FUZZ build folder, WORK the FUZZ_WORK folder of run.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for exe in "$build"/code/fuzz/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi
for t in "${targets[@]}"; do
    fz="$build/code/fuzz/fuzz_$t"
    seeds="$build/fuzz-seeds/$t"
    tmp=$(mktemp -d /tmp/qvt415-fuzzmerge-XXXXXX)
    mkdir "$tmp/set"
    sources=()
    [ -d "$here/corpus/$t" ] && sources+=("$here/corpus/$t")
    [ -d "$work/$t/new" ] && sources+=("$work/$t/new")
    (cd "$tmp" && "$fz" -merge=1 set "$seeds" > log 2>&1 && "$fz" -merge=1 set "${sources[@]}" >> log 2>&1) || {
        echo "merge $t failed (log in $tmp/log)"
        exit 1
    }
    # The merged set names every input by the SHA-1 of its bytes.
    for s in "$seeds"/*; do rm -f "$tmp/set/$(sha1sum < "$s" | cut -c1-40)"; done
    rm -rf "$here/corpus/$t"
    mkdir -p "$here/corpus/$t"
    find "$tmp/set" -maxdepth 1 -type f -exec mv -t "$here/corpus/$t" {} +
    echo "corpus $t: $(ls "$here/corpus/$t" | wc -l) inputs, $(cat "$here/corpus/$t"/* 2>/dev/null | wc -c) bytes"
    rm -rf "$tmp"
done
