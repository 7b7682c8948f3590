#!/usr/bin/env bash
# Builds the Debian package (quorvant_<version>_amd64.deb) with CPack and checks it with lintian.
# Usage: scripts/package.sh [build-dir]   (default build-release, configured with the release preset;
# an existing build dir, such as CI's build/, is packaged as it was configured)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-release}"
if [ "$BUILD_DIR" = build-release ]; then export QV_PRESET=release; fi
QV_WITH_TOOLS=1 scripts/setup.sh "$BUILD_DIR"
rm -f "$BUILD_DIR"/package/quorvant_*.deb
(cd "$BUILD_DIR" && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=("$BUILD_DIR"/package/quorvant_*_amd64.deb)
# Warnings are reported; errors fail the build.
lintian --fail-on error "${deb[0]}"
echo "package: ${deb[0]}"
