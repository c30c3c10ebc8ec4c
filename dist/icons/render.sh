#!/usr/bin/env bash
# Renders the committed PNG icons from the scalable one. Run after changing
# hicolor/scalable/apps/korvel-cps.svg (needs rsvg-convert, package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/hicolor"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" scalable/apps/korvel-cps.svg -o "${size}x${size}/apps/korvel-cps.png"
done
