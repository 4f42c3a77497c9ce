#!/usr/bin/env bash
# Runs every benchmark executable in the given build directory, then the whole-process scripts,
# and ends with the comparison figures beside their goals, so that a drop shows at once.
set -euo pipefail
dir=${1:-build/bench}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in "$dir"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true --benchmark_out="$out/$(basename "$b").json" \
    --benchmark_out_format=json
done
shopt -s nullglob
for s in bench/*.sh; do
  echo "== $s"
  bash "$s" "$dir"
done

echo "== figures against their goals"
python3 - "$out" <<'PY'
import json, os, sys

# bench, figure (a counter of its BM_Ratios), goal, whether the figure must stay at or above it
GOALS = [
    ("width_bench", "core/utf8proc", 3.5, True),
    ("width_bench", "ascii_GB/s", 1.6, True),
    ("width_bench", "core/wcswidth", 2.0, True),
    ("width_bench", "warm20/utf8proc20", 1.0, True),
    ("table_bench", "batch/hand", 1.0, True),
    ("table_bench", "streaming/hand", 1.0, True),
    ("table_bench", "streaming/batch", 1.0, True),
    ("table_bench", "batch/258c9cc", 1.0, True),
    ("table_bench", "streaming/258c9cc", 1.0, True),
    ("table_bench", "batch_allocs/row", 1.0, False),
    ("table_bench", "streaming_allocs/row", 1.0, False),
    ("format_bench", "csv/text", 1.0, True),
]
missed = 0
for bench, figure, goal, at_least in GOALS:
    path = os.path.join(sys.argv[1], bench + ".json")
    value = None
    if os.path.exists(path):
        for b in json.load(open(path))["benchmarks"]:
            if b["name"].startswith("BM_Ratios") and figure in b:
                value = b[figure]
    if value is None:
        print(f"  {bench:12s} {figure:22s} {'(not run)':>10s}")
        continue
    ok = value >= goal if at_least else value <= goal
    missed += not ok
    sign = ">=" if at_least else "<="
    print(f"  {bench:12s} {figure:22s} {value:10.2f}   goal {sign} {goal:<5g} {'ok' if ok else 'BELOW GOAL'}")
print(f"  {missed} figure(s) miss their goal" if missed else "  every figure meets its goal")
PY
