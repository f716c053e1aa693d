#!/usr/bin/env bash
# Sets up a Firebird server that several workstations share (run as root on the server machine):
# Debian's firebird3.0-server, the server started, the program's database user, the main and
# postal-code databases in the server's data folder, the folder the server writes the backups and the
# copies of the database into, and the database update scripts where the program on this machine finds
# them. Safe to run again.
#
#   scripts/server-setup.sh            # the server listens on this machine only (localhost)
#   scripts/server-setup.sh 0.0.0.0    # the server listens on the network, for other workstations
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

BIND="${1:-localhost}"
FB_ETC=/etc/firebird/3.0
FB_CONF="$FB_ETC/firebird.conf"
PASSWORD_FILE="$FB_ETC/SYSDBA.password"
DATA_DIR=/var/lib/firebird/3.0/data
RUN_DIR=/run/firebird3.0
MAIN_DB="$DATA_DIR/VELKORA.FDB"
CEP_DB="$DATA_DIR/CEP.FDB"
# Config.ini's BACKUP on every workstation: the server writes its backups and the dated copies of the
# database there (never into a user's home, which it cannot write).
BACKUP_DIR=/var/backups/velkora
# The user and password the program connects as (fixed in the program).
DB_USER=OJLVGQ
DB_PASSWORD=lindentor

fail() {
  echo "server-setup: ERRO: $*" >&2
  exit 1
}
step() { echo "server-setup: $*"; }

[ "$(id -u)" -eq 0 ] || fail "rode como root (sudo $0)."

# 1. The package. Without a terminal, its installation makes a random SYSDBA password and writes it to
#    SYSDBA.password; the embedded engine of firebird3.0-server-core stays as it is.
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  step "instalando firebird3.0-server"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || fail "apt-get update falhou."
  apt-get install -y -qq --no-install-recommends firebird3.0-server firebird3.0-utils ||
    fail "não foi possível instalar firebird3.0-server."
fi
[ -x /usr/sbin/fbguard ] && [ -x /usr/sbin/firebird ] || fail "fbguard ou firebird ausente em /usr/sbin."
[ -r "$PASSWORD_FILE" ] || fail "$PASSWORD_FILE não existe; rode: dpkg-reconfigure firebird3.0-server"

# 2. The address the server listens on.
restart=0
current_bind="$(sed -n 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*//p' "$FB_CONF" | tail -n 1)"
if [ "$current_bind" != "$BIND" ]; then
  step "servidor escutando em $BIND"
  sed -i '/^[[:space:]]*RemoteBindAddress[[:space:]]*=/d' "$FB_CONF"
  echo "RemoteBindAddress = $BIND" >>"$FB_CONF"
  restart=1
fi

# 3. The databases, made by the creation tool through the embedded engine, then handed to the server.
#    Each file is written under a temporary name and renamed when complete.
createdb="$BUILD_DIR/tools/velkora-createdb"
make_database() { # option target
  local option="$1" target="$2" tmp
  [ -f "$target" ] && return 0
  if [ ! -x "$createdb" ]; then
    step "compilando velkora-createdb"
    build_all --target velkora-createdb >/dev/null || fail "não foi possível compilar velkora-createdb."
  fi
  tmp="$DATA_DIR/.$(basename "$target").$$"
  rm -f "$tmp"
  step "criando $target"
  if ! "$createdb" --quiet --schema "$ROOT/database" "$option" "$tmp"; then
    rm -f "$tmp"
    fail "velkora-createdb não criou $target."
  fi
  chown firebird:firebird "$tmp" && chmod 0660 "$tmp" && mv "$tmp" "$target" ||
    fail "não foi possível mover o banco para $target."
}
make_database --main "$MAIN_DB"
make_database --cep "$CEP_DB"

# The user who ran sudo: the program on this machine runs as that user.
program_user="${SUDO_USER:-root}"
program_home="$(getent passwd "$program_user" | cut -d: -f6)"

# The backup folder: the server's user owns it and writes in it; the program's user's group reads and
# writes it too (the restore window lists its backups, the copy takes its name there), and what the
# server writes there keeps that group.
install -d -o firebird -g "$(id -gn "$program_user")" -m 2770 "$BACKUP_DIR" ||
  fail "não foi possível criar a pasta $BACKUP_DIR."

# The update scripts, where the program started on this machine looks for them (its Config.ini's
# PATH_SCRIPT, or the default under the home of the user who ran sudo): started here with every
# workstation closed, it brings the shared database up to date.
install_update_scripts "$BUILD_DIR/src/app/Config.ini" "${program_home:-$HOME}/VELKORA/Scripts" "$program_user" ||
  fail "não foi possível copiar os scripts de atualização."

