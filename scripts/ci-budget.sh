#!/usr/bin/env bash
# Measures CI's run as a new two-core machine would make it: .ci/run on a fresh clone of HEAD, on two
# cores only, with an empty compiler cache of its own. Prints the wall time of each step, the whole
# run's, and the slowest test executables and translation units. Run as root, like CI.
#   scripts/ci-budget.sh [--cpus LIST] [--keep] [--rev REV]
#   --cpus LIST  the cores to run on, as taskset takes them (default 0,1)
#   --keep       keep the clone and its cache (their folder is printed)
#   --rev REV    measure that commit instead of HEAD (uncommitted changes are never measured)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cpus=0,1
keep=0
rev=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus)
      cpus="${2:?--cpus precisa de uma lista de núcleos}"
      shift 2
      ;;
    --keep)
      keep=1
      shift
      ;;
    --rev)
      rev="${2:?--rev precisa de um commit}"
      shift 2
      ;;
    *)
      sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
  esac
done
[ "$(id -u)" -eq 0 ] || {
  echo "ci-budget: rode como root, como o CI." >&2
  exit 1
}

work="$(mktemp -d /tmp/velk-ci-budget.XXXXXX)"
cleanup() { [ "$keep" -eq 1 ] && echo "Clone e cache mantidos em $work" || rm -rf "$work"; }
trap cleanup EXIT

git clone --quiet --no-hardlinks "$ROOT" "$work/clone"
git -C "$work/clone" checkout --quiet --detach "$(git -C "$ROOT" rev-parse "$rev")"
mkdir -p "$work/ccache"
log="$work/run.log"

echo "Medindo $(git -C "$work/clone" log -1 --format='%h %s' | cut -c1-90)"
echo "Núcleos: $cpus; cache do compilador vazio em $work/ccache"
start=$(date +%s)
status=0
(
  cd "$work/clone"
  export CCACHE_DIR="$work/ccache"
  # Each pass's results are kept beside the build for the figures below.
  exec taskset -c "$cpus" .ci/run
) >"$log" 2>&1 || status=$?
total=$(($(date +%s) - start))

echo
echo "Passos (segundos de relógio):"
sed -n 's/^tempo: //p' "$log" | awk -F'\t' '{ printf "%8d  %s\n", $2, $1 }'
printf "%8d  %s\n" "$total" ".ci/run inteiro"
[ "$status" -eq 0 ] || echo "ATENÇÃO: .ci/run terminou com o código $status (registro: $log)"

build="$work/clone/build"
echo
echo "Executáveis de teste mais lentos (segundos somados das entradas do CTest, por passada):"
if [ -d "$build/Testing" ]; then
  (cd "$build" && ctest --show-only=json-v1) >"$work/tests.json"
  python3 - "$work/tests.json" "$build"/Testing/junit-*.xml <<'EOF'
import json, sys, os, xml.etree.ElementTree as ET
tests = json.load(open(sys.argv[1]))["tests"]
binary = {t["name"]: os.path.basename(t["command"][0]) for t in tests if t.get("command")}
for path in sys.argv[2:]:
    per = {}
    for case in ET.parse(path).getroot().iter("testcase"):
        b = binary.get(case.get("name"), "?")
        per[b] = per.get(b, 0.0) + float(case.get("time", 0))
    label = os.path.basename(path)[len("junit-"):-len(".xml")]
    print(f"  {label}: {sum(per.values()):.0f} s em {len(per)} executáveis")
    for b, s in sorted(per.items(), key=lambda kv: -kv[1])[:5]:
        print(f"{s:10.1f}  {b}")
EOF
fi
echo
echo "Unidades de compilação mais lentas:"
"$ROOT/scripts/build-times.sh" -n 5 "$build"
[ "$status" -eq 0 ]
