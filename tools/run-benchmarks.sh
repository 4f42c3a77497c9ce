#!/usr/bin/env bash
# Runs every benchmark executable in the given build directory, then the whole-process scripts.
set -euo pipefail
dir=${1:-build/bench}
for b in "$dir"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
shopt -s nullglob
for s in bench/*.sh; do
  echo "== $s"
  bash "$s" "$dir"
done
