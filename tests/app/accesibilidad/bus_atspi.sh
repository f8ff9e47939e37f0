#!/usr/bin/env bash
# The screen-reader test over the real accessibility bus: its own X server (Xvfb), its own D-Bus
# session with the AT-SPI registry, the program's windows with Qt's accessibility bridge always
# on, and bus_atspi.py walking them from outside. Usage: bus_atspi.sh <ventanas_bus> <data folder>
set -euo pipefail
programa=$1
datos=$2
aqui=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${DENTRO_BUS_ATSPI:-}" ]; then
  exec env DENTRO_BUS_ATSPI=1 dbus-run-session -- "$0" "$@"
fi
carpeta=$(mktemp -d)
limpiar() {
  [ -n "${pid_app:-}" ] && kill "$pid_app" 2>/dev/null || true
  [ -n "${pid_reg:-}" ] && kill "$pid_reg" 2>/dev/null || true
  [ -n "${pid_x:-}" ] && kill "$pid_x" 2>/dev/null || true
  rm -rf "$carpeta"
}
trap limpiar EXIT
# A free display number.
n=120
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pid_x=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"
# The accessibility bus and registry of this session.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pid_reg=$!
sleep 1
cp "$datos/esquema.sql" "$carpeta/"
export ENVIOQVR_RUTA=$carpeta TEMP=$carpeta KORA_CONFIG_DIR=$carpeta/config
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0
"$programa" >"$carpeta/app.log" 2>&1 &
pid_app=$!
for _ in $(seq 100); do grep -q listo "$carpeta/app.log" 2>/dev/null && break; sleep 0.1; done
set +e
/usr/bin/python3 "$aqui/bus_atspi.py"
rc=$?
set -e
[ $rc -eq 0 ] || { echo "--- registro del programa:"; cat "$carpeta/app.log"; }
exit $rc
