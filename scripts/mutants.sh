#!/usr/bin/env bash
# Mutation check: applies each small source change of a list, one at a time, to a scratch copy
# of the tree, rebuilds the test binaries there and runs the tests, and prints every change no
# test caught. A change under engine/ is tried on qv_engine_tests first and then on qv_tests
# (the game's tests run on the engine); any other change on qv_tests, the only binary that
# links the game.
#
# Usage: scripts/mutants.sh [LIST] [ONLY]
#   LIST  the mutant list (default scripts/mutants.txt; its format is described at its top)
#   ONLY  run only the mutants whose "file text" matches this extended regular expression
# Environment:
#   QV_MUTANTS_DIR      scratch folder: the copy and its build folder, reused between runs
#                       (default ${TMPDIR:-/tmp}/quorvant-mutants)
#   QV_MUTANT_TIMEOUT   seconds each test stage of one mutant may take (default 120; a test run
#                       that takes longer counts as caught: the change made a test hang)
#   QV_MUTANTS_JOBS     build jobs, and test shards run side by side (default 4)
#   QV_MUTANTS_CHECK=1  only check the list against the tree: no copy, no build, no tests
#   QV_MUTANTS_BUDGET   seconds the run may take (default: no limit). When it is spent, no further
#                       change is started; the untried ones are counted and reported. The list is
#                       then walked from a starting point taken from the tree's commit, so small
#                       machines try a different part of it on each commit instead of the head only.
# Exit status: 0 when every change was caught or is marked equivalent in the list, 1 when a
# change survived, 2 on a list error (text not found, found twice, or a change that does not
# build) or when the unchanged tree does not build.
set -uo pipefail
cd "$(dirname "$0")/.."
REPO=$PWD
LIST=${1:-scripts/mutants.txt}
ONLY=${2:-}
SCRATCH=${QV_MUTANTS_DIR:-${TMPDIR:-/tmp}/quorvant-mutants}
TIMEOUT=${QV_MUTANT_TIMEOUT:-120}
JOBS=${QV_MUTANTS_JOBS:-4}
SRC=$SCRATCH/src
CHECK_ONLY=${QV_MUTANTS_CHECK:-0}
BUDGET=${QV_MUTANTS_BUDGET:-0}
[ "$CHECK_ONLY" = 1 ] && SRC=$REPO  # read only: nothing is written in this mode
BUILD=$SCRATCH/build
GAME_TESTS=$BUILD/tests/qv_tests
ENGINE_TESTS=$BUILD/tests/qv_engine_tests

[ -f "$LIST" ] || { echo "mutants: no list $LIST" >&2; exit 2; }
started=$(date +%s)

# ---- the scratch copy: only files whose content changed are copied, so the reused build
# folder rebuilds only what differs. Copies get a fresh mtime (no -p): a file put back after a
# mutant must look newer than the object built from the mutant.
sync_tree() {
  mkdir -p "$SRC"
  local f
  while IFS= read -r f; do
    [ -f "$f" ] || continue
    if ! cmp -s "$f" "$SRC/$f"; then
      mkdir -p "$SRC/$(dirname "$f")"
      cp "$f" "$SRC/$f"
    fi
  done < <(git ls-files --cached --others --exclude-standard)
  # Files gone from the tree go from the copy too (sources are globbed).
  (cd "$SRC" && find . -type f -printf '%P\n') | while IFS= read -r f; do
    [ -e "$REPO/$f" ] || rm -f "$SRC/$f"
  done
}

build() {
  cmake --build "$BUILD" --target qv_tests qv_engine_tests --parallel "$JOBS" >"$SCRATCH/build.log" 2>&1
}

