#!/usr/bin/env bash
# Refuses an include that points up the layers (docs/ARCHITECTURE.md, "Layers"):
#   app -> demos -> content -> game -> engine, and inside game/ the subsystems in the order below;
#   GL only in engine/render/gl, Bullet only in engine/physics, SDL only in engine/platform and app/;
#   engine/render never includes engine/platform.
# Also refuses a write to a shared flag from a file the flag table does not list (see below).
# Prints each offence as file:line and exits 1 when there is any.
set -uo pipefail
cd "$(dirname "$0")/.."

# Lowest first: a subsystem may include its own folder and those before it.
GAME_ORDER=(shared services vehicle world passengers outreach play frontend presentation)
# content/ has its builders of pieces (levels, assets, ui, effects, world, autopilot) in any order
# among themselves, then the level-aware components (hud), then the scene builders on top.
CONTENT_TOP=(hud scenes)

bad=0
report() { echo "check-layers: $1: $2"; bad=1; }

rank() {
  local i
  for i in "${!GAME_ORDER[@]}"; do [ "${GAME_ORDER[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo 99
}
content_rank() {
  local i
  for i in "${!CONTENT_TOP[@]}"; do [ "${CONTENT_TOP[$i]}" = "$1" ] && { echo $((i + 1)); return; }; done
  echo 0
}

while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  inc=$(sed -n 's/.*#include *["<]\([^">]*\)[">].*/\1/p' <<<"$text")
  [ -n "$inc" ] || continue
  where="$file:$line"
  case "$file" in
    engine/*)
      case "$inc" in game/* | content/* | demos/* | app/* | qv/*) report "$where" "the engine includes $inc";; esac ;;
    game/*)
      case "$inc" in content/* | demos/* | app/*) report "$where" "the game includes $inc";; esac ;;
    content/*)
      case "$inc" in demos/* | app/*) report "$where" "content includes $inc";; esac ;;
    demos/*)
      case "$inc" in app/*) report "$where" "a demo includes $inc";; esac ;;
  esac
  case "$inc" in
    epoxy/* | GL/*) case "$file" in engine/render/gl/*) ;; *) report "$where" "GL outside engine/render/gl: $inc";; esac ;;
    btBullet* | BulletCollision/* | BulletDynamics/* | LinearMath/* | bullet/*)
      case "$file" in engine/physics/*) ;; *) report "$where" "Bullet outside engine/physics: $inc";; esac ;;
    SDL.h | SDL2/* | SDL_*)
      case "$file" in engine/platform/* | app/*) ;; *) report "$where" "SDL outside engine/platform and app/: $inc";; esac ;;
  esac
  # The renderer sits below the platform backends: the window hands it what it needs.
  if [[ "$file" == engine/render/* && "$inc" == engine/platform/* ]]; then report "$where" "engine/render includes $inc"; fi
  # Inside game/: no include up the subsystems' order.
  if [[ "$file" == game/*/* && "$inc" == game/*/* ]]; then
    from=$(cut -d/ -f2 <<<"$file"); to=$(cut -d/ -f2 <<<"$inc")
    if [ "$from" != "$to" ] && [ "$(rank "$to")" -gt "$(rank "$from")" ]; then
      report "$where" "game/$from includes game/$to, which sits above it"
    fi
  fi
  # Inside content/: nothing includes a folder above its own.
  if [[ "$file" == content/*/* && "$inc" == content/*/* ]]; then
    from=$(cut -d/ -f2 <<<"$file"); to=$(cut -d/ -f2 <<<"$inc")
    if [ "$(content_rank "$to")" -gt "$(content_rank "$from")" ]; then
      report "$where" "content/$from includes content/$to, which sits above it"
    fi
  fi
  # Inside game/services/: each room (ads, share, ...) sees its own files, settings/ and the
  # front files at the top (Services, Network, AppPaths); only ServiceSetup assembles the rooms.
  if [[ "$file" == game/services/* && "$inc" == game/services/*/* ]]; then
    to=$(cut -d/ -f3 <<<"$inc")
    case "$file" in
      game/services/*/*) from=$(cut -d/ -f3 <<<"$file") ;;
      *) from="" ;;
    esac
    case "$file" in game/services/ServiceSetup.*) to=settings ;; esac
    if [ "$to" != settings ] && [ "$to" != "$from" ]; then
      report "$where" "${file%/*} includes $inc: services rooms see only settings/ and the front files"
    fi
  fi
done < <(git ls-files -co --exclude-standard -- 'engine/*' 'game/*' 'content/*' 'demos/*' \
           | grep -E '\.(h|hpp|cpp|cc)$' | xargs grep -n '^[[:space:]]*#[[:space:]]*include' /dev/null)

# Shared flags: an assignment to a flag of the table in docs/ARCHITECTURE.md ("The game's shared
# state") from a file its "written in" column does not list. The owner's own files may always write
# it; tests may too. Only qualified writes are seen (`GameStart::winBool = true`, also through
# `flags::`), which is how any file but the owner's names a flag.
flag_table() {
  awk -F'|' '/^\| flag \| owner \| written in/ { on = 1; next }
    on && !/^\|/ { exit }
    on && $2 !~ /^-+$/ {
      n = 0; owner = ""; writers = ""; w = $4
      while (match(w, /`[^`]+`/)) { writers = writers " " substr(w, RSTART + 1, RLENGTH - 2); w = substr(w, RSTART + RLENGTH) }
      f = $2
      while (match(f, /`[^`]+`/)) {
        name = substr(f, RSTART + 1, RLENGTH - 2); f = substr(f, RSTART + RLENGTH)
        if (index(name, "::")) { owner = substr(name, 1, index(name, "::") - 1); member = substr(name, index(name, "::") + 2) }
        else member = name
        print owner, member, writers
      }
    }' docs/ARCHITECTURE.md
}
flags_seen=0
while read -r owner member writers; do
  flags_seen=$((flags_seen + 1))
  name="$owner::$member"
  while IFS= read -r hit; do
    file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
    code=${text%%//*}
    grep -qE "(^|[^A-Za-z0-9_:]|::)$owner::$member[[:space:]]*([-+*/|&^]?=[^=]|\+\+|--)|(\+\+|--)[[:space:]]*([A-Za-z_]+::)*$owner::$member\b" <<<"$code" || continue
    base=$(basename "$file"); base=${base%.*}
    ok=0
    [ "$base" = "$owner" ] && [[ "$file" == game/* ]] && ok=1
    for w in $writers; do [ "$file" = "$w" ] && ok=1; done
    ((ok)) || report "$file:$line" "writes $name, and the flag table (docs/ARCHITECTURE.md) does not list this file as its writer"
  done < <(git grep -n -E "$owner::$member\b" -- 'engine/*' 'game/*' 'content/*' 'demos/*' 'app/*' 'bench/*' || true)
done < <(flag_table)
if ((flags_seen == 0)); then report docs/ARCHITECTURE.md "no flag table found"; fi

if [ "$bad" = 0 ]; then echo "check-layers: every include points down the layers; every flag write is listed"; fi
exit "$bad"
