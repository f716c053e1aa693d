#!/usr/bin/env bash
# Prints the slowest translation units of the last build, from Ninja's log.
#   scripts/build-times.sh [-n COUNT] [-t] [BUILD_DIR]
#   -n COUNT  how many to list (default 25)
#   -t        also sum the compile time per target (library or test executable)
# A step the compiler cache served shows its (short) cache time; run after a build with a cold
# cache, or with CCACHE_DISABLE=1, to see the compiler's own times.
set -euo pipefail

count=25
per_target=0
while getopts "n:th" opt; do
  case "$opt" in
    n) count="$OPTARG" ;;
    t) per_target=1 ;;
    *)
      sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
  esac
done
shift $((OPTIND - 1))

root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-${BUILD_DIR:-$root/build}}"
log="$build_dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "Sem registro do Ninja em $log: compile antes (./test.sh ou cmake --build)." >&2
  exit 1
fi

# The log is appended to on every build; the last line of an output is its latest build.
# Fields: start ms, end ms, mtime, output, command hash.
awk -F'\t' -v count="$count" -v per_target="$per_target" '
  /^#/ { next }
  { ms[$4] = $2 - $1 }
  END {
    total = 0; n = 0
    for (out in ms) {
      if (out !~ /\.(o|gch)$/) continue
      total += ms[out]; n++
      printf "%10.2f  %s\n", ms[out] / 1000, out | "sort -rn | head -n " count
      if (per_target && match(out, /CMakeFiles\/[^\/]+\.dir\//)) {
        target = substr(out, RSTART + 11, RLENGTH - 16)
        tsum[target] += ms[out]
      }
    }
    close("sort -rn | head -n " count)
    printf "%10.2f  total of %d compile steps (seconds per step, summed over parallel jobs)\n", total / 1000, n
    if (per_target) {
      print ""
      for (t in tsum) printf "%10.2f  %s\n", tsum[t] / 1000, t | "sort -rn"
      close("sort -rn")
    }
  }' "$log"