# Runs a test binary with a filter in $JOBS shards side by side, each stopping at its first
# failure; prints the first failing test's name (or why the run failed), returns 1 when one failed.
run_tests() {
  local binary=$1 filter=$2 limit=$TIMEOUT dir i rc failed=0
  dir=$(mktemp -d "$SCRATCH/run.XXXXXX")
  for ((i = 0; i < JOBS; i++)); do
    (cd "$BUILD" && GTEST_TOTAL_SHARDS=$JOBS GTEST_SHARD_INDEX=$i timeout "$limit" "$binary" \
      --gtest_filter="$filter" --gtest_fail_fast --gtest_brief=1 >"$dir/$i.out" 2>&1; echo $? >"$dir/$i.rc") &
  done
  wait
  for ((i = 0; i < JOBS; i++)); do
    rc=$(cat "$dir/$i.rc")
    [ "$rc" -eq 0 ] && continue
    failed=1
    if [ "$rc" -eq 124 ]; then echo "(timed out)"; break; fi
    local name
    name=$(grep -m1 -o '^\[  FAILED  \] [^ ,]*' "$dir/$i.out" | sed 's/^\[  FAILED  \] //')
    echo "${name:-(exit $rc)}"
    break
  done
  rm -rf "$dir"
  return $failed
}