# 4. The server: the package's service under a service manager, fbguard otherwise. It keeps its lock
#    files apart from the embedded engine's (/tmp/firebird), so neither can make the other's unreadable;
#    the server holds its databases exclusively, so nothing opens them twice.
server_running() { pidof /usr/sbin/firebird >/dev/null 2>&1; }
lock_env="FIREBIRD_LOCK=$RUN_DIR"
if [ -d /run/systemd/system ]; then
  dropin=/etc/systemd/system/firebird3.0.service.d/velkora.conf
  wanted="$(printf '[Service]\nEnvironment=%s\n' "$lock_env")"
  if [ "$(cat "$dropin" 2>/dev/null)" != "$wanted" ]; then
    mkdir -p "$(dirname "$dropin")" && printf '%s\n' "$wanted" >"$dropin" || fail "não foi possível gravar $dropin."
    systemctl daemon-reload
    restart=1
  fi
  systemctl enable firebird3.0.service >/dev/null 2>&1 || true
  if [ "$restart" -eq 1 ]; then
    systemctl restart firebird3.0.service || fail "systemctl restart firebird3.0 falhou."
  else
    systemctl start firebird3.0.service || fail "systemctl start firebird3.0 falhou."
  fi
else
  guard="$(pidof /usr/sbin/fbguard || true)"
  if [ -n "$guard" ] && ! tr '\0' '\n' <"/proc/${guard%% *}/environ" 2>/dev/null | grep -qx "$lock_env"; then
    restart=1
  fi
  if [ "$restart" -eq 1 ] && [ -n "$guard" ]; then
    step "reiniciando o servidor"
    start-stop-daemon --stop --quiet --oknodo --retry 10 --exec /usr/sbin/fbguard
    start-stop-daemon --stop --quiet --oknodo --retry 15 --exec /usr/sbin/firebird
    guard=""
  fi
  if [ -z "$guard" ]; then
    step "iniciando fbguard"
    install -d -o firebird -g firebird -m 0770 "$RUN_DIR"
    rm -f "$RUN_DIR/firebird.pid"
    env "$lock_env" start-stop-daemon --start --quiet --chuid firebird --pidfile "$RUN_DIR/firebird.pid" \
      --exec /usr/sbin/fbguard -- -daemon -forever -pidfile "$RUN_DIR/firebird.pid" >/dev/null ||
      fail "fbguard não iniciou (veja /var/log/firebird/firebird3.0.log)."
  fi
fi

# 5. The program's user, created through SYSDBA once the server answers.
sysdba_env() {
  env ISC_USER=SYSDBA \
    ISC_PASSWORD="$(sed -n 's/^ISC_PASSWORD=//p' "$PASSWORD_FILE" | tail -n 1 | sed 's/^"\(.*\)"$/\1/')" "$@"
}
answered=0
for _ in $(seq 1 30); do
  if server_running && echo "select 1 from rdb\$database;" |
    sysdba_env isql-fb -q "localhost:$MAIN_DB" >/dev/null 2>&1; then
    answered=1
    break
  fi
  sleep 1
done
[ "$answered" -eq 1 ] ||
  fail "o servidor não respondeu em localhost:3050 como SYSDBA (senha de $PASSWORD_FILE; log em /var/log/firebird)."

step "usuário $DB_USER"
echo "create or alter user $DB_USER password '$DB_PASSWORD'; commit;" |
  sysdba_env isql-fb -q -bail "localhost:$MAIN_DB" >/dev/null ||
  fail "não foi possível criar o usuário $DB_USER."
# A restore through the server writes a new database beside the live one before it takes its place.
echo "grant create database to user $DB_USER; commit;" |
  sysdba_env isql-fb -q -bail "localhost:$MAIN_DB" >/dev/null ||
  fail "não foi possível permitir que $DB_USER crie bancos (restauração)."

for db in "$MAIN_DB" "$CEP_DB"; do
  echo "select 1 from rdb\$database;" |
    isql-fb -q -bail -user "$DB_USER" -password "$DB_PASSWORD" "localhost:$db" >/dev/null ||
    fail "$DB_USER não abre localhost:$db."
done
step "pronto: SERVIDOR=<este computador>, PATH=$MAIN_DB, PATH_CEP=<este computador>:$CEP_DB, BACKUP=$BACKUP_DIR"
