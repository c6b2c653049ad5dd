#!/usr/bin/env bash
# One command from a fresh Debian machine to a running game or a green test
# run: installs the Debian packages that are missing, configures and builds,
# then starts the game (play) or runs every test (test).
#
#   bash tools/setup.sh play    # install, build, start the game
#   bash tools/setup.sh test    # install, build, run the whole test suite
#   bash tools/setup.sh build   # install and build only
set -euo pipefail

cd "$(dirname "$0")/.."
mode="${1:-play}"
build_dir="${OVN_BUILD_DIR:-build}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  qt6-websockets-dev qt6-multimedia-dev qt6-image-formats-plugins
  qcoro-qt6-dev libbenchmark-dev libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dejavu-core xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" --parallel

case "$mode" in
  play)
    exec "$build_dir/bin/ostrevane"
    ;;
  test)
    cd "$build_dir"
    exec ctest --output-on-failure --parallel "$(nproc)"
    ;;
  build)
    ;;
  *)
    echo "usage: bash tools/setup.sh [play|test|build]" >&2
    exit 2
    ;;
esac
