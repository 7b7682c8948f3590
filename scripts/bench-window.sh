#!/usr/bin/env bash
# Window benchmark: a scripted 60 s drive at 1280x720 under Xvfb with Mesa's software GL.
# Writes bench/results/window.txt (frame-time median and p99, time to first frame, peak memory).
# Usage: scripts/bench-window.sh [build-dir] [extra qv_bench_window args...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
shift || true
if [ ! -x "$BUILD_DIR/bench/qv_bench_window" ]; then
  scripts/setup.sh "$BUILD_DIR"
fi
mkdir -p bench/results
# A private server every time, so a desktop's compositor or GPU never colours the figures.
QV_FORCE_XVFB=1 scripts/with-display.sh "$BUILD_DIR/bench/qv_bench_window" --out bench/results/window.txt "$@"
