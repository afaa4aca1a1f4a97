#!/usr/bin/env bash
# Builds Busride for the browser into build-web/ and serves it on this machine:
#   scripts/web.sh               set up, build, and serve on http://127.0.0.1:8080/ (PORT=... to change)
#   scripts/web.sh --build-only  set up and build only
# build-web/ is the whole site: index.html, the page's scripts, busride.wasm and busride.bundle
# (the assets and the font), the app's manifest and icons, and the service worker that keeps it all
# for playing offline. Copy the folder to any static web host; it needs nothing else (a
# host should send .wasm files as application/wasm, as most do).
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    -h|--help) sed -n '2,7s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$arg' (try --help)" >&2; exit 2 ;;
  esac
done

scripts/setup.sh --web
jobs=${JOBS:-$(nproc)}
tree=build-wasm/wasm
cmake -S src/backends/web -B "$tree" -G Ninja --toolchain "$PWD/cmake/wasm32-wasi.cmake" \
  -DBUSRIDE_WERROR=ON ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$tree" -j "$jobs" --target busride_web

site=build-web
mkdir -p "$site"
# The site holds only what the page loads; a file the sources no longer have goes.
find "$site" -mindepth 1 -maxdepth 1 ! -name '.gitkeep' -exec rm -rf {} +
cp web/index.html web/style.css web/manifest.webmanifest "$site"/
cp web/*.js "$site"/
cp "$tree/module/busride.wasm" "$site"/
node web/make-icons.mjs "$site"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
node web/pack-assets.mjs assets "$site/busride.bundle" "fonts/DejaVuSans-Bold.ttf=$font"
# The service worker's cache is named by the build (a hash of the module, the bundle and the
# page's files) and holds every file of the site.
files=$(cd "$site" && ls | grep -vx 'sw.js')
version=$(cd "$site" && cat $files | sha256sum | cut -c1-16)
files=$(echo "$files" | sed "s/.*/'&'/" | paste -sd, -)
sed -i -e "s/^const VERSION = .*/const VERSION = '$version';/" -e "s/^const FILES = .*/const FILES = ['.\/', $files];/" "$site/sw.js"
echo "web.sh: built $site/ ($(du -sh "$site" | cut -f1)): $(ls "$site" | tr '\n' ' ')"

if [ "$build_only" -eq 1 ]; then exit 0; fi
exec node web/serve.mjs "$site" "${PORT:-8080}"
