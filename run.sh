#!/usr/bin/env bash
# Installs what is missing, builds, creates the default databases when there are none and starts.
source "$(cd "$(dirname "$0")" && pwd)/scripts/common.sh"
install_missing
ensure_locale
build_all

DATA_DIR="$HOME/VELKORA/DataBase"
# The names Config.ini gets by default when the program creates it.
# Each database is built under a temporary name and renamed when whole, so a file here is complete.
create_args=()
[ -f "$DATA_DIR/VELKORA.gdb" ] || create_args+=(--main "$DATA_DIR/VELKORA.gdb")
[ -f "$DATA_DIR/CEPS.GDB" ] || create_args+=(--cep "$DATA_DIR/CEPS.GDB")
if [ ${#create_args[@]} -gt 0 ]; then
  mkdir -p "$DATA_DIR"
  "$BUILD_DIR/tools/velkora-createdb" "${create_args[@]}" --schema "$ROOT/database"
fi

# The program updates an existing database at start from the scripts its Config.ini points at.
install_update_scripts "$BUILD_DIR/src/app/Config.ini" "$HOME/VELKORA/Scripts"

if locale -a 2>/dev/null | grep -qi '^pt_BR\.utf8$'; then
  export LANG="${LANG:-pt_BR.UTF-8}"
  case "$LANG" in C|C.*|POSIX|"") export LANG=pt_BR.UTF-8 ;; esac
fi
exec "$BUILD_DIR/src/app/velkora" "$@"
