#!/usr/bin/env bash
# Installs the Debian 12 packages that a make target needs, and only those missing.
# Usage: tools/install-deps.sh build|package|package-i386|test|i386|bench|demo
# As root it runs apt-get; otherwise it prints the exact command to run and fails.
set -euo pipefail

build=(cmake ninja-build g++ make pkg-config libcurl4-openssl-dev libssl-dev zlib1g-dev)
# The package build (debian/control's Build-Depends, the tests' among them, and
# dpkg-buildpackage's own tools).
package=("${build[@]}" dpkg-dev debhelper git libgtest-dev libgmock-dev python3 openssl mandoc)
# iproute2: the package test runs the packaged program in a network namespace of its own;
# devscripts brings hardening-check; libcurl3-gnutls: a libcurl that refuses one of the client's
# options, for the end-to-end tests; clang-tidy: `make tidy`, which `make test` runs first.
# The output formats' parsers (tests/format_parsers_test.py): cmark-gfm reads Markdown,
# python3-html5lib HTML, pdflatex compiles LaTeX (booktabs is in texlive-latex-recommended) and
# pdftotext (poppler-utils) reads the compiled text back.
test=("${build[@]}" libgtest-dev libgmock-dev python3 openssl clang clang-tidy libclang-rt-14-dev
      mandoc dpkg-dev lintian iproute2 devscripts libcurl3-gnutls
      cmark-gfm python3-html5lib texlive-latex-base texlive-latex-recommended poppler-utils)
# The i386 build: Debian's i686 cross compiler and the i386 copies of the libraries, which install
# beside the machine's own (multiarch); the sanitizer and C++ runtimes are for running the tests,
# qemu-user (qemu-i386) for a kernel that runs no 32-bit code itself (tools/run-i386).
i386=(cmake ninja-build make python3 openssl mandoc g++-i686-linux-gnu
      libcurl4-openssl-dev:i386 libssl-dev:i386 zlib1g-dev:i386 libgtest-dev:i386
      libgmock-dev:i386 libstdc++6:i386 libubsan1:i386 qemu-user)
# The i386 packages, cross-built: the i386 build's compiler and libraries, and the package tools.
# The trust-index generator is built for this machine (libssl-dev).
package_i386=("${i386[@]}" dpkg-dev debhelper git libssl-dev)
bench=("${build[@]}" libbenchmark-dev libutf8proc-dev hyperfine curl python3 openssl valgrind)
demo=("${build[@]}" python3 openssl)

case "${1:-build}" in
  build) wanted=("${build[@]}") ;;
  package) wanted=("${package[@]}") ;;
  package-i386) wanted=("${package_i386[@]}") ;;
  test) wanted=("${test[@]}") ;;
  i386) wanted=("${i386[@]}") ;;
  bench) wanted=("${bench[@]}") ;;
  demo) wanted=("${demo[@]}") ;;
  *) echo "usage: $0 build|package|package-i386|test|i386|bench|demo" >&2; exit 2 ;;
esac

native=$(dpkg --print-architecture)

# A name without an architecture means the machine's own; once a second architecture is added,
# a bare name matches both copies of a library, so it is asked for as name:arch. Packages for
# all architectures (lintian) have no such form and are asked for by their name.
installed() {
  local name=$1
  [[ $name == *:* ]] || name="$name:$native"
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -qx 'install ok installed'; then
    return 0
  fi
  [[ $1 != *:* ]] && [[ $(dpkg-query -W -f='${Architecture}' "$1" 2>/dev/null) == all ]] &&
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -qx 'install ok installed'
}

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# An :i386 package needs the architecture known to dpkg first.
add_arch=()
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  add_arch=(dpkg --add-architecture i386)
fi

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  [[ ${#add_arch[@]} -eq 0 ]] || "${add_arch[@]}"
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:" >&2
  [[ ${#add_arch[@]} -eq 0 ]] || echo "  sudo ${add_arch[*]}" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
