#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: installs the Debian packages that are
# missing, then configures and builds into build/ (incrementally after the
# first run).
set -euo pipefail

cd "$(dirname "$0")/.."
# shellcheck source=install-missing.sh
source scripts/install-missing.sh

PACKAGES=(qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libjpeg-dev cmake g++ make ninja-build
          xvfb xauth x11-utils xdotool fonts-wqy-microhei poppler-utils imagemagick
          desktop-file-utils appstream man-db qt6-translations-l10n)

install_missing "${PACKAGES[@]}"

if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$(nproc)"
