#!/usr/bin/env bash
# Web benchmark: the web build's compressed download, first menu frame and level 1's frame rate
# and game clock in headless Chromium (software WebGL) emulating a mid-range phone (tests/web/
# bench.mjs), beside the desktop build playing the same level under Xvfb.
# Writes bench/results/web.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only >/dev/null
[ -x build/app/quorvant ] || scripts/setup.sh build >/dev/null
(cd tests/web && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund --loglevel=error; })
OUT=bench/results/web.txt
{
  echo "# Web benchmark (scripts/bench-web.sh)"
  echo "date:            $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "machine:         $(nproc) cores, $(grep MemTotal /proc/meminfo | awk '{print $2, $3}') RAM; load at start $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "browser:         $(chromium --version 2>/dev/null | head -1), headless, SwiftShader"
  node tests/web/bench.mjs
  # The desktop build on the same level: wall time per frame of a windowed run (software GL,
  # vsync off under Xvfb), less the start-up measured by a one-frame run.
  export QV_FORCE_XVFB=1
  data="$(mktemp -d)"
  s0=$(date +%s.%N); scripts/with-display.sh build/app/quorvant --level 1 --autopilot --frames 1 --data-dir "$data" >/dev/null 2>&1; s1=$(date +%s.%N)
  scripts/with-display.sh build/app/quorvant --level 1 --autopilot --frames 1201 --data-dir "$data" >/dev/null 2>&1; s2=$(date +%s.%N)
  rm -rf "$data"
  awk -v a="$s0" -v b="$s1" -v c="$s2" 'BEGIN { printf "level 1 desktop: %.2f ms per frame (1200 frames, Mesa llvmpipe under Xvfb, start-up taken off)\n", ((c - b) - (b - a)) * 1000 / 1200 }'
  echo "load at end:     $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min; shared machine, figures are noisier above ~$(nproc))"
} | tee "$OUT"