# Every failing test of the unchanged tree in both binaries, colon-separated.
failing_tests() {
  local dir i binary
  dir=$(mktemp -d "$SCRATCH/run.XXXXXX")
  for binary in "$GAME_TESTS" "$ENGINE_TESTS"; do
    for ((i = 0; i < JOBS; i++)); do
      (cd "$BUILD" && GTEST_TOTAL_SHARDS=$JOBS GTEST_SHARD_INDEX=$i timeout 900 "$binary" --gtest_brief=1 \
        >"$dir/$(basename "$binary").$i.out" 2>&1) &
    done
    wait
  done
  cat "$dir"/*.out | grep -o '^\[  FAILED  \] [^ ,]*' | sed 's/^\[  FAILED  \] //' | sort -u | paste -sd: -
  rm -rf "$dir"
}

broken=""
if [ "$CHECK_ONLY" != 1 ]; then
echo "mutants: copying the tree to $SRC"
sync_tree
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=OFF >"$SCRATCH/configure.log" 2>&1 \
    || { echo "mutants: configure failed, see $SCRATCH/configure.log" >&2; exit 2; }
fi
echo "mutants: building the unchanged tree"
build || { echo "mutants: the unchanged tree does not build, see $SCRATCH/build.log" >&2; exit 2; }

# Tests that already fail without any change would catch every mutant: they are left out.
echo "mutants: running every test on the unchanged tree"
broken=$(failing_tests)
if [ -n "$broken" ]; then
  echo "mutants: WARNING: these tests fail on the unchanged tree and are left out: $broken"
fi
fi

# ---- one mutant ----
caught=0 survived=0 equivalent=0 errors=0 total=0
survivors=()

apply_and_test() {
  local file=$1 from=$2 to=$3 tests=$4 equiv=$5 line=$6
  local shown_from=${from//$'\n'/\\n} shown_to=${to//$'\n'/\\n}
  local label="#$line $file: '$shown_from' -> '${shown_to:-(removed)}'"
  [ -n "$ONLY" ] && ! [[ "$file $from" =~ $ONLY ]] && return
  total=$((total + 1))
  local target=$SRC/$file
  if [ ! -f "$target" ]; then
    echo "LIST ERROR  $label: no such file"; errors=$((errors + 1)); return
  fi
  local content
  content=$(cat "$target"; printf x)
  content=${content%x}
  if [[ "$content" != *"$from"* ]]; then
    echo "LIST ERROR  $label: text not found"; errors=$((errors + 1)); return
  fi
  local rest=${content#*"$from"}
  if [[ "$rest" == *"$from"* ]]; then
    echo "LIST ERROR  $label: text found more than once"; errors=$((errors + 1)); return
  fi
  if [ "$CHECK_ONLY" = 1 ]; then
    echo "ok          $label"; return
  fi
  local t0 result
  t0=$(date +%s)
  printf '%s' "${content/"$from"/"$to"}" >"$target"
  if ! build; then
    echo "LIST ERROR  $label: does not build (see $SCRATCH/build.log)"
    cp "$REPO/$file" "$target"
    errors=$((errors + 1)); return
  fi
  local first=${tests:-*} neg=${broken} own=$GAME_TESTS other=""
  case "$file" in engine/*) own=$ENGINE_TESTS other=$GAME_TESTS ;; esac
  # The named tests first, for speed; everything else only when they catch nothing. A change
  # the list calls equivalent gets only its named tests: the rest is for changes that must be
  # caught.
  if result=$(run_tests "$own" "$first${neg:+-$neg}"); then
    result=""
    if [ -z "$equiv" ]; then
      if [ -n "$tests" ]; then
        result=$(run_tests "$own" "*-${tests}${neg:+:$neg}") && result=""
      fi
      if [ -z "$result" ] && [ -n "$other" ]; then
        result=$(run_tests "$other" "*${neg:+-$neg}") && result=""
      fi
    fi
  fi
  cp "$REPO/$file" "$target"
  local secs=$(($(date +%s) - t0))
  if [ -n "$result" ]; then
    caught=$((caught + 1))
    echo "caught      $label  by $result (${secs}s)"
  elif [ -n "$equiv" ]; then
    equivalent=$((equivalent + 1))
    echo "equivalent  $label  ($equiv)"
  else
    survived=$((survived + 1))
    survivors+=("$label")
    echo "SURVIVED    $label  (${secs}s)"
  fi
}

# ---- the list: blocks of "key: value" lines, one block per mutant, blank lines between ----
file="" from="" to="" tests="" equiv="" have_from=0 block_line=0 n=0
m_file=() m_from=() m_to=() m_tests=() m_equiv=() m_line=()
flush() {
  if [ -n "$file" ] || [ $have_from -eq 1 ]; then
    if [ -z "$file" ] || [ $have_from -eq 0 ] || [ -z "$from" ]; then
      echo "LIST ERROR  $LIST:$block_line: a mutant needs 'file:' and a non-empty 'from:'"
      errors=$((errors + 1)); total=$((total + 1))
    else
      m_file+=("$file") m_from+=("$from") m_to+=("$to") m_tests+=("$tests") m_equiv+=("$equiv")
      m_line+=("$block_line")
    fi
  fi
  file="" from="" to="" tests="" equiv="" have_from=0 block_line=0
}
while IFS= read -r raw || [ -n "$raw" ]; do
  n=$((n + 1))
  case "$raw" in
    "#"*) continue ;;
    "") flush; continue ;;
  esac
  [ $block_line -eq 0 ] && block_line=$n
  key=${raw%%:*}
  value=${raw#*:}
  value=${value# }
  value=${value//\\n/$'\n'}
  case "$key" in
    file) file=$value ;;
    from) from=$value; have_from=1 ;;
    to) to=$value ;;
    tests) tests=$value ;;
    equivalent) equiv=$value ;;
    *) echo "LIST ERROR  $LIST:$n: unknown key '$key'"; errors=$((errors + 1)) ;;
  esac
done <"$LIST"
flush

count=${#m_file[@]}
first=0
if ((BUDGET > 0 && count > 0)) && [ "$CHECK_ONLY" != 1 ]; then
  head=$(git rev-parse --short=8 HEAD 2>/dev/null || echo 0)
  first=$((16#$head % count))
  echo "mutants: budget ${BUDGET}s; starting at change $((first + 1)) of $count (from commit $head)"
fi
untried=0
for ((k = 0; k < count; k++)); do
  i=$(((first + k) % count))
  if ((BUDGET > 0)) && (($(date +%s) - started >= BUDGET)); then
    untried=$((count - k))
    break
  fi
  apply_and_test "${m_file[i]}" "${m_from[i]}" "${m_to[i]}" "${m_tests[i]}" "${m_equiv[i]}" "${m_line[i]}"
done

# The copy is left as the tree is, ready for the next run.
[ "$CHECK_ONLY" = 1 ] || build >/dev/null 2>&1 || true

elapsed=$(($(date +%s) - started))
echo
echo "mutants: $total changes: $caught caught, $survived survived, $equivalent equivalent, $errors list errors; ${elapsed}s"
if ((untried > 0)); then
  echo "mutants: the ${BUDGET}s budget was spent; $untried changes were not tried this run"
fi
for s in "${survivors[@]}"; do echo "  survived: $s"; done
if [ $errors -gt 0 ]; then exit 2; fi
if [ $survived -gt 0 ]; then exit 1; fi
exit 0
