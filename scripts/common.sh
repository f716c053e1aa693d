# Shared by run.sh and test.sh: install what is missing, then configure and build into build/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# The compiler cache hits across clones in other folders, precompiled headers included.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# ccache's default 5 GB holds barely one build with its precompiled headers, and the unity and
# per-source objects of one commit side by side evict each other; a size set by the user stays.
if command -v ccache >/dev/null && ccache --show-config 2>/dev/null | grep -q '(default) max_size'; then
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
fi

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-translations-l10n libqt6opengl6-dev libxkbcommon-dev qt6-charts-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  zlib1g-dev libjpeg-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils unzip fonts-dejavu-core locales clang-format
  # Reports draw with DejaVu alone; the report tests run again beside these desktop fonts.
  fonts-liberation2 fonts-urw-base35
  # The contract documents are OpenDocument files, zips read and written with libzip.
  libzip-dev
)
# Installed when root can; without them the screenshots under a real X server are skipped.
OPTIONAL_PACKAGES=(xvfb xauth)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "$(id -u)" -eq 0 ]; then
    for p in "${OPTIONAL_PACKAGES[@]}"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Instalando pacotes: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Faltam pacotes. Instale com:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

# The folder a Config.ini's PATH_SCRIPT names (section DATABASE, names in any case), empty without one.
configured_scripts_folder() { # config.ini
  [ -f "$1" ] || return 0
  awk '{ sub(/\r$/, "") }
       /^[ \t]*\[/ { section = toupper($0); gsub(/[ \t]/, "", section); next }
       section == "[DATABASE]" && toupper($0) ~ /^[ \t]*PATH_SCRIPT[ \t]*=/ {
         sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t]+$/, ""); print; exit }' "$1"
}

# Puts the shipped update scripts (database/updates) in the folder where the program looks for them:
# the PATH_SCRIPT of the program's Config.ini, or the folder it writes there by default. The program
# applies them at its next start, after its backup. With an owner, the folder and files are that user's.
install_update_scripts() { # config.ini default-folder [owner]
  local folder owner="${3:-}"
  folder="$(configured_scripts_folder "$1")"
  folder="${folder:-$2}"
  local as=()
  [ -n "$owner" ] && as=(-o "$owner" -g "$(id -gn "$owner")")
  install -d "${as[@]}" "$folder" &&
    install -m 0644 "${as[@]}" "$ROOT"/database/updates/VELK-*.sql "$folder/" || {
    echo "Não foi possível copiar os scripts de atualização para $folder." >&2
    return 1
  }
  echo "Scripts de atualização do banco em $folder"
}

ensure_locale() {
  # The program expects a Brazilian short date format; generate pt_BR.UTF-8 when root can.
  if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf8$'; then
    if [ "$(id -u)" -eq 0 ] && [ -f /etc/locale.gen ]; then
      sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
      grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' >> /etc/locale.gen
      locale-gen >/dev/null 2>&1 || true
    fi
  fi
}

check_format() {
  # The tree keeps the project's .clang-format; a file off it fails the run.
  local files
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(cd "$ROOT" && git ls-files '*.cpp' '*.h')
  else
    files=$(cd "$ROOT" && find src tests tools bench -name '*.cpp' -o -name '*.h')
  fi
  (cd "$ROOT" && echo "$files" | xargs clang-format --dry-run --Werror) || {
    echo "Arquivos fora do formato do projeto: rode clang-format -i neles." >&2
    return 1
  }
}

# Prints a step's wall time in a line of its own ("tempo: NAME<tab>SECONDS"), for the CI log and
# scripts/ci-budget.sh; returns the step's status.
timed() {
  local name="$1" start status=0
  shift
  start=$(date +%s)
  "$@" || status=$?
  printf 'tempo: %s\t%d\n' "$name" $(($(date +%s) - start))
  return "$status"
}

