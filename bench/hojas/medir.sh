#!/bin/sh
# Figures of the spreadsheet readers: writes a 100,000-row XLSX and a CSV of the same rows
# (openpyxl, Python's csv), then reads each with the program's --importar-criadores into a scratch
# copy of the program folder, printing the elapsed time and the peak memory (/usr/bin/time).
#   bench/hojas/medir.sh [carpeta del programa compilado, por defecto build/bin]
set -eu
raiz=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$raiz/build/bin}
d=$(mktemp -d "${TMPDIR:-/tmp}/hojas-XXXXXX")
/usr/bin/python3 - "$d" <<'PY'
import csv, sys, openpyxl
libro = openpyxl.Workbook(write_only=True)
hoja = libro.create_sheet("Aves")
cab = ["Nombre", "Domicilio", "Localidad", "Provincia", "Telefono", "Ncriador"]
hoja.append(cab)
filas = [["Criador %06d" % i, "Calle Mayor %d" % i, "Logroño", "La Rioja", "600%06d" % i,
          "N-%d" % i] for i in range(100000)]
for f in filas:
    hoja.append(f)
libro.save(sys.argv[1] + "/cien-mil.xlsx")
# The same without a "Nombre" column: the program reads it whole and refuses it before writing,
# so its figure is the reading alone.
solo = openpyxl.Workbook(write_only=True)
h2 = solo.create_sheet("Aves")
h2.append(["Sin"] + cab[1:])
for f in filas:
    h2.append(f)
solo.save(sys.argv[1] + "/solo-lectura.xlsx")
with open(sys.argv[1] + "/cien-mil.csv", "w", encoding="utf-8-sig", newline="") as s:
    w = csv.writer(s, delimiter=";")
    w.writerow(cab)
    w.writerows(filas)
PY
for f in solo-lectura.xlsx cien-mil.xlsx cien-mil.csv; do
    rm -rf "$d/programa" && cp -r "$bin" "$d/programa"
    echo "== $f"
    ENVIOQVR_RUTA="$d/programa" QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%e s, %M KB" \
        "$d/programa/EnvioQVR" --importar-criadores "$d/$f" 2>&1 | tail -n 1
done
rm -rf "$d"
