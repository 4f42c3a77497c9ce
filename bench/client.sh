#!/usr/bin/env bash
# Whole-process wall time of the board road against the fake rate service on loopback, beside
# the curl command-line tool making the same POST, in one hyperfine run:
#   - quorvane built to trust all embedded roots plus a loopback authority;
#   - curl trusting a file of all the embedded roots plus that authority;
#   - curl trusting only that authority.
# Usage: bench/client.sh <bench build dir>   (needs quorvane_client_bench_loopback built there)
set -euo pipefail
dir=${1:-build/bench}
tool=$dir/bench/quorvane_client_bench_loopback
ca_dir=$dir/bench/client-ca
port=$(sed -n 's/^QUORVANE_CLIENT_BENCH_PORT:[A-Z]*=//p' "$dir/CMakeCache.txt")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs=${QUORVANE_BENCH_RUNS:-100}

work=$(mktemp -d)
service=""
cleanup() {
  [[ -n "$service" ]] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$source_dir/tools/fake_rate_service.py" --ca-dir "$ca_dir" --port "$port" \
  --wait-port 30 --write-port-file "$work/port" --lifetime 900 --mode board &
service=$!
for _ in $(seq 300); do [[ -s "$work/port" ]] && break; sleep 0.1; done

url="https://127.0.0.1:$port/exchanges/ns/getLatest"
# The program's request, header for header.
curl_post=(curl -sS -o /dev/null --http1.1 --no-alpn --noproxy '*' --max-time 5 -X POST
  --data-binary ''
  -H 'Accept: */*'
  -H 'Accept-Language: zh-CN,zh;q=0.9,en;q=0.8,en-GB;q=0.7,en-US;q=0.6'
  -H 'Connection: keep-alive' -H 'Dnt: 1'
  -H 'Origin: https://www.icbc.com.cn' -H 'Referer: https://www.icbc.com.cn/'
  -H 'Sec-Fetch-Dest: empty' -H 'Sec-Fetch-Mode: cors' -H 'Sec-Fetch-Site: same-site'
  -H 'User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/116.0.0.0 Safari/537.36 Edg/116.0.1938.76'
  -H 'Sec-Ch-Ua: "Chromium";v="116", "Not)A;Brand";v="24", "Microsoft Edge";v="116"'
  -H 'Sec-Ch-Ua-Mobile: ?0' -H 'Sec-Ch-Ua-Platform: "Windows"'
  -H 'Content-Type: application/json' -H 'Accept-Encoding: gzip')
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

python3 - "$work/board.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
for i in (1, 2):
    print("  quorvane / %s = %.2f (means %.2f ms / %.2f ms)" % (
        r[i]["command"], r[0]["mean"] / r[i]["mean"], r[0]["mean"] * 1e3, r[i]["mean"] * 1e3))
PY
