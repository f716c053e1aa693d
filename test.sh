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
ctest --output-on-failure -j "${VELK_JOBS:-$(nproc)}" "$@"
# Again in the users' locale: a decimal comma in the C library, Brazilian dates and sorting in Qt.
if locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  echo "Testes no idioma pt_BR.UTF-8:"
  VELK_TEST_LOCALE=pt_BR.UTF-8 ctest --output-on-failure -j "${VELK_JOBS:-$(nproc)}" "$@"
else
  echo "Idioma pt_BR.UTF-8 indisponível: os testes rodaram só em C.UTF-8." >&2
fi
