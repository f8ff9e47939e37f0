#!/bin/bash
# The same label run from the breeders table and from a CSV file: the benchmark's format (A4, 3 x 8
# of 70 x 37 mm, a bold name and a Code 128 of the breeder's code) over the same N rows (10,000
# unless told), through the program's command line to a PDF file, once with --todos (the rows in
# the breeders table) and once with --datos (the rows in a CSV file with a BOM and ';', as Spanish
# Excel writes it). Each run three times, the best kept (a shared machine is noisy); prints both
# times and peak memories, the ratio and the verdict against 1.5x. Then the print run opening a
# 100,000-row XLSX (--datos with one row printed: the whole sheet is read) against 3 s and 300 MB.
# Never fails on time.
#   bench/hojas/etiquetas-csv.sh [BUILD_DIR] [N]
set -euo pipefail
fuente="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$fuente/build}"
n="${2:-10000}"
bin="$build/bin"
peer="${PEER:-$fuente/../shared/peers/glabels}"
[ -d "$peer" ] || peer=/work/shared/peers/glabels
[ -x "$bin/EnvioQVR" ] && [ -x "$build/bench/etiquetas/preparar_etiquetas" ] || {
  echo "compile antes: cmake --build $build --target EnvioQVR preparar_etiquetas"; exit 1; }
d=$(mktemp -d "${TMPDIR:-/tmp}/etiquetas-csv-XXXXXX")
trap 'rm -rf "$d"' EXIT
/usr/bin/python3 "$peer/make-csv.py" "$n" "$d/filas.csv" >/dev/null
"$build/bench/etiquetas/preparar_etiquetas" "$d/programa" "$bin/esquema.sql" "$d/filas.csv" >/dev/null
# The same rows under the breeders' column names, as a Spanish spreadsheet saves them.
/usr/bin/python3 - "$d/filas.csv" "$d/criadores.csv" <<'PY'
import csv, sys
filas = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))[1:]
with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as s:
    w = csv.writer(s, delimiter=";")
    w.writerow(["Nombre", "Ncriador"])
    w.writerows(filas)
PY
medir() { # name, then the program's options; prints "seconds kb pages" of the best of three
  local nombre=$1; shift
  local mejor="" kb=0
  for i in 1 2 3; do
    ENVIOQVR_RUTA="$d/programa" QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%e %M" \
      -o "$d/t" "$bin/EnvioQVR" --etiquetas BENCH "$@" --pdf "$d/$nombre.pdf" >"$d/log" 2>&1 || {
      cat "$d/log" >&2; exit 1; }
    read -r s k < "$d/t"
    if [ -z "$mejor" ] || awk -v a="$s" -v b="$mejor" 'BEGIN{exit !(a<b)}'; then mejor=$s; kb=$k; fi
  done
  echo "$mejor $kb $(pdfinfo "$d/$nombre.pdf" | awk '/^Pages/{print $2}')"
}
read -r st kt pt <<< "$(medir tabla --todos)"
read -r sc kc pc <<< "$(medir csv --datos "$d/criadores.csv")"
# The same labels, not just the same number of pages (the table prints in name order, the file in
# its own order).
texto() { pdftotext "$1" - | tr -d '\f' | grep -v '^$' | sort | md5sum; }
if [ "$(texto "$d/tabla.pdf")" != "$(texto "$d/csv.pdf")" ]; then
  echo "los dos PDF no tienen el mismo texto"; exit 1
fi
echo "tabla de criadores: n=$n pages=$pt seconds=$st max_rss_kb=$kt"
echo "fichero CSV:        n=$n pages=$pc seconds=$sc max_rss_kb=$kc"
awk -v t="$st" -v c="$sc" 'BEGIN{ r = (t > 0 ? c / t : 0);
  printf "CSV/tabla = %.2f (objetivo <= 1.5) %s\n", r, (r <= 1.5 ? "CUMPLE" : "NO CUMPLE") }'

# A 100,000-row XLSX in the print run: the whole sheet read, one label printed.
/usr/bin/python3 - "$d/cien-mil.xlsx" <<'PY'
import sys, openpyxl
libro = openpyxl.Workbook(write_only=True)
hoja = libro.create_sheet("Aves")
hoja.append(["Nombre", "Domicilio", "Localidad", "Provincia", "Telefono", "Ncriador"])
for i in range(100000):
    hoja.append(["Criador %06d" % i, "Calle Mayor %d" % i, "Logroño", "La Rioja", "600%06d" % i,
                 "ES-%07d" % i])
libro.save(sys.argv[1])
PY
read -r sx kx px <<< "$(medir xlsx --datos "$d/cien-mil.xlsx" --filas 100001)"
awk -v s="$sx" -v k="$kx" 'BEGIN{ mb = k * 1024 / 1e6;
  printf "XLSX de 100.000 filas en la tirada: %.2f s, %.0f MB (objetivo < 3 s y < 300 MB) %s\n",
         s, mb, (s < 3 && mb < 300 ? "CUMPLE" : "NO CUMPLE") }'
