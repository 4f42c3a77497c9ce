#!/usr/bin/env bash
# Whole-process wall time of quorvane beside reference commands, each group in one hyperfine
# run so that the ratios compare like with like:
#   - `quorvane -author` beside /bin/true and `curl --version` (start-up cost);
#   - the board road against the fake rate service on loopback beside curl making the same POST
#     with a one-root CA file and writing the body to a file.
# Usage: bench/tool.sh <bench build dir>   (needs quorvane and quorvane_loopback built there)
set -euo pipefail
dir=${1:-build/bench}
tool=$dir/cmd/quorvane
loopback=$dir/cmd/quorvane_loopback
ca_dir=$dir/cmd/loopback-ca
port=$(sed -n 's/^QUORVANE_LOOPBACK_PORT:[A-Z]*=//p' "$dir/CMakeCache.txt")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
runs=${QUORVANE_BENCH_RUNS:-200}

work=$(mktemp -d)
service=""
cleanup() {
  [[ -n "$service" ]] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

ratio() {  # ratio <hyperfine json> <command index> <reference index>
  python3 - "$@" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
a, b = results[int(sys.argv[2])], results[int(sys.argv[3])]
print("  %s / %s = %.2f (means %.2f ms / %.2f ms)" % (
    a["command"], b["command"], a["mean"] / b["mean"], a["mean"] * 1e3, b["mean"] * 1e3))
PY
}

echo "== start-up: quorvane -author"
hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/author.json" \
  -n "/bin/true" "/bin/true" -n "curl --version" "curl --version" \
  -n "quorvane -author" "$tool -author"
ratio "$work/author.json" 2 1
ratio "$work/author.json" 2 0

echo "== board road against the fake rate service on 127.0.0.1:$port"
python3 "$source_dir/tools/fake_rate_service.py" --ca-dir "$ca_dir" --port "$port" \
  --wait-port 10 --lifetime 600 --body-file "$source_dir/tools/demo-board.json" \
  --write-port-file "$work/port" &
service=$!
for _ in $(seq 200); do [[ -f "$work/port" ]] && break; sleep 0.05; done

url="https://127.0.0.1:$port/exchanges/ns/getLatest"
curl_post=(curl -s -S --compressed --cacert "$ca_dir/ca.pem" -o "$work/body" --data-binary ''
  -H 'Accept: */*'
  -H 'Accept-Language: zh-CN,zh;q=0.9,en;q=0.8,en-GB;q=0.7,en-US;q=0.6'
  -H 'Connection: keep-alive' -H 'Dnt: 1'
  -H 'Origin: https://www.icbc.com.cn' -H 'Referer: https://www.icbc.com.cn/'
  -H 'Sec-Fetch-Dest: empty' -H 'Sec-Fetch-Mode: cors' -H 'Sec-Fetch-Site: same-site'
  -H 'User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/116.0.0.0 Safari/537.36 Edg/116.0.1938.76'
  -H 'Sec-Ch-Ua: "Chromium";v="116", "Not)A;Brand";v="24", "Microsoft Edge";v="116"'
  -H 'Sec-Ch-Ua-Mobile: ?0' -H 'Sec-Ch-Ua-Platform: "Windows"'
  -H 'Content-Type: application/json' "$url")
printf -v curl_command '%q ' "${curl_post[@]}"
hyperfine -N --warmup 10 --runs "$runs" --export-json "$work/board.json" \
  -n "quorvane board road" "$loopback" -n "curl POST to a file" "$curl_command"
ratio "$work/board.json" 0 1

# Instruction counts do not move with the machine's load, unlike wall time.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*I *refs: *//p' | tr -d ,
}
if command -v valgrind >/dev/null; then
  echo "== instructions executed (callgrind, one run each)"
  author_ir=$(instructions "$tool" -author)
  curl_version_ir=$(instructions curl --version)
  board_ir=$(instructions "$loopback")
  curl_post_ir=$(instructions "${curl_post[@]}")
  python3 - "$author_ir" "$curl_version_ir" "$board_ir" "$curl_post_ir" <<'PY'
import sys
a, cv, b, cp = map(int, sys.argv[1:])
print("  quorvane -author / curl --version = %.2f (%d / %d)" % (a / cv, a, cv))
print("  quorvane board road / curl POST to a file = %.2f (%d / %d)" % (b / cp, b, cp))
PY
fi

echo "== dynamic linking (LD_DEBUG=statistics, one run each)"
for cmd in "$tool -author" "curl --version"; do
  echo "-- $cmd"
  # shellcheck disable=SC2086
  LD_DEBUG=statistics $cmd 2>&1 >/dev/null | grep -E 'total startup time|time needed for relocation|number of relocations:|number of relocations from cache' | sed 's/^ *[0-9]*: */  /'
done
