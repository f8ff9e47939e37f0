#!/usr/bin/env bash
# Median time from launching EnvioQVR to its main window shown and activated, over 10 runs,
# under a virtual X server. Prints the figure; never fails on time.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build/bin/EnvioQVR}")
[ -x "$bin" ] || { echo "compile first: cmake --build build --target EnvioQVR"; exit 1; }
if [ -z "${ARRANQUE_DENTRO:-}" ]; then
  exec env ARRANQUE_DENTRO=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$bin"
fi
ruta=$(mktemp -d)
trap 'rm -rf "$ruta"' EXIT
cp "$(dirname "$bin")/esquema.sql" "$ruta/"
tiempos=()
for _ in $(seq 1 10); do
  inicio=$(date +%s%N)
  fin=$(ENVIOQVR_RUTA="$ruta" "$bin" --medir-arranque 2>/dev/null | awk '/^mostrado/ {print $2}')
  tiempos+=($(( (fin - inicio) / 1000000 )))
done
printf '%s\n' "${tiempos[@]}" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "arranque: mediana %d ms en %d ejecuciones (min %d, max %d)\n", m, NR, a[1], a[NR]}'
