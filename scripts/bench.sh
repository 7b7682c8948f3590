#!/usr/bin/env bash
# Runs the benchmarks (not tests) and writes their figures, with the machine, to bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
mkdir -p bench/results
machine() {
  echo "date: $(date -u +%Y-%m-%dT%H:%MZ)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //') ($(nproc) cores)"
  echo "memory: $(free -h | awk '/Mem:/ {print $2}')"
  echo "build: RelWithDebInfo (-O2 -g), g++ $(g++ -dumpfullversion)"
}
{
  machine
  echo
  build/bench/qv_bench --benchmark_min_time=1 --benchmark_filter="${1:-.}" 2>/dev/null
} | tee bench/results/runtime.txt
