#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
source "$(cd "$(dirname "$0")" && pwd)/scripts/common.sh"
install_missing
ensure_locale
check_format
build_all
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
