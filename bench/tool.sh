#!/usr/bin/env bash
# Whole-process wall time of quorvane beside reference commands, each group in one hyperfine
# run so that the ratios compare like with like:
#   - `quorvane -author` beside /bin/true and `curl --version` (start-up cost);
#   - the board road against the fake rate service on loopback beside curl making the same POST
#     with a one-root CA file and writing the body to a file.
# Usage: bench/tool.sh <bench build dir>   (needs quorvane and quorvane_loopback built there)
set -euo pipefail
# shellcheck source=tools/loopback.bash
source "$(dirname "$0")/../tools/loopback.bash"
bench_start "${1:-}" QUORVANE_LOOPBACK_PORT 200
tool=$dir/cmd/quorvane
loopback=$dir/cmd/quorvane_loopback
ca_dir=$dir/cmd/loopback-ca

echo "== start-up: quorvane -author"
hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/author.json" \
  -n "/bin/true" "/bin/true" -n "curl --version" "curl --version" \
  -n "quorvane -author" "$tool -author"
ratio "$work/author.json" 2 1
ratio "$work/author.json" 2 0

echo "== board road against the fake rate service on 127.0.0.1:$port"
start_fake_service "$source_dir" "$ca_dir" "$port" "$work" \
  --body-file "$source_dir/tools/demo-board.json"

url="https://127.0.0.1:$port/exchanges/ns/getLatest"
curl_post=(curl -s -S --compressed --cacert "$ca_dir/ca.pem" -o "$work/body" --data-binary ''
  "${board_request_headers[@]}" "$url")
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
