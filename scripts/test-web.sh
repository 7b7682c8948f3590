#!/usr/bin/env bash
# The browser tests: builds the web version (its libraries from the cache scripts/web-deps.sh
# keeps), then plays it in Debian's headless Chromium through puppeteer-core (tests/web).
# Second to scripts/test.sh: a cold cache spends minutes building the libraries first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
cd tests/web
if ! command -v npm >/dev/null; then  # Debian's nodejs comes without it
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm
fi
# puppeteer-core only talks to the browser; it downloads none.
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test --test-concurrency=1 --test-timeout=300000
