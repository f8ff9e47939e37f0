#!/bin/bash
# Makes the user guide's pictures from the real program: starts it under Xvfb with openbox on a
# sample database, drives it with xdotool to each window and captures that window with ImageMagick's
# `import`. Run it after any change of the windows; it rewrites data/guia/imagenes/*.png.
#
#   tools/capturas-guia.sh [CARPETA_COMPILACION] [DESTINO]
#
# CARPETA_COMPILACION defaults to build (the program is built there first: EnvioQVR), DESTINO to
# data/guia/imagenes. The display is $CAPTURAS_DISPLAY, else the first free one from :97. Needs
# xvfb, openbox, xdotool, imagemagick and python3; runs as root and without a desktop (as in CI).
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
compilacion=$(realpath "${1:-$raiz/build}")
destino=$(realpath -m "${2:-$raiz/data/guia/imagenes}")
pantalla=${CAPTURAS_DISPLAY:-}
if [ -z "$pantalla" ]; then
  n=97
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  pantalla=:$n
fi
for p in Xvfb openbox xdotool import python3; do
  command -v "$p" >/dev/null || { echo "capturas-guia: falta $p (apt-get install xvfb openbox xdotool imagemagick)" >&2; exit 1; }
done
[ -x "$compilacion/bin/EnvioQVR" ] || { echo "capturas-guia: no está $compilacion/bin/EnvioQVR" >&2; exit 1; }

trabajo=$(mktemp -d)
pids=()
terminar() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$trabajo"
}
trap terminar EXIT

# A copy of the built program folder with sample data: the sender, breeders, birds and one format.
cp -r "$compilacion/bin" "$trabajo/programa"
programa=$trabajo/programa
rm -f "$programa"/ENVIOQVR.sqlite "$programa"/ENVIOQVR.INI
cat > "$programa/ENVIOQVR.INI" <<'INI'
[DATOS]
NombreCriador=Criadero Los Jilgueros
Domicilio=Calle Mayor
Numero=12
Cpostal=41001
Localidad=Sevilla
Provincia=Sevilla
Dni=12345678Z
Telefono=954 000 000
NumeroCriador=SE-1234
Certifico=Que el ave descrita ha nacido en mi criadero
TextoNacimiento=Nacido en 2026
TextoAdjunto=Se adjunta la documentación sanitaria
[IMPORTACION]
Ofrecida=SI
INI
python3 - "$programa" <<'PY'
import sqlite3, sys, unicodedata
carpeta = sys.argv[1]
con = sqlite3.connect(carpeta + "/ENVIOQVR.sqlite")
plegar = lambda s: unicodedata.normalize("NFD", s.lower())
con.create_collation("ESPANOL", lambda a, b: (plegar(a) > plegar(b)) - (plegar(a) < plegar(b)))
con.executescript(open(carpeta + "/esquema.sql", encoding="utf-8").read())
criadores = [
    ("Ana Belén Núñez", "Avenida de la Constitución", "3", "Córdoba", "Córdoba", "30111222A", "957 111 111", "CO-0451", "14001"),
    ("Bernardo Ibáñez", "Calle Real", "45", "Toledo", "Toledo", "03222333B", "925 222 222", "TO-1180", "45001"),
    ("Carmen Peña", "Plaza del Carmen", "7", "Logroño", "La Rioja", "16333444C", "941 333 333", "LO-0077", "26001"),
    ("Club Ornitológico Bético", "Calle Feria", "101", "Sevilla", "Sevilla", "G41000000", "954 444 444", "SE-0001", "41003"),
    ("Daniel Muñoz", "Camino Viejo", "2", "Cáceres", "Cáceres", "06555666D", "927 555 555", "CC-2210", "10001"),
]
con.executemany("INSERT INTO CRIADORES (Nombre, Domicilio, Numero, Localidad, Provincia, Dni, Telefono, Ncriador, Cpostal) VALUES (?,?,?,?,?,?,?,?,?)", criadores)
con.executemany("INSERT INTO AVES (Nombre) VALUES (?)", [("Canario de color",), ("Jilguero",), ("Diamante mandarín",), ("Agapornis roseicollis",)])
con.execute("INSERT INTO CABECERAETIQUETAS (Codigo, Descripcion, Nombretabla, Papel, AltoHoja, AnchoPapel, UMedida, Orientacion, Ncolumnas, NFilas, AnchoEtiqueta, SepHorizontal, AltoEtiqueta, SeparaVertical, MargenIzda, MargenSup) VALUES ('DIR38', 'Direcciones 3 x 8', 'CRIADORES', 9, 297, 210, 'M', 'V', 3, 8, 70, 0, 37, 0, 0, 0.5)")
objetos = [
    (1, "T", "Criador nacional", 3, 2, "N", "Arial", 8, "S", "N", "N", "", 40, 4, "", "0"),
    (2, "C", "Nombre", 3, 8, "N", "Arial", 11, "S", "N", "N", "", 60, 6, "", "0"),
    (3, "C", "Domicilio", 3, 15, "N", "Arial", 9, "N", "N", "N", "", 45, 5, "", "0"),
    (4, "C", "Localidad", 3, 21, "N", "Arial", 9, "N", "N", "N", "", 45, 5, "", "0"),
    (5, "B", "Ncriador", 3, 27, "N", "", 0, "N", "N", "N", "180", 40, 8, "", "0"),
]
con.executemany("INSERT INTO DETALLEETIQUETAS (Codigo, Linea, Tipo, Nombrecampo, PosicionX, PosicionY, Multilinea, Tipoletra, Tamanoletra, Letranegrita, Letraitalica, Letrasubrayada, Ean, Anchocampo, Altocampo, Vincular, Alineacion) VALUES ('DIR38',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", objetos)
con.commit()
PY

