#!/usr/bin/env bash
# Window benchmark: a scripted 60 s drive at 1280x720 under Xvfb with Mesa's software GL.
# Writes bench/results/window.txt, or window-<N>cores.txt with --cores, and -<quality> before
# .txt with --quality (frame-time median and p99, time to first frame, peak memory).
# Usage: scripts/bench-window.sh [--cores N] [--quality low|medium|high|all] [build-dir] [extra qv_bench_window args...]
#   --cores N    the software rasteriser gets N threads (LP_NUM_THREADS) and the process N CPUs
#                (taskset), the size of a weak phone's budget with N=2
#   --quality Q  the graphics setting to measure; all: low, medium and high in turn
set -euo pipefail
cd "$(dirname "$0")/.."
CORES=""
if [ "${1:-}" = "--cores" ]; then
  CORES="${2:?--cores needs a number}"
  shift 2
  if ! [[ "$CORES" =~ ^[1-9][0-9]*$ ]] || [ "$CORES" -gt "$(nproc)" ]; then
    echo "bench-window: --cores wants 1 to $(nproc), not '$CORES'" >&2
    exit 2
  fi
fi
QUALITIES=()
if [ "${1:-}" = "--quality" ]; then
  case "${2:-}" in
    low | medium | high) QUALITIES=("$2") ;;
    all) QUALITIES=(low medium high) ;;
    *) echo "bench-window: --quality wants low, medium, high or all, not '${2:-}'" >&2; exit 2 ;;
  esac
  shift 2
fi
BUILD_DIR="${1:-build}"
shift || true
if [ ! -x "$BUILD_DIR/bench/qv_bench_window" ]; then
  scripts/setup.sh "$BUILD_DIR"
fi
mkdir -p bench/results
OUT=bench/results/window.txt
PIN=()
if [ -n "$CORES" ]; then
  OUT="bench/results/window-${CORES}cores.txt"
  export LP_NUM_THREADS="$CORES"
  PIN=(taskset -c "0-$((CORES - 1))")
fi
# A private server every time, so a desktop's compositor or GPU never colours the figures.
if [ ${#QUALITIES[@]} -eq 0 ]; then
  QV_FORCE_XVFB=1 scripts/with-display.sh "${PIN[@]}" "$BUILD_DIR/bench/qv_bench_window" --out "$OUT" "$@"
  exit
fi
for q in "${QUALITIES[@]}"; do
  QV_FORCE_XVFB=1 scripts/with-display.sh "${PIN[@]}" "$BUILD_DIR/bench/qv_bench_window" \
    --out "${OUT%.txt}-$q.txt" --quality "$q" "$@"
done
