#!/usr/bin/env bash
# Installs the Debian packages the build and tests need; --web adds the browser build's (emscripten,
# binaryen to check its binary, Chromium for its test). Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang pkg-config
  libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsigc++-3.0-dev
  libgles-dev libegl-dev libglfw3-dev libx11-dev libstb-dev libspng-dev libegl-mesa0 libgl1-mesa-dri
  fonts-wqy-microhei fonttools xvfb xauth xdotool zopfli
)
[[ ${1:-} == --web ]] && packages+=(emscripten binaryen chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
