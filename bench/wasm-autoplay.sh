#!/usr/bin/env bash
# One headless autoplay of a level, native and as the WASI command under Node, side by side: the
# autopilot's own wall time (the game loop alone) and the whole process's (start-up, loading the
# content, and for Node compiling the module), with the size of busride.wasm raw and gzipped.
#
#   bench/wasm-autoplay.sh [LEVEL]     (default 1; needs build/ and build-wasm/wasm/ built)
# Each figure is the best of RUNS runs (default 3), so a busy machine disturbs it less.
# BUILD=dir and WASM_BUILD=dir point at other build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

level=${1:-1}
runs=${RUNS:-3}
native=${BUILD:-build}/src/busride
wasm=${WASM_BUILD:-build-wasm/wasm}/busride.wasm
for f in "$native" "$wasm"; do
  [ -f "$f" ] || { echo "wasm-autoplay: no $f; build it first (scripts/test.sh, scripts/test.sh --wasm)" >&2; exit 2; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Prints "<autopilot's wall seconds> <process wall seconds>" for one run of the command given.
run() {
  rm -rf "$data"/* && mkdir -p "$data"
  local started ended out
  started=$(date +%s.%N)
  out=$("$@" --headless --autoplay --level "$level" --data-dir "$data" 2>/dev/null)
  ended=$(date +%s.%N)
  grep -q '^autoplay: done after' <<<"$out" || { echo "wasm-autoplay: the run did not finish the level" >&2; exit 1; }
  printf '%s %s\n' "$(sed -n 's/^autoplay: \([0-9.]*\) s of wall time$/\1/p' <<<"$out")" \
    "$(awk -v a="$started" -v b="$ended" 'BEGIN { print b - a }')"
}

# The best of $runs runs of the command given, as run prints it.
best() {
  for _ in $(seq "$runs"); do run "$@"; done |
    awk 'NR == 1 || $1 < loop { loop = $1 } NR == 1 || $2 < all { all = $2 } END { print loop, all }'
}

read -r native_loop native_all < <(best "$native")
read -r wasm_loop wasm_all < <(best node tests/web/run-wasi.mjs --dir "$PWD/assets" --dir "$data" "$wasm")
printf 'level %s, headless autoplay, best of %s   game loop   whole run\n' "$level" "$runs"
printf '  native                                  %7.2f s   %7.2f s\n' "$native_loop" "$native_all"
printf '  wasm32-wasi under Node %-16s %7.2f s   %7.2f s\n' "$(node --version)" "$wasm_loop" "$wasm_all"
printf '  wasm / native                           %7.2f x   %7.2f x\n' \
  "$(awk -v a="$wasm_loop" -v b="$native_loop" 'BEGIN { print a / b }')" \
  "$(awk -v a="$wasm_all" -v b="$native_all" 'BEGIN { print a / b }')"
printf 'busride.wasm: %s bytes, %s gzipped (gzip -9)\n' "$(stat -c %s "$wasm")" "$(gzip -9c "$wasm" | wc -c)"
