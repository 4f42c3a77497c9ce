#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seed corpus,
# with the options in <source folder>/testdata/<target>.options (input length, RSS and per-input
# time limits) when there are any. The seed is fixed (FUZZ_SEED, default 1; 0 picks one at
# random), so a finding in a check run can be replayed; longer runs explore further.
# Usage: tools/run-fuzzers.sh <build-dir>
set -euo pipefail
dir=${1:-build/fuzz}
seconds=${FUZZ_SECONDS:-30}
seed=${FUZZ_SEED:-1}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_FUZZ=ON
cmake --build "$dir" -j "$(nproc)"
shopt -s nullglob
for fuzzer in "$dir"/*/*_fuzz "$dir"/*/*/*_fuzz; do
  name=$(basename "$fuzzer")
  src=$(dirname "$fuzzer" | sed "s|^$dir/||")
  corpus="$src/testdata/${name}_corpus"
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  options=()
  [[ -f "$src/testdata/$name.options" ]] && read -r -a options < "$src/testdata/$name.options"
  echo "fuzzing $name for ${seconds}s ${options[*]}"
  "$fuzzer" -max_total_time="$seconds" -seed="$seed" -print_final_stats=1 "${options[@]}" "$work"
  rm -rf "$work"
done
