#!/usr/bin/env bash
# Installs the Debian packages Quendra needs to build, run and test, but only those missing, so a
# second run costs a second. Run as root or with sudo available.
set -euo pipefail

# Real package names only: a virtual one (libqt6svg6-dev) is never reported installed, so it would
# be "missing" on every run and cost an apt-get update each time.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev qt6-image-formats-plugins
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev zlib1g-dev libsane-dev libsane1 sane-utils libtiff-dev libxcb1-dev libexiv2-dev
  poppler-utils fonts-liberation fonts-comic-neue fonts-dejavu-core xvfb xauth ccache
  sqlite3 clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this script as root (or install sudo) so they can be installed." >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
