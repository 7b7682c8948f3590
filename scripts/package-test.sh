#!/usr/bin/env bash
# The package as a player gets it: builds the .deb from a built tree, unpacks it into a scratch
# root, and has the installed binary win level 1 headless with the autopilot, reading the
# content installed beside it. Usage: scripts/package-test.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$(cd "${1:?usage: package-test.sh BUILD_DIR}" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/qv-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# Its own package folder, so a run beside scripts/package.sh never shares CPack's work files.
(cd "$BUILD_DIR" && timeout 120 cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  exit 1
}
deb=("$scratch"/out/quorvant_*_amd64.deb)
[ -f "${deb[0]}" ] || { echo "package-test: no quorvant_<version>_amd64.deb made" >&2; exit 1; }
dpkg-deb -x "${deb[0]}" "$scratch/root"
game="$scratch/root/usr/games/quorvant"

"$game" --version | grep -q '^quorvant [0-9]' || { echo "package-test: --version failed" >&2; exit 1; }
for f in usr/share/applications/io.quorvant.Quorvant.desktop usr/share/metainfo/io.quorvant.Quorvant.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/quorvant.png usr/share/icons/hicolor/256x256/apps/quorvant.png \
  usr/share/quorvant/locale/de/LC_MESSAGES/quorvant.mo usr/share/quorvant/locale/fr/LC_MESSAGES/quorvant.mo; do
  [ -s "$scratch/root/$f" ] || { echo "package-test: $f missing from the package" >&2; exit 1; }
done

out="$(timeout 120 "$game" --headless --level 1 --autopilot --data-dir "$scratch/data" --log-level debug 2>&1)" || {
  echo "$out" >&2
  echo "package-test: the installed game failed" >&2
  exit 1
}
# The installed copy, not the build tree's, so a package without its content cannot pass.
grep -qF "content from $scratch/root/usr/share/quorvant" <<<"$out" || {
  echo "$out" | grep -v '^\[' >&2
  echo "package-test: the installed game did not read its installed content" >&2
  exit 1
}
grep -q "level 1 won" <<<"$out" || {
  echo "$out" | tail -20 >&2
  echo "package-test: level 1 was not won" >&2
  exit 1
}
echo "package-test: $(basename "${deb[0]}") installs and wins level 1"
