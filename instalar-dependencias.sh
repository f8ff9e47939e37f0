#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that building, running and testing need, when
# any of them is missing. Shared by run.sh and test.sh.
set -euo pipefail
paquetes=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev qt6-translations-l10n
  qt6-image-formats-plugins libqt6svg6 imagemagick zlib1g-dev
  libquazip1-qt6-dev libfreexl-dev python3-openpyxl python3-odf python3-xlwt
  libreoffice-calc-nogui
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libqpdf-dev qpdf libzint-dev zbar-tools zxing-cpp-tools dmtx-utils poppler-utils
  fonts-urw-base35
  libsqlite3-dev libx11-dev xvfb xauth xdg-utils libhpdf-dev libmuparser-dev
  glabels-data libxml2-utils libcups2-dev cups printer-driver-cups-pdf time
  dpkg-dev file lintian fonts-dejavu-core mdbtools-dev
  postgresql-15 postgresql-client-15
  openbox xdotool
  qt6-base-private-dev python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon dbus-bin
)
# npm fetches a small Access file for the import tests; a machine whose Node.js brings its own npm
# (Debian's npm would conflict with it) keeps that one.
command -v npm >/dev/null 2>&1 || paquetes+=(npm)
faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  echo "Instalando: ${faltan[*]}"
  sudo_=""
  [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
