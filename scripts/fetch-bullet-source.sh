#!/usr/bin/env bash
# Unpacks Debian's Bullet source package into build-wasm/third_party/ (outside git), for the
# wasm32-wasi build, which compiles Bullet itself from the same release the desktop links.
# Source packages need a deb-src entry: when apt has none, one is added beside the machine's own
# entries, with the same archives, suites and keys (so no archive is named here).
# Safe to run again: an unpacked source is kept.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dest="${BUSRIDE_THIRD_PARTY:-$root/build-wasm/third_party}"
if compgen -G "$dest/bullet-*/src/btLinearMathAll.cpp" >/dev/null; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

if ! apt-cache showsrc bullet 2>/dev/null | grep -q '^Package: bullet'; then
  # deb822 stanzas (*.sources) of binary archives become deb-src stanzas; one-line entries
  # ("deb [opts] uri suite components") become "deb-src ..." lines.
  added=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    case "$f" in */busride-src.sources) continue ;; esac
    out=$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ && !/(^|\n)Types:[^\n]*deb-src/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")
    if [ -n "$out" ]; then
      printf '%s\n' "$out" | "${sudo_cmd[@]}" tee -a /etc/apt/sources.list.d/busride-src.sources >/dev/null
      added=1
    fi
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    case "$f" in */busride-src.list) continue ;; esac
    out=$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f")
    if [ -n "$out" ]; then
      printf '%s\n' "$out" | "${sudo_cmd[@]}" tee -a /etc/apt/sources.list.d/busride-src.list >/dev/null
      added=1
    fi
  done
  if [ "$added" -eq 0 ]; then
    echo "fetch-bullet-source: apt has no archive entries to derive a deb-src entry from" >&2
    exit 1
  fi
  "${sudo_cmd[@]}" apt-get update
fi

mkdir -p "$dest"
cd "$dest"
apt-get source bullet
compgen -G "$dest/bullet-*/src/btLinearMathAll.cpp" >/dev/null || {
  echo "fetch-bullet-source: the unpacked Bullet source has no src/btLinearMathAll.cpp" >&2
  exit 1
}
