#!/usr/bin/env bash
# Builds the web version (quorvant.html/.js/.wasm/.data in build-web/app, and the served site
# in build-web/site: compressed, installable, able to start offline) and serves the site.
# Usage: scripts/web.sh [--build-only] [port [https-port]]   (defaults 8080 and 8443, on every
# interface: this machine opens http://localhost:8080/quorvant.html, a phone on the same network
# https://<this machine's address>:8443/quorvant.html, see the README)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_ONLY=0
if [ "${1:-}" = "--build-only" ]; then BUILD_ONLY=1; shift; fi
PORT="${1:-8080}"
HTTPS_PORT="${2:-8443}"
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

# Only build-web/site is served; the certificate and its keys live beside it in build-web/cert.
echo "web: serving build-web/site (Ctrl-C stops)"
exec python3 scripts/serve.py build-web/site --port "$PORT" --https-port "$HTTPS_PORT" --cert-dir build-web/cert
