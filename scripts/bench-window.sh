#!/usr/bin/env bash
# Window benchmark: a scripted 60 s drive at 1280x720 under Xvfb with Mesa's software GL.
# Writes bench/results/window.txt, or window-<N>cores.txt with --cores (frame-time median and
# p99, time to first frame, peak memory).
# Usage: scripts/bench-window.sh [--cores N] [build-dir] [extra qv_bench_window args...]
#   --cores N  the software rasteriser gets N threads (LP_NUM_THREADS) and the process N CPUs
#              (taskset), the size of a weak phone's budget with N=2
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
QV_FORCE_XVFB=1 scripts/with-display.sh "${PIN[@]}" "$BUILD_DIR/bench/qv_bench_window" --out "$OUT" "$@"
