#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus.
# Usage: tools/run-fuzzers.sh <build-dir>
set -euo pipefail
dir=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON
cmake --build "$dir" -j "$(nproc)"
shopt -s nullglob
for fuzzer in "$dir"/*/*_fuzz "$dir"/*/*/*_fuzz; do
  name=$(basename "$fuzzer")
  src=$(dirname "$fuzzer" | sed "s|^$dir/||")
  corpus="$src/testdata/${name}_corpus"
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$work"
  rm -rf "$work"
done
