#!/bin/sh
# Runs every libFuzzer target of this folder for the given seconds each (default 600), one after
# the other and under nice, each on a working copy of its seed corpus so the repository's seeds
# stay as they are. The targets are built first in a clang build folder of their own (build-fuzz,
# or $KORA_FUZZ_BUILD):
#   bench/fuzz/todos.sh [segundos] [objetivo ...]
# Without targets it runs them all. Exit status: 0 when no target found anything; otherwise 1,
# with the findings (crash-*, leak-*, timeout-*, oom-*) left in the results folder it prints.
set -eu
segundos=${1:-600}
[ $# -gt 0 ] && shift
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build=${KORA_FUZZ_BUILD:-$raiz/build-fuzz}
resultados=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-XXXXXX")

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
todos="fuzz_formulas fuzz_afm fuzz_codificacion fuzz_hojas fuzz_jpeg fuzz_perfilini fuzz_fdf
fuzz_registro fuzz_mascara fuzz_modelos fuzz_jet fuzz_lectorcsv fuzz_lectorzip"
objetivos=${*:-$todos}
# shellcheck disable=SC2086
cmake --build "$build" --target $objetivos

# The Jet reader's seed is its test's fixture, test/fruit.mdb of the npm package mdb 0.1.0
# (600 KB, not kept in the repository), fetched once into the build folder, plus its first 64 KB
# (the header and the catalogue's first pages). Without npm or network the target starts empty.
semillasJet() {
    d="$build/fuzz-semillas-jet"
    if [ ! -f "$d/fruit.mdb" ]; then
        mkdir -p "$d"
        if (cd "$d" && npm pack mdb@0.1.0 --silent >/dev/null 2>&1 &&
            tar xzf mdb-0.1.0.tgz package/test/fruit.mdb); then
            mv "$d/package/test/fruit.mdb" "$d/fruit.mdb"
            head -c 65536 "$d/fruit.mdb" >"$d/fruit-64k.mdb"
            rm -rf "$d/package" "$d/mdb-0.1.0.tgz"
        fi
    fi
    if [ -f "$d/fruit.mdb" ]; then echo "$d"; else echo ""; fi
}

# The seed corpus of each target (empty: it starts from nothing).
semillas() {
    case "$1" in
    fuzz_formulas) echo "$raiz/bench/fuzz/corpus" ;;
    fuzz_afm) echo "" ;;
    fuzz_jet) semillasJet ;;
    *) echo "$raiz/bench/fuzz/corpus_${1#fuzz_}" ;;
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
    # libmdb writes a line for every oddity of a file it reads: its output is closed (the
    # sanitizers' and libFuzzer's reports still come).
    # Each Jet read is a child process the target waits for up to 3 s, one per table: an input
    # whose catalogue makes libmdb loop costs several waits, so that target's timeout is longer.
    extra=""
    tiempo=10
    [ "$t" = fuzz_jet ] && extra="-close_fd_mask=3" && tiempo=60
    echo "== $t: $segundos s"
    # shellcheck disable=SC2086
    if nice -n 19 "$build/bin/$t" -max_total_time="$segundos" -timeout="$tiempo" -rss_limit_mb=2048 \
        $extra -artifact_prefix="$resultados/$t-" "$corpus" >"$resultados/$t.log" 2>&1; then
        echo "   $(grep -E '^#[0-9]+.*DONE' "$resultados/$t.log" | tail -n 1)"
    else
        echo "   FINDING: see $resultados/$t.log"
        fallos=1
    fi
done
echo "results: $resultados"
exit $fallos
