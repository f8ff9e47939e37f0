#!/usr/bin/env bash
# Builds EnvioQVR and starts it from the build tree, with its data beside it.
set -euo pipefail
cd "$(dirname "$0")"
./instalar-dependencias.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target EnvioQVR
exec ./build/bin/EnvioQVR "$@"
