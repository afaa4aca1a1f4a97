#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; with --fuzz, also clang
# and its runtime libraries (libFuzzer and the sanitizers) for scripts/fuzz.sh; with --web, the
# WebAssembly tool chain and Bullet's source for the wasm32-wasi build (scripts/test.sh --wasm).
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
)
# clang's runtime libraries are only recommended by clang, which apt-get below does not install.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev); fi
# The wasm32-wasi build: clang 19 with its linker, the WASI C library, libc++ for wasm32, GoogleTest's
# source (built for wasm32 too), dpkg-dev to unpack Bullet's source package, Node to run it all, and
# OpenGL ES 3.0's header, the renderer's GL functions in the browser; npm and Chromium for the
# browser tests (scripts/test.sh --web).
if [ "${1:-}" = "--web" ]; then
  packages+=(clang-19 lld-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32
    libclang-rt-19-dev-wasm32 googletest dpkg-dev nodejs libgles-dev chromium)
  # A Node from elsewhere brings its own npm (and conflicts with Debian's); Debian's Node needs it.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--web" ]; then
  "$(dirname "$0")/fetch-bullet-source.sh"
fi
