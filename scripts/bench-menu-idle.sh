#!/usr/bin/env bash
# CPU use of the window sitting on the main menu with nobody touching it, under Xvfb with Mesa's
# software GL on every core. Writes bench/results/menu-idle.txt.
# Usage: scripts/bench-menu-idle.sh [build-dir] [seconds] [settle-seconds]
# The menu opens behind its loading panel (5.5 s of a moving bar), then its bus turns until 2 s
# after the last input and eases to rest: the default settle of 10 s starts the count once
# nothing on the menu moves.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build}"
SECONDS_MEASURED="${2:-10}"
SETTLE="${3:-10}"
mkdir -p bench/results
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Runs inside the display: starts the game, lets the menu settle, then reads its CPU ticks.
cat > "$data/measure.sh" <<INNER
#!/usr/bin/env bash
"$BUILD_DIR/app/quorvant" --data-dir "$data" > "$data/log" 2>&1 &
pid=\$!
sleep $SETTLE
a=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
sleep $SECONDS_MEASURED
b=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
kill \$pid
wait \$pid || true
echo "\$a \$b"
INNER
chmod +x "$data/measure.sh"
read -r a b < <(QV_FORCE_XVFB=1 scripts/with-display.sh "$data/measure.sh")
tck=$(getconf CLK_TCK)
{
  echo "# Idle main menu (scripts/bench-menu-idle.sh): window under Xvfb, Mesa llvmpipe on every core"
  echo "date:          $(date -u +%Y-%m-%dT%H:%MZ)"
  echo "machine:       $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "load average:  $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "measured:      ${SECONDS_MEASURED} s, from ${SETTLE} s after start (loading panel gone, the bus at rest)"
  awk -v a="$a" -v b="$b" -v t="$tck" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "cpu use:       %.2f cores   (target <= 0.05 cores)\n", (b - a) / t / s }'
} | tee bench/results/menu-idle.txt
