#!/usr/bin/env bash
# The gallery: stills of every screen from the real window under Xvfb and software GL
# (scripts/gallery-shots.txt), and the golden-image test over a few of them.
#   scripts/gallery.sh [--only REGEX] [build-dir]     every shot, 1280x720, into <build-dir>/gallery/
#   scripts/gallery.sh --golden [build-dir]           the golden shots at 640x360, compared with
#                                                     tests/golden/; failures leave NAME.actual.png
#                                                     and NAME.diff.png in <build-dir>/golden/
#   scripts/gallery.sh --refresh-golden [build-dir]   store those shots as the new references
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
# The references: the menu, a level's first frame, a station stop, a panel.
GOLDEN="menu level1-start station-stop menu-settings"
MODE=gallery
ONLY=.
while [ $# -gt 0 ]; do
  case "$1" in
    --gallery) MODE=gallery; shift ;;
    --golden) MODE=golden; shift ;;
    --refresh-golden) MODE=refresh; shift ;;
    --only) ONLY="${2:?--only needs a pattern}"; shift 2 ;;
    -*) echo "gallery: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
BUILD_DIR="$(cd "${1:-build}" 2>/dev/null && pwd || echo "$ROOT/${1:-build}")"
GAME="$BUILD_DIR/app/quorvant"
DIFF="$BUILD_DIR/tests/qv_image_diff"
if [ ! -x "$GAME" ] || [ ! -x "$DIFF" ]; then
  scripts/setup.sh "$BUILD_DIR"
fi

# One private server for the whole run, and Mesa's software rasteriser whatever the machine has:
# the references are llvmpipe's pixels.
if [ -z "${QV_GALLERY_DISPLAY:-}" ]; then
  export QV_GALLERY_DISPLAY=1 QV_FORCE_XVFB=1
  flag=--$MODE
  [ "$MODE" = refresh ] && flag=--refresh-golden
  exec scripts/with-display.sh "$0" "$flag" --only "$ONLY" "$BUILD_DIR"
fi
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy
# The same words on every machine: English unless a shot asks for another language.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=

case "$MODE" in
  gallery) OUT="$BUILD_DIR/gallery"; SIZE=1280x720 ;;
  *) OUT="$BUILD_DIR/golden"; SIZE=640x360 ;;
esac
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# NAME FRAMES [options] [| events]: one still, with its own saved progress and input script.
shoot() {
  local line="$1" name frames rest opts events
  read -r name frames rest <<<"$line"
  opts="${rest%%|*}"
  events=""
  [[ "$rest" == *"|"* ]] && events="${rest#*|}"
  mkdir -p "$WORK/$name"
  local input=()
  if [ -n "$events" ]; then
    tr ';' '\n' <<<"$events" >"$WORK/$name/input.txt"
    input=(--input "$WORK/$name/input.txt")
  fi
  # shellcheck disable=SC2086  # the options are words from the shot list
  if ! timeout 120 "$GAME" --data-dir "$WORK/$name" --shot "$OUT/$name.png" --frames "$frames" \
    --window-size "$SIZE" --log-level info --pref Language=1 $opts "${input[@]}" >"$WORK/$name/log" 2>&1; then
    echo "gallery: $name failed:" >&2
    cat "$WORK/$name/log" >&2
    return 1
  fi
  # The references are llvmpipe's pixels: any other rasteriser's picture is not comparable.
  if ! grep -q "drawn by llvmpipe" "$WORK/$name/log"; then
    echo "gallery: $name was not drawn by Mesa's llvmpipe:" >&2
    grep -- "--shot" "$WORK/$name/log" >&2 || cat "$WORK/$name/log" >&2
    return 1
  fi
}
export -f shoot
export GAME OUT WORK SIZE

shots() { grep -v '^\s*#' scripts/gallery-shots.txt | grep -v '^\s*$'; }
if [ "$MODE" = gallery ]; then
  list="$(shots | grep -E "^($ONLY)" || true)"
else
  list="$(shots | grep -E "^($(tr ' ' '|' <<<"$GOLDEN")) ")"
fi
[ -n "$list" ] || { echo "gallery: no shot matches '$ONLY'" >&2; exit 2; }
# A whole run starts clean, so a renamed shot leaves no stale picture behind.
[ "$MODE" = gallery ] && [ "$ONLY" = . ] && rm -f "$OUT"/*.png
start=$SECONDS
# Three at a time: each still is one window on the shared server; pixels do not depend on it.
if ! printf '%s\n' "$list" | xargs -d '\n' -P "${QV_JOBS:-3}" -I{} bash -c 'shoot "$1"' _ {}; then
  echo "gallery: some shots failed" >&2
  exit 1
fi
count=$(printf '%s\n' "$list" | wc -l)

case "$MODE" in
  gallery)
    {
      echo "<!doctype html><meta charset=utf-8><title>Quorvant gallery</title>"
      echo "<style>body{background:#222;color:#eee;font:14px sans-serif}figure{display:inline-block;margin:8px}"
      echo "img{width:640px;display:block}</style><h1>Quorvant gallery</h1>"
      # Every shot of the list taken so far, so an --only run keeps the others on the page.
      shots | while read -r name _; do
        [ -f "$OUT/$name.png" ] || continue
        echo "<figure><a href=\"$name.png\"><img src=\"$name.png\" alt=\"$name\"></a><figcaption>$name</figcaption></figure>"
      done
    } >"$OUT/index.html"
    echo "gallery: $count shots in $((SECONDS - start)) s: $OUT/index.html"
    ;;
  refresh)
    mkdir -p tests/golden
    for name in $GOLDEN; do cp "$OUT/$name.png" "tests/golden/$name.png"; done
    echo "gallery: stored $count references in tests/golden/ (review them before committing)"
    ;;
  golden)
    failed=0
    for name in $GOLDEN; do
      rm -f "$OUT/$name.actual.png" "$OUT/$name.diff.png"
      if [ ! -f "tests/golden/$name.png" ]; then
        echo "golden: no reference tests/golden/$name.png (scripts/gallery.sh --refresh-golden makes it)" >&2
        failed=1
        continue
      fi
      if ! "$DIFF" "tests/golden/$name.png" "$OUT/$name.png" "$OUT/$name.diff.png"; then
        cp "$OUT/$name.png" "$OUT/$name.actual.png"
        echo "golden: $name differs; see $OUT/$name.actual.png and $OUT/$name.diff.png" >&2
        failed=1
      fi
    done
    [ "$failed" = 0 ] || exit 1
    echo "golden: $count shots match their references"
    ;;
esac
