# Shared pieces of the scripts that run the tool against the fake rate service (bench scripts,
# the demo); sourced, not run.

# The program's request headers, as curl arguments, header for header.
board_request_headers=(
  -H 'Accept: */*'
  -H 'Accept-Language: zh-CN,zh;q=0.9,en;q=0.8,en-GB;q=0.7,en-US;q=0.6'
  -H 'Connection: keep-alive' -H 'Dnt: 1'
  -H 'Origin: https://www.icbc.com.cn' -H 'Referer: https://www.icbc.com.cn/'
  -H 'Sec-Fetch-Dest: empty' -H 'Sec-Fetch-Mode: cors' -H 'Sec-Fetch-Site: same-site'
  -H 'User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/116.0.0.0 Safari/537.36 Edg/116.0.1938.76'
  -H 'Sec-Ch-Ua: "Chromium";v="116", "Not)A;Brand";v="24", "Microsoft Edge";v="116"'
  -H 'Sec-Ch-Ua-Mobile: ?0' -H 'Sec-Ch-Ua-Platform: "Windows"'
  -H 'Content-Type: application/json')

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
