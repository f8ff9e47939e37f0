#!/bin/bash
# The label print run against its peer (../../../shared/peers/glabels or $PEER): the same label
# (A4, 3 x 8 of 70 x 37 mm, a bold merged name and a Code 128 of a merged code) for N breeders,
# through the program's command line to a PDF file. Prints, per N, the seconds and the peak
# memory (/usr/bin/time -v), and, when glabels-3-batch is installed, the peer's figures on the
# same rows in the same run and the ratio (not for a million or more: the peer would take hours).
# Never fails on time.
#   bench/etiquetas/run-bench.sh [BUILD_DIR] [N ...]     (default build, 1000 10000 100000 1000000)
set -e
fuente="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$fuente/build}"; shift || true
ns="${*:-1000 10000 100000 1000000}"
peer="${PEER:-$fuente/../shared/peers/glabels}"
[ -d "$peer" ] || peer=/work/shared/peers/glabels
trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
bin="$build/bin"
[ -x "$bin/EnvioQVR" ] && [ -x "$build/bench/etiquetas/preparar_etiquetas" ] || {
  echo "compile antes: cmake --build $build --target EnvioQVR preparar_etiquetas"; exit 1; }
segundos() { awk -F': ' '/Elapsed \(wall clock\)/{split($2,a,":"); s=0; for(i=1;i<=length(a);i++) s=s*60+a[i]; print s}' "$1"; }
memoria() { awk -F': ' '/Maximum resident/{print $2}' "$1"; }
declare -A nuestro
for n in $ns; do
  python3 "$peer/make-csv.py" "$n" "$trabajo/rows-$n.csv" >/dev/null
  carpeta="$trabajo/prog-$n"
  "$build/bench/etiquetas/preparar_etiquetas" "$carpeta" "$bin/esquema.sql" "$trabajo/rows-$n.csv" >/dev/null
  ENVIOQVR_RUTA="$carpeta" QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$bin/EnvioQVR" \
    --etiquetas BENCH --todos --pdf "$trabajo/envioqvr-$n.pdf" > "$trabajo/t-$n.log" 2>&1 || {
    cat "$trabajo/t-$n.log"; exit 1; }
  s=$(segundos "$trabajo/t-$n.log"); k=$(memoria "$trabajo/t-$n.log")
  p=$(pdfinfo "$trabajo/envioqvr-$n.pdf" | awk '/^Pages/{print $2}')
  nuestro[$n]=$s
  echo "EnvioQVR n=$n pages=$p seconds=$s max_rss_kb=$k"
done
set -- $ns
if [ "$#" -ge 2 ]; then
  awk -v a="${nuestro[$1]}" -v b="${nuestro[${!#}]}" -v na="$1" -v nb="${!#}" \
    'BEGIN{ if (a>0) printf "EnvioQVR growth %s->%s: x%.1f (linear would be x%.1f)\n", na, nb, b/a, nb/na }'
fi
nspeer=$(for n in $ns; do [ "$n" -lt 1000000 ] && echo "$n"; done | xargs)
if [ -z "$nspeer" ]; then
  :
elif command -v glabels-3-batch >/dev/null; then
  salida=$(WORK="$trabajo/peer" bash -c 'mkdir -p "$WORK"; "$0" "$@"' "$peer/run-bench.sh" $nspeer)
  echo "$salida" | sed 's/^/glabels /'
  while read -r linea; do
    n=$(echo "$linea" | sed -n 's/.*n=\([0-9]*\).*/\1/p'); s=$(echo "$linea" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
    [ -n "$n" ] && awk -v p="$s" -v o="${nuestro[$n]}" -v n="$n" \
      'BEGIN{ if (o>0) printf "ratio n=%s glabels/EnvioQVR = %.1f\n", n, p/o }'
  done <<< "$salida"
else
  echo "glabels-3-batch no está instalado: sin comparación (apt-get install glabels)"
fi
