#!/usr/bin/env bash
# Runs the benchmarks (not tests) and writes their figures, with the machine, to bench/results/:
# runtime.txt (Google Benchmark: per-frame runtime costs, whole levels played by the autopilot)
# and level.txt (the headless game as a player's machine starts it: level build, speed, memory).
# Usage: scripts/bench.sh [benchmark filter]
set -euo pipefail
cd "$(dirname "$0")/.."
# An existing build is brought up to date as configured; a fresh checkout is set up first.
if [ -f build/CMakeCache.txt ]; then cmake --build build; else scripts/setup.sh build; fi
mkdir -p bench/results
machine() {
  echo "date: $(date -u +%Y-%m-%dT%H:%MZ)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //') ($(nproc) cores)"
  echo "memory: $(free -h | awk '/Mem:/ {print $2}')"
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine inflates the figures)"
  echo "build: RelWithDebInfo (-O2 -g), g++ $(g++ -dumpfullversion)"
}
{
  machine
  echo
  build/bench/qv_bench --benchmark_min_time=1 --benchmark_filter="${1:-.}" 2>/dev/null
} | tee bench/results/runtime.txt

# Best of three: the machine's other work only ever adds time.
best() { sort -g | head -1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { /usr/bin/time -f "%e %U %S %M" -o "$data/t" build/app/quorvant --headless --data-dir "$data" "$@" > "$data/out"; cat "$data/t"; }
{
  machine
  echo
  for i in 1 2 3; do run --level 1 --autopilot --frames 1; done > "$data/build"
  echo "level 1 build, process start to first frame: $(awk '{print $1}' "$data/build" | best) s wall (best of 3)"
  for i in 1 2 3; do run --level 20 --autopilot --profile; done > "$data/l20"
  echo "level 20 played by the autopilot, whole process: $(awk '{print $1}' "$data/l20" | best) s wall," \
       "$(awk '{print $2 + $3}' "$data/l20" | best) s CPU (best of 3)"
  echo "  peak memory $(awk '{print $4 / 1024}' "$data/l20" | best) MB resident"
  echo "  the last run's own report:"
  sed 's/^/    /' "$data/out" | tail -9
} | tee bench/results/level.txt
