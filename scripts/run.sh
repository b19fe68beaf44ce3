#!/usr/bin/env bash
# Sets Quendra up (packages, build) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRA_TESTS=OFF -DQUENDRA_BENCH=OFF >/dev/null
cmake --build build --target quendra -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quendra is built (build/app/quendra), but there is no display to show it on."
  echo "Start it inside a virtual X server with:  xvfb-run -a -s '-screen 0 1280x1024x24' scripts/run.sh"
  exit 1
fi
exec build/app/quendra "$@"
