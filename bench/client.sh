#!/usr/bin/env bash
# Whole-process wall time of the board road against the fake rate service on loopback, beside
# the curl command-line tool making the same POST, in one hyperfine run:
#   - quorvane built to trust all embedded roots plus a loopback authority;
#   - curl trusting a file of all the embedded roots plus that authority;
#   - curl trusting only that authority.
# Usage: bench/client.sh <bench build dir>   (needs quorvane_client_bench_loopback built there)
set -euo pipefail
# shellcheck source=tools/loopback.bash
source "$(dirname "$0")/../tools/loopback.bash"
bench_start "${1:-}" QUORVANE_CLIENT_BENCH_PORT 100
tool=$dir/bench/quorvane_client_bench_loopback
ca_dir=$dir/bench/client-ca

start_fake_service "$source_dir" "$ca_dir" "$port" "$work" --mode board

url="https://127.0.0.1:$port/exchanges/ns/getLatest"
# The program's request, header for header.
curl_post=(curl -sS -o /dev/null --http1.1 --no-alpn --noproxy '*' --max-time 5 -X POST
  --data-binary ''
  "${board_request_headers[@]}" -H 'Accept-Encoding: gzip')
quote_args() { printf '%q ' "$@"; }
all_roots=$(quote_args "${curl_post[@]}" --cacert "$ca_dir/roots-and-ca.pem" "$url")
one_root=$(quote_args "${curl_post[@]}" --cacert "$ca_dir/ca.pem" "$url")

# Each must succeed before it is timed.
"$tool" >/dev/null
eval "$all_roots"
eval "$one_root"

hyperfine --warmup 5 --runs "$runs" --export-json "$work/board.json" \
  -n quorvane "$tool" -n "curl, $(grep -c BEGIN "$ca_dir/roots-and-ca.pem") roots" "$all_roots" \
  -n "curl, test authority only" "$one_root"

ratio "$work/board.json" 0 1
ratio "$work/board.json" 0 2
