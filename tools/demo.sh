#!/usr/bin/env bash
# Shows the real quotation table without internet access: builds quorvane_demo, the tool pointed
# at the fake rate service on loopback and trusting only an authority made by the build, in the
# Release tree beside the tool (only its settings differ, so little is built after `make run`),
# serves a board of the bank's usual currencies from tools/demo-board.json, and runs it.
#
# Usage: tools/demo.sh [arguments for quorvane]
# Environment: QUORVANE_DEMO_PORT (default 47562), QUORVANE_DEMO_BOARD (default the file above),
# JOBS (parallel build jobs, default the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/loopback.bash
source tools/loopback.bash

port=${QUORVANE_DEMO_PORT:-47562}
board=${QUORVANE_DEMO_BOARD:-tools/demo-board.json}
dir=build/release
ca_dir=$PWD/$dir/cmd/demo-ca

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_DEMO_PORT="$port" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target quorvane_demo

start_work_dir

start_fake_service "$PWD" "$ca_dir" "$port" "$work" --lifetime 60 --body-file "$board" ||
  { echo "demo: the fake rate service did not start" >&2; exit 1; }

echo "== quorvane, against the fake rate service on 127.0.0.1:$port"
# Named as the tool, which its usage text repeats.
(exec -a "$dir/cmd/quorvane" "$dir/cmd/quorvane_demo" "$@")
