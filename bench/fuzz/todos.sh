#!/bin/sh
# Runs every libFuzzer target of this folder for the given seconds each (default 600), one after
# the other, each on a working copy of its seed corpus so the repository's seeds stay as they are.
# The targets are built first in a clang build folder of their own (build-fuzz, or $KORA_FUZZ_BUILD):
#   bench/fuzz/todos.sh [segundos]
# Exit status: 0 when no target found anything; otherwise 1, with the findings (crash-*, leak-*,
# timeout-*, oom-*) left in the results folder it prints.
set -eu
segundos=${1:-600}
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${KORA_FUZZ_BUILD:-$raiz/build-fuzz}
resultados=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-XXXXXX")

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
objetivos="fuzz_formulas fuzz_afm fuzz_codificacion fuzz_hojas"
# shellcheck disable=SC2086
cmake --build "$build" --target $objetivos

# The seed corpus of each target (empty: it starts from nothing).
semillas() {
    case "$1" in
    fuzz_formulas) echo "$raiz/bench/fuzz/corpus" ;;
    fuzz_codificacion) echo "$raiz/bench/fuzz/corpus_codificacion" ;;
    fuzz_hojas) echo "$raiz/bench/fuzz/corpus_hojas" ;;
    *) echo "" ;;
    esac
}

fallos=0
for t in $objetivos; do
    corpus="$resultados/$t-corpus"
    mkdir -p "$corpus"
    s=$(semillas "$t")
    if [ -n "$s" ] && [ -d "$s" ]; then
        cp "$s"/* "$corpus"/
    fi
    echo "== $t: $segundos s"
    if "$build/bin/$t" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$resultados/$t-" "$corpus" >"$resultados/$t.log" 2>&1; then
        echo "   $(grep -E '^Done|^#[0-9]+.*DONE' "$resultados/$t.log" | tail -n 1)"
    else
        echo "   FINDING: see $resultados/$t.log"
        fallos=1
    fi
done
echo "results: $resultados"
exit $fallos
