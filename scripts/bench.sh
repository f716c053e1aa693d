#!/usr/bin/env bash
# Builds the benchmarks that compare our layers with the bare statements, runs each several times and
# prints, per comparison, the median of the per-repetition ratios (ours / bare; for the part lines, our
# rate as a share of the bare rate). Ours and bare run in the same process, their repetitions
# interleaved, so a load that comes and goes weighs on both.
#   scripts/bench.sh [--reps N] [--only NAME[,NAME...]] [--no-build] [BUILD_DIR]
#   --reps N     repetitions per comparison (default 5)
#   --only NAME  only these benchmarks: list, product_list, service_order_list, stock_lookup,
#                part_lines, db, restore
#   --no-build   run what is built
# Each line shows the median ratio of wall time and of CPU time, and the goal.
source "$(cd "$(dirname "$0")" && pwd)/common.sh"

reps=5
only=""
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --reps)
      reps="${2:?--reps precisa de um número}"
      shift 2
      ;;
    --only)
      only="${2:?--only precisa de um nome}"
      shift 2
      ;;
    --no-build)
      build=0
      shift
      ;;
    -h | --help)
      sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    -*)
      echo "Opção desconhecida: $1" >&2
      exit 2
      ;;
    *)
      BUILD_DIR="$1"
      shift
      ;;
  esac
done
case "$reps" in '' | *[!0-9]* | 0)
  echo "--reps precisa de um número maior que zero." >&2
  exit 2
  ;;
esac

# name, target, folder under bench/
BENCHES=(
  "list list_bench lists"
  "product_list product_list_bench lists"
  "service_order_list os_list_bench service_order_list"
  "stock_lookup stock_lookup_bench stock_lookup"
  "part_lines part_lines_bench part_lines"
  "db db_bench db"
  "restore restore_bench restore"
)

chosen=()
for entry in "${BENCHES[@]}"; do
  read -r name _ <<<"$entry"
  if [ -z "$only" ] || [[ ",$only," == *",$name,"* ]]; then chosen+=("$entry"); fi