build_all() {
  local unity stats_log status=0
  unity="$(unity_choice)"
  timed configuração configure "$unity"
  # This build's own cache figures, apart from other builds sharing the cache.
  stats_log="$BUILD_DIR/ccache-stats.log"
  : >"$stats_log"
  timed compilação env CCACHE_STATSLOG="$stats_log" cmake --build "$BUILD_DIR" -j "${VELK_JOBS:-$(nproc)}" "$@" ||
    status=$?
  if [ "$status" -ne 0 ] && [ "$unity" = ON ]; then
    # Two sources of one batch may clash (same file-local name); one object per source still builds.
    echo "A compilação em lotes falhou; compilando um arquivo por vez." >&2
    configure OFF
    status=0
    timed compilação env CCACHE_STATSLOG="$stats_log" cmake --build "$BUILD_DIR" -j "${VELK_JOBS:-$(nproc)}" "$@" ||
      status=$?
  fi
  print_cache_stats "$stats_log"
  return "$status"
}

configure() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELK_UNITY_BUILD="$1"
  else
    cmake -S "$ROOT" -B "$BUILD_DIR" -DVELK_UNITY_BUILD="$1" >/dev/null
  fi
  refresh_stale_moc
}

# VELK_UNITY_BUILD: ON compiles each library in batches of sources, OFF (the default) one object per
# source; "auto" (CI) batches only when the compiler cache cannot help, as on a new machine.
unity_choice() {
  local choice="${VELK_UNITY_BUILD:-OFF}" cached sources
  if [ "$choice" = auto ]; then
    choice=OFF
    if ! command -v ccache >/dev/null || [ "$(ccache --get-config disable 2>/dev/null)" = true ]; then
      choice=ON
    else
      sources=$(find "$ROOT/src" "$ROOT/tests" "$ROOT/tools" "$ROOT/bench" -name '*.cpp' | wc -l)
      cached=$(ccache --print-stats 2>/dev/null | awk '$1 == "files_in_cache" { print $2 }')
      [ "${cached:-0}" -ge "$sources" ] || choice=ON
    fi
    [ "$choice" = OFF ] || echo "Cache do compilador vazio: compilação em lotes." >&2
  fi
  echo "$choice"
}

# Ninja reruns a target's moc step only for the files of its last scan, so a source added since would
# link without its moc code. A target whose moc settings (rewritten by the configure when its source
# list changes) are newer than its last moc run runs it again.
refresh_stale_moc() {
  local info stamp
  while IFS= read -r info; do
    stamp="${info%/CMakeFiles/*}/$(basename "$(dirname "$info")" .dir)/timestamp"
    if [ -f "$stamp" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
  done < <(find "$BUILD_DIR" -path '*_autogen.dir/AutogenInfo.json')
}

print_cache_stats() {
  command -v ccache >/dev/null || return 0
  if [ "$(ccache --get-config disable 2>/dev/null)" = "true" ]; then
    echo "Cache do compilador desativado (ccache: disable = true)."
    return 0
  fi
  CCACHE_STATSLOG="$1" ccache --show-log-stats --verbose 2>/dev/null | awk '
    /^ *Hits:/ && !seen_hits++ { hits = $2; total = $4 }
    /^ *Misses:/ && !seen_misses++ { misses = $2 }
    /^ *Direct:/ && !seen_direct++ { direct = $2 }
    /^ *Preprocessed:/ && !seen_pre++ { pre = $2 }
    /^ *Uncacheable/ && !seen_unc++ { for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+$/) { uncacheable = $i; break } }
    END {
      if (total == "" || total == 0) { print "Cache do compilador: nenhuma compilação."; exit }
      printf "Cache do compilador: acertos %d de %d (%.1f %%; diretos %d, pré-processados %d), falhas %d", \
        hits, total, 100 * hits / total, direct, pre, misses
      if (uncacheable) printf ", sem cache %d", uncacheable
      print "."
    }'
}