Xvfb "$pantalla" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$pantalla
sleep 1
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
export ENVIOQVR_RUTA=$programa KORA_CONFIG_DIR=$trabajo/kora LC_ALL=C.UTF-8
mkdir -p "$destino"

# The window whose title is exactly $1 (waits for it to appear).
ventana() {
  local id="" patron
  # xdotool matches the title's bytes: letters beyond ASCII ("ó") match any run of characters.
  patron=$(printf '%s' "$1" | LC_ALL=C sed 's/[^ -~]\+/.*/g')
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$patron\$" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "capturas-guia: no aparece la ventana «$1»" >&2; return 1; }
  echo "$id"
}
# Brings a window to the top-left corner and the front, so clicks inside it land where expected.
frente() {
  xdotool windowmove --sync "$1" 0 0 2>/dev/null || xdotool windowmove "$1" 0 0
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  sleep 0.6
}
# A click at (x, y) of a window brought to the corner by `frente`: the coordinates are those of
# its capture (frame included). xdotool's own window geometry counts openbox's frame twice.
clic() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.8
}
# Captures window $1 (with its frame) as $2.png.
captura() {
  sleep 0.5
  import -window "$1" -frame "$destino/$2.png" 2>/dev/null || import -window "$1" "$destino/$2.png"
  echo "capturas-guia: $2.png"
}
cerrar() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key Escape
  sleep 0.8
}

# The main window and its three sheets, with a recipient chosen.
"$compilacion/bin/EnvioQVR" >/dev/null 2>&1 & pids+=($!)
menu=$(ventana "Documentos Envios QVR")
frente "$menu"
# The recipient: its field's search button, then the first breeder of the list.
clic 703 364
buscar=$(ventana "Buscar")
xdotool key Return
sleep 0.8
frente "$menu"
captura "$menu" ventana-principal
xdotool key alt+q; sleep 0.8
captura "$menu" hoja-cesion
xdotool key alt+h; sleep 0.8
captura "$menu" certificado
xdotool key alt+m; sleep 0.8

# The recipients' form and the search list.
xdotool key alt+d
ficha=$(ventana "Datos Destinatario")
frente "$ficha"
xdotool key F2
buscar=$(ventana "Buscar")
frente "$buscar"
captura "$buscar" buscar
xdotool key Down Return; sleep 0.8
captura "$ficha" datos-destinatario
cerrar "$ficha"
frente "$menu"

# The print run, its preview and the printer calibration.
clic 982 691
impresion=$(ventana "Impresión de Etiquetas")
frente "$impresion"
xdotool key alt+m  # "Marcar Todos"
sleep 0.5
captura "$impresion" impresion-etiquetas
xdotool key alt+v
previa=$(ventana "Vista previa de las etiquetas")
frente "$previa"
captura "$previa" vista-previa
cerrar "$previa"
frente "$impresion"
# Calibrating needs a printer (a CUPS queue): without one the program says so, and the old
# picture stays.
xdotool key alt+l
if calibrar=$(ventana "Calibrar impresora"); then
  captura "$calibrar" calibrar-impresora
  cerrar "$calibrar"
else
  xdotool key Return
  sleep 0.5
fi
cerrar "$impresion"
xdotool windowactivate --sync "$menu" 2>/dev/null || true
xdotool key alt+F4
sleep 1

# The designer on the sample format, in design mode, with the properties of an object, the
# picture chooser and the commercial sheets.
"$compilacion/bin/EnvioQVR" --disenar DIR38 >/dev/null 2>&1 & pids+=($!)
disenador=$(ventana "Diseño de Etiquetas")
frente "$disenador"
captura "$disenador" disenador-configuracion
# Positions on the screen of the designer brought to the corner (its client area at 0,0).
clic 626 221  # "Hojas comerciales…"
if hojas=$(ventana "Hojas comerciales"); then
  frente "$hojas"
  xdotool type --delay 40 "Apli"
  sleep 0.8
  captura "$hojas" hojas-comerciales
  cerrar "$hojas"
fi
frente "$disenador"
clic 591 266  # "Entra en Modo de Diseño"
clic 637 364  # "Ajustar": the whole label in view
clic 330 455  # the breeder's name on the canvas
captura "$disenador" disenador
clic 589 325  # "Propiedades"
propiedades=$(ventana "Propiedades")
frente "$propiedades"
captura "$propiedades" propiedades
cerrar "$propiedades"
frente "$disenador"
clic 336 325  # "Imagen"
imagen=$(ventana "Insertar Imagen")
frente "$imagen"
captura "$imagen" insertar-imagen
cerrar "$imagen"
echo "capturas-guia: hecho, en $destino"
