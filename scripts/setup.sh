#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; with --fuzz, also clang
# and its runtime libraries (libFuzzer and the sanitizers) for scripts/fuzz.sh.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
)
# clang's runtime libraries are only recommended by clang, which apt-get below does not install.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
