#!/usr/bin/env bash
# Builds every fuzz target with clang in build-fuzz and runs each for SECONDS (default 60), starting
# from its seed corpus in fuzz/corpus/<name>. Prints per target how long it ran and whether it found
# anything; a finding is left as build-fuzz/findings/<name>/crash-* and makes the script fail.
# Run it under the shared build lock: flock /tmp/brimvale-build.lock fuzz/run-fuzzers.sh 180
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRIMVALE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
targets=(now_playing_parser note_json defaults_file mpris_metadata mpris_art_url)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBRIMVALE_BUILD_FUZZERS=ON \
  -DBRIMVALE_SANITIZE=ON -DBUILD_TESTING=OFF -DBRIMVALE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"

failed=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"   # what the run learns stays out of the source tree
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  started=$(date +%s)
  status=0
  # The defaults file nests at most 64 levels: its inputs must be long enough to go past that.
  max_len=()
  [[ "$target" == defaults_file ]] && max_len=(-max_len=16384 -len_control=0)
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -artifact_prefix="$findings/" "${max_len[@]}" \
    "$corpus" "$root/fuzz/corpus/$target" >"$findings/log" 2>&1 || status=$?
  ran=$(($(date +%s) - started))
  if ((status == 0)); then
    summary+=("$target: ran ${ran} s, found nothing")
  else
    failed=1
    summary+=("$target: ran ${ran} s, FOUND: $(ls "$findings" | grep -v '^log$' | tr '\n' ' ')(see $findings/log)")
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
