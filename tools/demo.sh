#!/usr/bin/env bash
# Shows the real quotation table without internet access: builds quorvane pointed at the fake
# rate service on loopback (trusting only an authority made here), serves a board of the bank's
# usual currencies from tools/demo-board.json, and runs the tool against it.
#
# Usage: tools/demo.sh [arguments for quorvane]
# Environment: QUORVANE_DEMO_PORT (default 47562), QUORVANE_DEMO_BOARD (default the file above).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/loopback.bash
source tools/loopback.bash

port=${QUORVANE_DEMO_PORT:-47562}
board=${QUORVANE_DEMO_BOARD:-tools/demo-board.json}
dir=build/demo
ca_dir=$PWD/$dir/ca

python3 tools/fake_rate_service.py --make-ca "$ca_dir"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVANE_RATE_HOST="127.0.0.1:$port" -DQUORVANE_CA_BUNDLE="$ca_dir/ca.pem" >/dev/null
cmake --build "$dir" --target quorvane

start_work_dir

start_fake_service "$PWD" "$ca_dir" "$port" "$work" --lifetime 60 --body-file "$board" ||
  { echo "demo: the fake rate service did not start" >&2; exit 1; }

echo "== quorvane, against the fake rate service on 127.0.0.1:$port"
"$dir/cmd/quorvane" "$@"
