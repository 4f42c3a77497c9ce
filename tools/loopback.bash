# Shared pieces of the scripts that run the tool against the fake rate service (bench scripts,
# the demo); sourced, not run.

# The program's request headers, as curl arguments, header for header: read from the request
# the program builds (quote/exchange.cc), so that there is one list. Content-Length is left to
# curl, which writes its own.
board_request_headers=()
while IFS= read -r header; do
  board_request_headers+=(-H "$header")
done < <(python3 - "$(dirname "${BASH_SOURCE[0]}")/../quote/exchange.cc" www.icbc.com.cn <<'PY'
import re, sys
source = open(sys.argv[1]).read()
block = source[source.index("request.headers = {"):]
block = block[:block.index("};")]
origin = "https://" + sys.argv[2]
for name, expr in re.findall(r'\{"([^"]+)",\s*(.*?)\},\n', block, re.S):
    if name == "Content-Length":
        continue
    value = ""
    for raw, plain, variable in re.findall(r'R"\((.*?)\)"|"((?:[^"\\]|\\.)*)"|(origin)', expr, re.S):
        value += raw or plain or (origin if variable else "")
    print(name + ": " + value)
PY
)

# bench_start <bench build dir> <port variable> <default runs>
# The start of a whole-process bench script: sets $dir (the build folder, build/bench when
# empty), $source_dir (this tree), $port (the value of <port variable> in the build's
# CMakeCache.txt) and $runs (QUORVANE_BENCH_RUNS, else <default runs>), then starts the work
# folder (start_work_dir).
bench_start() {
  dir=${1:-build/bench}
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  port=$(sed -n "s/^$2:[A-Z]*=//p" "$dir/CMakeCache.txt")
  # shellcheck disable=SC2034  # read by the script that called
  runs=${QUORVANE_BENCH_RUNS:-$3}
  start_work_dir
}

# start_work_dir
# Sets $work to a new temporary folder and, on exit, stops the service in $service and removes
# the folder.
start_work_dir() {
  work=$(mktemp -d)
  service=""
  trap 'cleanup_work_dir' EXIT
}
cleanup_work_dir() {
  [[ -n "$service" ]] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  rm -rf "$work"
}

# start_fake_service <source dir> <ca dir> <port> <work dir> [service options...]
# Starts the fake rate service in the background, sets $service to its pid and waits until it
# listens; start_work_dir's exit handler stops it.
start_fake_service() {
  local source_dir=$1 ca_dir=$2 port=$3 work=$4
  shift 4
  rm -f "$work/port"
  python3 "$source_dir/tools/fake_rate_service.py" --ca-dir "$ca_dir" --port "$port" \
    --wait-port 30 --write-port-file "$work/port" --lifetime 900 "$@" &
  service=$!
  for _ in $(seq 300); do [[ -s "$work/port" ]] && return 0; sleep 0.1; done
  echo "the fake rate service did not start" >&2
  return 1
}

# ratio <hyperfine json> <command index> <reference index>
ratio() {
  python3 - "$@" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
a, b = results[int(sys.argv[2])], results[int(sys.argv[3])]
print("  %s / %s = %.2f (means %.2f ms / %.2f ms)" % (
    a["command"], b["command"], a["mean"] / b["mean"], a["mean"] * 1e3, b["mean"] * 1e3))
PY
}
