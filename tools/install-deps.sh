#!/usr/bin/env bash
# Installs the Debian 12 packages that a make target needs, and only those missing.
# Usage: tools/install-deps.sh build|test|bench|demo
# As root it runs apt-get; otherwise it prints the exact command to run and fails.
set -euo pipefail

build=(cmake ninja-build g++ make pkg-config libcurl4-openssl-dev libssl-dev zlib1g-dev)
test=("${build[@]}" libgtest-dev libgmock-dev python3 openssl clang libclang-rt-14-dev mandoc)
bench=("${build[@]}" libbenchmark-dev libutf8proc-dev hyperfine curl python3 openssl valgrind)
demo=("${build[@]}" python3 openssl)

case "${1:-build}" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${test[@]}") ;;
  bench) wanted=("${bench[@]}") ;;
  demo) wanted=("${demo[@]}") ;;
  *) echo "usage: $0 build|test|bench|demo" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
