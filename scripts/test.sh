#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
ctest --test-dir build --output-on-failure --parallel "${QV_JOBS:-$(nproc)}" --timeout 600