done
if [ ${#chosen[@]} -eq 0 ]; then
  echo "Nenhum benchmark com o nome \"$only\"." >&2
  exit 2
fi

if [ "$build" -eq 1 ]; then
  [ -f "$BUILD_DIR/build.ninja" ] || configure "$(unity_choice)"
  targets=()
  for entry in "${chosen[@]}"; do
    read -r _ target _ <<<"$entry"
    targets+=("$target")
  done
  cmake --build "$BUILD_DIR" -j "${VELK_JOBS:-4}" --target "${targets[@]}"
fi

export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit; if (NR % 2) print v[(NR + 1) / 2];
                   else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Runs the benchmark program `binary` with the pairs "label ours bare goal" given after it, all their
# benchmarks in one process with interleaved repetitions; prints each pair's median ratios.
run_pairs() {
  local binary="$1" label ours bare goal names=() pair
  shift
  for pair in "$@"; do
    IFS='|' read -r label ours bare goal <<<"$pair"
    names+=("$ours" "$bare")
  done
  local filter
  # A benchmark with its own minimum time is named "BM_X/min_time:2.000".
  filter="^($(IFS='|'; echo "${names[*]}"))(/|\$)"
  local csv="$work/$(basename "$binary").csv"
  if ! "$binary" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=false \
    --benchmark_color=false --benchmark_out="$csv" --benchmark_out_format=csv >"$work/console.txt" 2>&1; then
    echo "  $(basename "$binary") falhou:" >&2
    tail -n 20 "$work/console.txt" >&2
    return 0
  fi
  for pair in "$@"; do
    IFS='|' read -r label ours bare goal <<<"$pair"
    # One line per repetition, in the order run: the i-th of ours goes with the i-th of bare.
    awk -F, -v ours="$ours" -v bare="$bare" '
      # The repetitions alone: the aggregates (BM_X_mean, ...) are left out.
      $1 ~ /_(mean|median|stddev|cv)"?$/ { next }
      { name = $1; gsub(/"/, "", name); sub(/\/.*/, "", name); $1 = name }
      $1 == ours && $9 != "true" { o[++no] = $3; oc[no] = $4 }
      $1 == bare && $9 != "true" { b[++nb] = $3; bc[nb] = $4 }
      END { for (i = 1; i <= no && i <= nb; ++i) if (b[i] > 0 && bc[i] > 0)
              printf "%.4f %.4f %s %s\n", o[i] / b[i], oc[i] / bc[i], o[i], b[i] }' "$csv" >"$work/pairs.txt"
    if [ ! -s "$work/pairs.txt" ]; then
      printf '  %-34s sem resultado (erro no benchmark?)\n' "$label"
      continue
    fi
    local real cpu oursMed bareMed all
    real=$(cut -d' ' -f1 "$work/pairs.txt" | median)
    cpu=$(cut -d' ' -f2 "$work/pairs.txt" | median)
    oursMed=$(cut -d' ' -f3 "$work/pairs.txt" | median)
    bareMed=$(cut -d' ' -f4 "$work/pairs.txt" | median)
    all=$(cut -d' ' -f1 "$work/pairs.txt" | awk '{ printf "%s%.2f", (NR > 1 ? " " : ""), $1 }')
    unit=$(awk -F, -v ours="$ours" '{ n = $1; gsub(/"/, "", n); sub(/\/.*/, "", n) } n == ours { print $5; exit }' "$csv")
    printf '  %-34s %6.2fx (CPU %5.2fx)  meta <= %s   [%s %s / %s %s; %s]\n' "$label" "$real" "$cpu" \
      "$goal" "$(printf '%.4g' "$oursMed")" "$unit" "$(printf '%.4g' "$bareMed")" "$unit" "$all"
  done
}

for entry in "${chosen[@]}"; do
  read -r name target folder <<<"$entry"
  binary="$BUILD_DIR/bench/$folder/$target"
  if [ ! -x "$binary" ]; then
    echo "$name: $binary não foi compilado." >&2
    continue
  fi
  echo "$name ($target, mediana de $reps; carga $(cut -d' ' -f1-3 /proc/loadavg)):"
  case "$name" in
    list)
      run_pairs "$binary" "página (1.000.000 linhas)|BM_PageList|BM_PageBareClient|1.15x" \
        "abertura|BM_OpenList|BM_OpenBareClient|1.10x"
      ;;
    product_list)
      run_pairs "$binary" "página (100.000 produtos)|BM_ProductPageList|BM_ProductPageBareClient|1.15x" \
        "abertura|BM_ProductOpenList|BM_ProductOpenBareClient|1.10x"
      ;;
    service_order_list)
      run_pairs "$binary" "página (1.000.000 O.S.)|BM_OSPageList|BM_OSPageBareWithStatus|1.15x"
      ;;
    stock_lookup)
      run_pairs "$binary" "abertura (100.000 produtos)|BM_OpenStockLookup|BM_OpenBareQuery|1.20x"
      ;;
    db)
      run_pairs "$binary" "leitura (100.000 linhas)|BM_FetchOurLayer|BM_FetchBareClient|1.10x" \
        "inclusão (10.000 linhas)|BM_InsertOurLayer|BM_InsertBareClient|1.10x"
      ;;
    restore)
      # gbak alone lists no lines; against gbak -v the same work is compared.
      run_pairs "$binary" "embarcado (250.000 linhas)|BM_RestoreEmbeddedOurs|BM_RestoreEmbeddedGbak|1.10x" \
        "servidor (250.000 linhas)|BM_RestoreServerOurs|BM_RestoreServerGbak|1.10x" \
        "embarcado, contra gbak -v|BM_RestoreEmbeddedOurs|BM_RestoreEmbeddedGbakVerbose|1.10x" \
        "servidor, contra gbak -v|BM_RestoreServerOurs|BM_RestoreServerGbakVerbose|1.10x"
      ;;
    part_lines)
      : >"$work/part_lines.txt"
      for ((i = 0; i < reps; ++i)); do
        # The program's exit status says whether the goal was met; every run is reported.
        "$binary" >"$work/console.txt" 2>&1 || true
        sed -n 's/^ratio: \([0-9.]*\) %.*/\1/p' "$work/console.txt" >>"$work/part_lines.txt"
      done
      if [ ! -s "$work/part_lines.txt" ]; then
        echo "  part_lines_bench falhou:" >&2
        tail -n 20 "$work/console.txt" >&2
        continue
      fi
      printf '  %-34s %6s %%  da inclusão nua  meta >= 50 %%   [%s]\n' "linhas postadas pelas regras" \
        "$(median <"$work/part_lines.txt")" "$(tr '\n' ' ' <"$work/part_lines.txt" | sed 's/ $//')"
      ;;
  esac
done
