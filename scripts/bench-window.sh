#!/usr/bin/env bash
# Window benchmark: a scripted 60 s drive at 1280x720 under Xvfb with Mesa's software GL.
# Writes bench/results/window.txt, or window-<N>cores.txt with --cores, -<quality> with --quality
# and -level<L> with --level before .txt (frame-time median and p99, time to first frame, peak memory).
# Usage: scripts/bench-window.sh [--cores N|LIST] [--quality low|medium|high|all] [--level L|shipped]
#                                [build-dir] [extra qv_bench_window args...]
#   --cores N     the software rasteriser gets N threads (LP_NUM_THREADS) and the process N CPUs
#                 (taskset, CPUs 0..N-1), the size of a weak phone's budget with N=2
#   --cores LIST  the same on exactly the CPUs listed (taskset syntax: 4,9 or 6-7), so two runs
#                 side by side, or a run beside a busy build, need not share cores
#   --quality Q   the graphics setting to measure; all: low, medium and high in turn
#   --level L     a shipped level played by the autopilot with its HUD, stops and panels instead
#                 of the city; shipped: levels 1, 11 and 20 in turn
set -euo pipefail
cd "$(dirname "$0")/.."
CORES="" CPUS=""
QUALITIES=()
LEVELS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cores)
      arg="${2:?--cores needs a number or a CPU list}"
      shift 2
      if [[ "$arg" =~ ^[1-9][0-9]*$ ]]; then
        CORES="$arg"
        CPUS="0-$((CORES - 1))"
      elif [[ "$arg" =~ ^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$ ]]; then
        CPUS="$arg"
        # One rasteriser thread per CPU listed.
        CORES=0
        IFS=, read -ra parts <<< "$arg"
        for p in "${parts[@]}"; do
          if [[ "$p" == *-* ]]; then CORES=$((CORES + ${p#*-} - ${p%-*} + 1)); else CORES=$((CORES + 1)); fi
        done
      else
        echo "bench-window: --cores wants a count or a CPU list like 4,9 or 6-7, not '$arg'" >&2
        exit 2
      fi
      if [ "$CORES" -lt 1 ] || [ "$CORES" -gt "$(nproc)" ] || ! taskset -c "$CPUS" true 2>/dev/null; then
        echo "bench-window: --cores '$arg' is not 1 to $(nproc) CPUs this machine has" >&2
        exit 2
      fi
      ;;
    --quality)
      case "${2:-}" in
        low | medium | high) QUALITIES=("$2") ;;
        all) QUALITIES=(low medium high) ;;
        *) echo "bench-window: --quality wants low, medium, high or all, not '${2:-}'" >&2; exit 2 ;;
      esac
      shift 2
      ;;
    --level)
      case "${2:-}" in
        shipped) LEVELS=(1 11 20) ;;
        *) if [[ "${2:-}" =~ ^[1-9][0-9]*$ ]]; then LEVELS=("$2"); else
             echo "bench-window: --level wants a level number or 'shipped', not '${2:-}'" >&2; exit 2
           fi ;;
      esac
      shift 2
      ;;
    *) break ;;
  esac
done
BUILD_DIR="${1:-build}"
shift || true
if [ ! -x "$BUILD_DIR/bench/qv_bench_window" ]; then
  scripts/setup.sh "$BUILD_DIR"
fi
mkdir -p bench/results
BASE=bench/results/window
PIN=()
if [ -n "$CORES" ]; then
  BASE="bench/results/window-${CORES}cores"
  export LP_NUM_THREADS="$CORES"
  PIN=(taskset -c "$CPUS")
fi
[ ${#QUALITIES[@]} -eq 0 ] && QUALITIES=("")
[ ${#LEVELS[@]} -eq 0 ] && LEVELS=("")
# A private server every time, so a desktop's compositor or GPU never colours the figures.
for lv in "${LEVELS[@]}"; do
  for q in "${QUALITIES[@]}"; do
    out="$BASE${q:+-$q}${lv:+-level$lv}.txt"
    args=(--out "$out")
    [ -n "$q" ] && args+=(--quality "$q")
    [ -n "$lv" ] && args+=(--level "$lv")
    QV_FORCE_XVFB=1 scripts/with-display.sh "${PIN[@]}" "$BUILD_DIR/bench/qv_bench_window" "${args[@]}" "$@"
  done
done
