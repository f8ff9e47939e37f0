#!/usr/bin/env bash
# Builds everything and runs every test; then the plain libraries again under ASan and UBSan;
# then the tests that run a second thread under ThreadSanitizer (only test_panelkora: the panel
# animation's worker is the project's one thread). KORA_SIN_SANEAMIENTO=1 skips the ASan stage,
# KORA_SIN_HILOS=1 the ThreadSanitizer one.
set -euo pipefail
cd "$(dirname "$0")"
./instalar-dependencias.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
# A private PostgreSQL 15 for the database tests of both engines; where it cannot start, those
# cases are skipped with the reason.
pg_dir=""
if pg_dir=$(tests/pg/servidor-pruebas.sh start 2>build/servidor-pruebas.log); then
  trap 'tests/pg/servidor-pruebas.sh stop "$pg_dir"' EXIT
  # shellcheck disable=SC1091
  . "$pg_dir/entorno"
else
  echo "Sin servidor PostgreSQL de pruebas: $(cat build/servidor-pruebas.log)" >&2
fi
# The guide's pictures (label capturas) drive real windows with pauses: run them with
# `ctest -L capturas` after a change of the windows, not here.
(cd build && ctest --output-on-failure -j2 -LE capturas)
if [ "${KORA_SIN_SANEAMIENTO:-}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORA_SANEAMIENTO=ON >/dev/null
  cmake --build build-asan -j2 --target pruebas_puras
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j2 -L puro)
fi
if [ "${KORA_SIN_HILOS:-}" != "1" ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORA_HILOS=ON >/dev/null
  cmake --build build-tsan -j2 --target pruebas_hilos
  (cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/../tests/tsan.supp" \
    ctest --output-on-failure -j2 -L hilos)
fi
