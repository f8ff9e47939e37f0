#!/bin/bash
# Runs the guide's capture script into a scratch folder and checks that every picture the guide
# links to comes out as a PNG of a real window (not an empty or tiny capture).
set -euo pipefail
fuente=$1
compilacion=$2
destino=$(mktemp -d)
trap 'rm -rf "$destino"' EXIT
"$fuente/tools/capturas-guia.sh" "$compilacion" "$destino"
fallos=0
for imagen in $(grep -oh 'imagenes/[a-z0-9-]*\.png' "$fuente"/data/guia/*.md | sort -u); do
  archivo=$destino/${imagen#imagenes/}
  if ! identify -format '%w %h\n' "$archivo" >/dev/null 2>&1; then
    echo "falta $imagen"; fallos=1; continue
  fi
  read -r ancho alto < <(identify -format '%w %h\n' "$archivo")
  # A window, not a blank screen: more than one colour and a sensible size.
  colores=$(convert "$archivo" -format '%k' info:)
  if [ "$ancho" -lt 300 ] || [ "$alto" -lt 200 ] || [ "$colores" -lt 8 ]; then
    echo "$imagen no parece una ventana: ${ancho}x${alto}, $colores colores"; fallos=1
  fi
done
exit $fallos
