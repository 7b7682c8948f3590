#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then starts the game.
# Arguments are passed to quorvant (for example --headless, --fullscreen, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/app/quorvant "$@"
