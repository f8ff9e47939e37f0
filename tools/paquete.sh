#!/usr/bin/env bash
# Builds the Debian package envioqvr_<version>_amd64.deb.
#   tools/paquete.sh [--sin-compilar] [CARPETA_COMPILACION] [DESTINO]
# CARPETA_COMPILACION defaults to build (configured here when it is not yet), DESTINO to
# CARPETA_COMPILACION/paquete. Only the program and its data are built (under the shared build
# lock when flock is present); --sin-compilar packs what is already built.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
compilar=1
if [ "${1:-}" = "--sin-compilar" ]; then
  compilar=0
  shift
fi
build="$(realpath -m "${1:-$raiz/build}")"
destino="$(realpath -m "${2:-$build/paquete}")"

if [ "$compilar" = 1 ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  bloqueo=()
  command -v flock >/dev/null && bloqueo=(flock /tmp/kora-build.lock)
  "${bloqueo[@]}" cmake --build "$build" -j2 --target EnvioQVR datos_programa documentos_paquete
fi

mkdir -p "$destino"
trabajo="$(mktemp -d "$destino/.cpack.XXXXXX")"
trap 'rm -rf "$trabajo"' EXIT
(cd "$build" && cpack -G DEB -B "$trabajo" >/dev/null)
paquete="$(find "$trabajo" -maxdepth 1 -name 'envioqvr_*_amd64.deb' -print -quit)"
if [ -z "$paquete" ]; then
  echo "paquete.sh: cpack no ha generado el paquete" >&2
  exit 1
fi
mv -f "$paquete" "$destino/"
echo "$destino/$(basename "$paquete")"
