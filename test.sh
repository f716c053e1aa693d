#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
source "$(cd "$(dirname "$0")" && pwd)/scripts/common.sh"
install_missing
ensure_locale
check_format
build_all
[ "$(id -u)" -ne 0 ] || "$ROOT/scripts/server-setup.sh" || echo "Servidor Firebird indisponível: os testes 'server' serão pulados." >&2
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
