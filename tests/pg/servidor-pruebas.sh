#!/usr/bin/env bash
# A private PostgreSQL 15 for the tests: a fresh cluster in a temporary folder, listening only on
# a Unix socket in that folder (no TCP port, so it never meets another server), run as an
# unprivileged user when started as root.
#
#   servidor-pruebas.sh start   prints the folder and writes <folder>/entorno (the KORA_PG_*
#                               settings the tests read, as shell "export" lines)
#   servidor-pruebas.sh stop DIR  stops that server and removes its folder
#
# Roles: "kora" (superuser, trusted) and "kora_clave", which must give a password (its password is
# "secreto"), for the tests of a missing password.
set -euo pipefail
BIN=${KORA_PG_BIN:-/usr/lib/postgresql/15/bin}

como() {
  # Runs a command as the server's owner.
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

case "${1:-}" in
start)
  [ -x "$BIN/initdb" ] || { echo "no está PostgreSQL 15 ($BIN/initdb)" >&2; exit 1; }
  dir=$(mktemp -d /tmp/kora-pg.XXXXXX)
  chmod 755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$dir"
  como "$BIN/initdb" -D "$dir/datos" -U kora -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  puerto=5432
  {
    echo "listen_addresses = ''"
    echo "port = $puerto"
    echo "unix_socket_directories = '$dir'"
    echo "fsync = off"
    echo "synchronous_commit = off"
    echo "full_page_writes = off"
    echo "max_connections = 60"
  } | como tee -a "$dir/datos/postgresql.conf" >/dev/null
  {
    echo "local all kora_clave scram-sha-256"
    echo "local all all trust"
  } | como tee "$dir/datos/pg_hba.conf" >/dev/null
  como "$BIN/pg_ctl" -D "$dir/datos" -l "$dir/servidor.log" -w -t 60 start >/dev/null ||
    { cat "$dir/servidor.log" >&2; exit 1; }
  como "$BIN/psql" -h "$dir" -p "$puerto" -U kora -d postgres -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE kora_clave LOGIN PASSWORD 'secreto'" -c "CREATE DATABASE envioqvr" >/dev/null
  cat >"$dir/entorno" <<FIN
export KORA_PG_SERVIDOR='$dir'
export KORA_PG_PUERTO='$puerto'
export KORA_PG_USUARIO='kora'
export KORA_PG_BASE='envioqvr'
export KORA_PG_DIR='$dir'
export KORA_PG_BIN='$BIN'
FIN
  chmod 644 "$dir/entorno"
  echo "$dir"
  ;;
stop)
  dir=${2:?falta la carpeta del servidor}
  [ -d "$dir/datos" ] && como "$BIN/pg_ctl" -D "$dir/datos" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "uso: $0 start | stop CARPETA" >&2
  exit 2
  ;;
esac
