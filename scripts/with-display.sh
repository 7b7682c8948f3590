#!/usr/bin/env bash
# Runs a command with a display: the current one, or a private Xvfb. Exit 77 (skip) when
# no display can be had.
set -uo pipefail
if [ -n "${DISPLAY:-}" ] && [ "${QV_FORCE_XVFB:-}" != "1" ]; then exec "$@"; fi
if ! command -v xvfb-run >/dev/null; then
  echo "with-display: xvfb-run not installed; skipping" >&2
  exit 77
fi
if ! xvfb-run -a -s "-screen 0 1280x720x24" true 2>/dev/null; then
  echo "with-display: Xvfb could not start; skipping" >&2
  exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x720x24 +extension GLX" "$@"
