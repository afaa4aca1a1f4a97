#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs every test.
#
#   scripts/test.sh              the normal build (build/)
#   scripts/test.sh --sanitize   the same tests built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (build-sanitize/); any finding fails
#   scripts/test.sh --wasm       the engine's tests and the game (every level by autopilot) built for
#                                wasm32-wasi (build-wasm/wasm/) and run under Node's WASI
#   scripts/test.sh --web        the browser build (build-web/, scripts/web.sh) in headless Chromium:
#                                the page's own tests, then the game's (every level by autopilot,
#                                the menus by taps, the phone's screens and life cycle)
# JOBS=N sets the parallel build and test jobs (default: every core).
# BUSRIDE_REQUIRE_VIDEO=1 fails the drawing tests, instead of skipping them, without offscreen video.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
wasm=0
web=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --wasm) wasm=1 ;;
    --web) web=1 ;;
    -h|--help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option '$arg' (try --help)" >&2; exit 2 ;;
  esac
done

jobs=${JOBS:-$(nproc)}
if [ "$wasm" -eq 1 ]; then
  scripts/setup.sh --web
  cmake -S src/backends/web -B build-wasm/wasm -G Ninja --toolchain "$PWD/cmake/wasm32-wasi.cmake" \
    -DBUSRIDE_WERROR=ON
  cmake --build build-wasm/wasm -j "$jobs"
  ctest --test-dir build-wasm/wasm --output-on-failure -j "$jobs" --timeout 600
  exit 0
fi

if [ "$web" -eq 1 ]; then
  scripts/web.sh --build-only
  (cd tests/web/browser && npm ci --no-audit --no-fund --loglevel=error)
  node --test tests/web/js/
  node tests/web/browser/smoke.mjs
  # The desktop's offscreen picture of the run the browser's first-frame test makes, when the
  # native build is there (scripts/test.sh builds it).
  if [ -x build/src/busride ]; then
    frame=$(mktemp -d)/desktop-frame.png
    SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy \
      build/src/busride --level 1 --bus 0 --frames 90 --ads nofill --size 1280x720 \
      --data-dir "$(dirname "$frame")/data" --screenshot "$frame" >/dev/null
    export BUSRIDE_DESKTOP_FRAME=$frame
  fi
  node tests/web/browser/game.mjs
  if [ -f tests/web/browser/phone.mjs ]; then node tests/web/browser/phone.mjs; fi
  exit 0
fi

scripts/setup.sh
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export BUSRIDE_REQUIRE_VIDEO=${BUSRIDE_REQUIRE_VIDEO:-0}

if [ "$sanitize" -eq 0 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSRIDE_WERROR=ON
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
  exit 0
fi

# GCC, whatever CXX says: the sanitizer run checks the compiler the game ships with.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Sanitize \
  -DBUSRIDE_SANITIZE=ON -DBUSRIDE_WERROR=ON -DBUSRIDE_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
# The tests run with the sanitizer settings their build gives them (tests/CMakeLists.txt), so
# `ctest --test-dir build-sanitize` alone repeats this run.
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600
