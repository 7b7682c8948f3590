#!/usr/bin/env bash
# Builds the web version (quorvant.html/.js/.wasm/.data in build-web/app) and serves it.
# Usage: scripts/web.sh [--build-only] [port]   (default port 8080, on every interface, so a
# phone on the same network can open http://<this machine's address>:8080/quorvant.html)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_ONLY=0
if [ "${1:-}" = "--build-only" ]; then BUILD_ONLY=1; shift; fi
PORT="${1:-8080}"
export QV_WEB_CACHE="${QV_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/quorvant-web}"
# Debian's emscripten finds its JavaScript helpers (acorn) in Debian's node module folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

QV_WEB=1 scripts/setup.sh --packages-only
scripts/web-deps.sh "$QV_WEB_CACHE"
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF \
  -DQV_WERROR="$WERROR" -DQV_WEB_PREFIX="$QV_WEB_CACHE/prefix" >/dev/null
cmake --build build-web --parallel "${QV_JOBS:-4}"
ls -l build-web/app/quorvant.{html,js,wasm,data}
if [ "$BUILD_ONLY" = 1 ]; then exit 0; fi

echo "web: open http://localhost:$PORT/quorvant.html here (Ctrl-C stops)"
for ip in $(hostname -I 2>/dev/null); do
  case "$ip" in *:*) ;; *) echo "     or http://$ip:$PORT/quorvant.html from a phone on the same network" ;; esac
done
cd build-web/app && exec python3 -m http.server "$PORT"
