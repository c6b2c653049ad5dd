#!/usr/bin/env bash
# One command from a fresh Debian machine to a running game or a green test
# run: installs the Debian packages that are missing, configures and builds,
# then starts the game (play) or runs every test (test).
#
#   bash tools/setup.sh play    # install, build, start the game
#   bash tools/setup.sh test    # install, build, run the whole test suite
#   bash tools/setup.sh build   # install and build only
#   bash tools/setup.sh sanitize  # install, build with AddressSanitizer and
#                                 # UndefinedBehaviorSanitizer in build-sanitize/,
#                                 # run every test there; any report fails it
#   OVN_BUILD_JOBS=4 bash tools/setup.sh test   # at most four build jobs
set -euo pipefail

cd "$(dirname "$0")/.."
mode="${1:-play}"
build_dir="${OVN_BUILD_DIR:-build}"
cmake_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "$mode" = sanitize ]; then
  build_dir="${OVN_SANITIZE_BUILD_DIR:-build-sanitize}"
  # Line tables only: reports still name file and line, and the seventy
  # instrumented programs take a few gigabytes of disk instead of fifteen.
  cmake_flags+=(-DOVN_SANITIZE=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  # Every report stops its program with a failure: memory errors and
  # undefined behaviour at once, leaks when the program ends (the
  # suppressions name third-party libraries only).
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:report_error_type=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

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

cmake -S . -B "$build_dir" -G Ninja "${cmake_flags[@]}"
# OVN_BUILD_JOBS caps the build's jobs where several builds share a machine;
# unset, Ninja takes every core.
cmake --build "$build_dir" --parallel ${OVN_BUILD_JOBS:+"$OVN_BUILD_JOBS"}

case "$mode" in
  play)
    exec "$build_dir/bin/ostrevane"
    ;;
  test|sanitize)
    cd "$build_dir"
    exec ctest --output-on-failure --parallel "$(nproc)"
    ;;
  build)
    ;;
  *)
    echo "usage: bash tools/setup.sh [play|test|build|sanitize]" >&2
    exit 2
    ;;
esac
