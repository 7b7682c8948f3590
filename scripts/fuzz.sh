#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ and runs each for N seconds,
# all at once. Seeds are the shipped files plus the kept regression inputs; new finds collect in
# build-fuzz/corpus/. A crash leaves its input in build-fuzz/crashes/ and fails the run: fix it and
# keep the input under fuzz/regressions/<target>/, which the normal test suite replays.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(level settings input_script prefs catalogue stored_choice)

PACKAGES=(clang-14 libfuzzer-14-dev cmake ninja-build pkg-config libsqlite3-dev libglm-dev libtomlplusplus-dev libspdlog-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "fuzz: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz --parallel 4

seeds() {
  case "$1" in
    level) echo content/levels ;;
    settings) echo content ;;  # settings.toml; the loader ignores the rest of the folder's files
    input_script) echo content/scripts ;;
    prefs) echo tests/data ;;
    catalogue | stored_choice) echo "fuzz/regressions/$1" ;;  # the kept inputs include the shipped catalogues
  esac
}

mkdir -p build-fuzz/crashes
pids=()
for t in "${TARGETS[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "fuzz/regressions/$t"
  # -timeout: one input may take 10 s at most (a hang is a fault too); quiet unless something is found.
  build-fuzz/fuzz/fuzz_"$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$t-" "build-fuzz/corpus/$t" "$(seeds "$t")" "fuzz/regressions/$t" \
    > "build-fuzz/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  t="${TARGETS[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: $(grep -E 'stat::number_of_executed_units' "build-fuzz/$t.log" | awk '{print $2}') inputs, no fault"
  else
    echo "fuzz: $t FAILED; log build-fuzz/$t.log, input in build-fuzz/crashes/"
    tail -40 "build-fuzz/$t.log"
    status=1
  fi
done
exit $status
