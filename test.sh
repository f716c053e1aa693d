#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
source "$(cd "$(dirname "$0")" && pwd)/scripts/common.sh"
timed instalação install_missing
ensure_locale
timed formato check_format
build_all
# The server the workstation tests share, set up with the creation tool just built. VELK_SERVER_REQUIRED=1
# (CI) fails the run without it; otherwise those tests are skipped.
if [ "$(id -u)" -eq 0 ] || [ "${VELK_SERVER_REQUIRED:-0}" = 1 ]; then
  if ! timed servidor "$ROOT/scripts/server-setup.sh"; then
    [ "${VELK_SERVER_REQUIRED:-0}" != 1 ] || exit 1
    echo "Servidor Firebird indisponível: os testes 'server' serão pulados." >&2
  fi
fi
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# Each pass keeps its entries' times (Testing/junit-*.xml) and its cases' results (Testing/cases-*/).
rm -rf Testing/cases-C Testing/cases-pt_BR
VELK_TEST_RESULTS="$BUILD_DIR/Testing/cases-C" timed "testes C.UTF-8" ctest --output-on-failure \
  -j "${VELK_JOBS:-$(nproc)}" --output-junit Testing/junit-C.xml "$@"
# Again in the users' locale: a decimal comma in the C library, Brazilian dates and sorting in Qt.
if locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  echo "Testes no idioma pt_BR.UTF-8:"
  VELK_TEST_LOCALE=pt_BR.UTF-8 VELK_TEST_RESULTS="$BUILD_DIR/Testing/cases-pt_BR" timed "testes pt_BR.UTF-8" \
    ctest --output-on-failure -j "${VELK_JOBS:-$(nproc)}" --output-junit Testing/junit-pt_BR.xml "$@"
else
  echo "Idioma pt_BR.UTF-8 indisponível: os testes rodaram só em C.UTF-8." >&2
fi
