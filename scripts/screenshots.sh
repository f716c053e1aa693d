#!/usr/bin/env bash
# Screenshots of the splash, login and main window under a real X server (Xvfb) at each screen size,
# kept in the build's test-artifacts folder. Exit 77 (skipped) when Xvfb is not installed.
# Usage: screenshots.sh <screenshot test program> [WxH ...]
set -uo pipefail

program="$1"
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1024x768 1366x768)

if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "Xvfb não instalado: capturas de tela puladas."
  exit 77
fi

status=0
for size in "${sizes[@]}"; do
  echo "Tela $size"
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" "$program" || status=1
done
exit $status
