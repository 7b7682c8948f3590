#!/usr/bin/env bash
# Installs the Debian packages Quorvant needs (if missing), then configures and builds it.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
# Configures with a preset from CMakePresets.json: QV_PRESET, else ci under CI=true, else dev.
# QV_JOBS caps the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
shift || true

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libbullet-dev
  fonts-dejavu-core libstb-dev libsqlite3-dev libtweeny-dev libcli11-dev libspdlog-dev
  libtomlplusplus-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri default-jdk-headless gettext fonttools openssl
)
# Packaging and lint tools (scripts/package.sh, scripts/lint.sh, .ci/run); a player needs none.
TOOL_PACKAGES=(lintian clang-format clang-tidy)
if [ "${QV_WITH_TOOLS:-}" = 1 ] || [ "${CI:-}" = "true" ]; then PACKAGES+=("${TOOL_PACKAGES[@]}"); fi
# The web build (scripts/web.sh, scripts/test-web.sh) asks for these too with QV_WEB=1.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev tcl chromium fonts-dejavu-core libstb-dev nodejs brotli)
if [ "${QV_WEB:-}" = "1" ]; then PACKAGES+=("${WEB_PACKAGES[@]}"); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$BUILD_DIR" = "--packages-only" ]; then exit 0; fi

PRESET="${QV_PRESET:-dev}"
if [ -z "${QV_PRESET:-}" ] && [ "${CI:-}" = "true" ]; then PRESET=ci; fi
cmake --preset "$PRESET" -B "$BUILD_DIR" "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${QV_JOBS:-$(nproc)}"
