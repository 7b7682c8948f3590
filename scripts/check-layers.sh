#!/usr/bin/env bash
# Refuses an include that points up the layers (docs/ARCHITECTURE.md, "Layers"):
#   app -> content -> game -> engine, and inside game/ the subsystems in the order below;
#   GL only in engine/render/gl, Bullet only in engine/physics, SDL only in engine/platform and app/.
# Prints each offending include as file:line and exits 1 when there is any.
set -uo pipefail
cd "$(dirname "$0")/.."

# Lowest first: a subsystem may include its own folder and those before it.
GAME_ORDER=(shared services vehicle world passengers outreach play frontend)

bad=0
report() { echo "check-layers: $1: $2"; bad=1; }

rank() {
  local i
  for i in "${!GAME_ORDER[@]}"; do [ "${GAME_ORDER[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo 99
}

while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  inc=$(sed -n 's/.*#include *["<]\([^">]*\)[">].*/\1/p' <<<"$text")
  [ -n "$inc" ] || continue
  where="$file:$line"
  case "$file" in
    engine/*)
      case "$inc" in game/* | content/* | app/* | qv/*) report "$where" "the engine includes $inc";; esac ;;
    game/*)
      case "$inc" in content/* | app/*) report "$where" "the game includes $inc";; esac ;;
    content/*)
      case "$inc" in app/*) report "$where" "content includes $inc";; esac ;;
  esac
  case "$inc" in
    epoxy/* | GL/*) case "$file" in engine/render/gl/*) ;; *) report "$where" "GL outside engine/render/gl: $inc";; esac ;;
    btBullet* | BulletCollision/* | BulletDynamics/* | LinearMath/* | bullet/*)
      case "$file" in engine/physics/*) ;; *) report "$where" "Bullet outside engine/physics: $inc";; esac ;;
    SDL.h | SDL2/* | SDL_*)
      case "$file" in engine/platform/* | app/*) ;; *) report "$where" "SDL outside engine/platform and app/: $inc";; esac ;;
  esac
  # Inside game/: no include up the subsystems' order.
  if [[ "$file" == game/*/* && "$inc" == game/*/* ]]; then
    from=$(cut -d/ -f2 <<<"$file"); to=$(cut -d/ -f2 <<<"$inc")
    if [ "$from" != "$to" ] && [ "$(rank "$to")" -gt "$(rank "$from")" ]; then
      report "$where" "game/$from includes game/$to, which sits above it"
    fi
  fi
done < <(git ls-files -co --exclude-standard -- 'engine/*' 'game/*' 'content/*' \
           | grep -E '\.(h|hpp|cpp|cc)$' | xargs grep -n '^[[:space:]]*#[[:space:]]*include' /dev/null)

if [ "$bad" = 0 ]; then echo "check-layers: every include points down the layers"; fi
exit "$bad"
