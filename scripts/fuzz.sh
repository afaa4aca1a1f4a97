#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60), one after another:
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 600 level fleet
#
# Each target starts from the shipped data files and fuzz/seeds/<target>/, keeps what it learns in
# build-fuzz/corpus/<target>/, and stops at the first fault. A fault leaves its input in
# build-fuzz/findings/; once fixed, copy that file to fuzz/regressions/<target>/ so the test
# suite feeds it through the same check for good. JOBS=N sets the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of seconds, 1 or more, not '$seconds'" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))
all_targets=(settings level fleet ads_config command_line ads_option input_script)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

scripts/setup.sh --fuzz
jobs=${JOBS:-$(nproc)}
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize \
  -DBUSRIDE_FUZZ=ON -DBUSRIDE_SANITIZE=ON -DBUSRIDE_WERROR=ON -DBUSRIDE_TESTS=OFF -DBUSRIDE_BENCH=OFF
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")

# Dictionaries: the field names of the shipped files and the options of the command line, read
# from the files themselves so they follow every change, plus hand-picked tokens from fuzz/dict/.
mkdir -p "$build/dict" "$build/findings"
words() { grep -oh -e "$1" "${@:2}" | sort -u | sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/'; }
{ cat fuzz/dict/json.dict; words '"[A-Za-z_][A-Za-z0-9_]*"' assets/levels/*.json; } > "$build/dict/level.dict"
{ cat fuzz/dict/json.dict; words '"[A-Za-z_][A-Za-z0-9_]*"' assets/buses.json; } > "$build/dict/fleet.dict"
{ cat fuzz/dict/json.dict; words '"[A-Za-z_][A-Za-z0-9_]*"' assets/ads.json; } > "$build/dict/ads_config.dict"
{ cat fuzz/dict/ads_option.dict; echo '"\x00"'; words '--[a-z][a-z-]*' src/app/CommandLine.cpp; } \
  > "$build/dict/command_line.dict"
# The script's verbs and key names, as the parser spells them (its tables of words).
{ echo '"\x0a"'; echo '" "'; echo '"#"'; echo '"0.5"'; echo '"-1"';
  grep -ohE '^ *(Verb|NamedKey)\{"[A-Za-z0-9]+"' src/platform/replay/InputScript.cpp | grep -oE '"[^"]+"' | sort -u; } \
  > "$build/dict/input_script.dict"
cp fuzz/dict/settings.dict "$build/dict/settings.dict"
cp fuzz/dict/ads_option.dict "$build/dict/ads_option.dict"

# Shipped files each target starts from, besides fuzz/seeds/<target>/.
shipped() {
  case "$1" in
    level) echo assets/levels/*.json ;;
    fleet) echo assets/buses.json ;;
    ads_config) echo assets/ads.json ;;
  esac
}

# UBSan findings stop the run like ASan ones; LeakSanitizer stays on (a leak per input is a fault).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

status=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  for f in $(shipped "$target"); do cp "$f" "$corpus/shipped-$(basename "$f")"; done
  seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds+=("fuzz/seeds/$target")
  [ -d "fuzz/regressions/$target" ] && seeds+=("fuzz/regressions/$target")
  log="$build/$target.log"
  echo "== fuzz_$target for ${seconds}s (log: $log)"
  # -rss_limit_mb: the loaders refuse big files, so an input that needs more than this is a fault.
  if "$build/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -dict="$build/dict/$target.dict" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" >"$log" 2>&1; then
    result=ok
  else
    result=FAULT
    status=1
    grep -E "ERROR|SUMMARY|^fuzz|Test unit written" "$log" | head -20 >&2 || true
  fi
  runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
  summary+=("$(printf '%-13s %-5s %10s runs in %ss, coverage %s, corpus %s' "$target" "$result" "$runs" \
    "$seconds" "$cov" "$(ls "$corpus" | wc -l)")")
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
exit "$status"
