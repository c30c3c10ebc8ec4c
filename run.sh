#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts Korvel CPS.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display found: Korvel CPS is a windowed program." >&2
  echo "Start it inside a virtual display with:  xvfb-run ./run.sh" >&2
  exit 1
fi
exec build/korvel-cps "$@"
