#!/usr/bin/env bash
# Format check and clang-tidy.
#   scripts/lint.sh [--all] [build-dir]
# The format check covers every tracked C++ file (about a second), so main stays formatted as a
# whole. clang-tidy checks the C++ files changed since the merge-base with main (and the sources
# that include a changed header), or every file with --all.
# QV_TIDY=0 runs the format check alone.
# Exit 1 on any finding. Needs a configured build dir for compile_commands.json (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
ALL=0
if [ "${1:-}" = "--all" ]; then ALL=1; shift; fi
BUILD_DIR="${1:-build}"
JOBS="${QV_JOBS:-$(nproc)}"

# clang 14's front end cannot parse these (lambda captures of structured bindings, which g++ 12
# takes); clang-tidy would report its own parse errors, not faults.
SKIP_TIDY='content/levels/LevelFile.cpp|demos/StationsDemo.cpp'

base=""
for ref in main origin/main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then base="$(git merge-base HEAD "$ref")" && break; fi
done

status=0
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! out="$(printf '%s\n' "${sources[@]}" | xargs -P "$JOBS" -n 20 clang-format --dry-run --Werror 2>&1)"; then
  grep -o '^[^: ]*\.\(cpp\|h\):' <<<"$out" | sort -u | tr -d ':' | sed 's/^/lint: not formatted: /'
  echo "lint: the files above are not formatted as .clang-format says (fix: clang-format -i FILE)" >&2
  status=1
else
  echo "lint: format of all ${#sources[@]} C++ files: clean"
fi

if [ "${QV_TIDY:-1}" = 0 ]; then exit "$status"; fi
if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  echo "lint: $BUILD_DIR/compile_commands.json missing; configure first (scripts/setup.sh $BUILD_DIR)" >&2
  exit 1
fi
if ((ALL)) || [ -z "$base" ]; then
  mapfile -t files < <(git ls-files 'app/*.cpp' 'content/*.cpp' 'demos/*.cpp' 'engine/*.cpp' 'game/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'packaging/*.cpp')
else
  mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" -- app content demos engine game tests bench packaging)
  files=()
  for f in "${changed[@]}"; do
    case "$f" in
      *.cpp) files+=("$f") ;;
      *.h) mapfile -t -O "${#files[@]}" files < <(git grep -l "#include \"$f\"" -- '*.cpp' || true) ;;
    esac
  done
fi
# Only what this build compiles (the JNI bridge needs a JDK, the window parts SDL).
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | grep -Ev "^($SKIP_TIDY)\$" |
  while read -r f; do [ -n "$f" ] && grep -qF "\"$PWD/$f\"" "$BUILD_DIR/compile_commands.json" && echo "$f"; done || true)
if ((${#files[@]} == 0)); then
  echo "lint: clang-tidy: no changed sources"
  exit "$status"
fi
echo "lint: clang-tidy on ${#files[@]} files"
if ! printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -n 4 clang-tidy -p "$BUILD_DIR" --quiet 2>/dev/null; then
  echo "lint: clang-tidy found faults (above)" >&2
  status=1
fi
exit "$status"
