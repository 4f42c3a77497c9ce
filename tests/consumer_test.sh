#!/usr/bin/env bash
# Proves the installed engine works for a program outside the tree: builds the engine alone (no
# sanitizers, as a user builds it), installs its component into a fresh prefix, then builds
# programs against that prefix (tests/engine_consumers.sh: CMake and pkg-config, the shared
# library and the static ones, C++20 and C++23, a shared object of the program's own), and the
# example once more with the source tree added to the project as a subproject, which must build
# the engine alone.
# Usage: tests/consumer_test.sh <source-dir> <work-dir> <example-name>
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
example=$3

fail() { echo "consumer test: $*" >&2; exit 1; }

# The tool's network and compression libraries must stay out of everything the engine links.
check_needed() {
  if readelf -d "$1" | grep -E 'NEEDED.*(curl|ssl|crypto|libz\.)'; then
    fail "$1 needs a library the engine must not need"
  fi
}

# install_engine <name> <cmake options...>: builds the engine alone and installs it into
# $work/<name>-prefix.
install_engine() {
  local name=$1 build=$work/$1-engine prefix=$work/$1-prefix
  shift
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVANE_BUILD_TOOL=OFF -DQUORVANE_BUILD_EXAMPLES=OFF "$@"
  [[ ! -e $build/cmd && ! -e $build/quote ]] || fail "an engine-only build configured the tool"
  cmake --build "$build" -j 2
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" --component engine
}

# The example with the source tree added to its project, which must build the engine alone.
build_subproject() {
  local build=$work/consumer-subproject
  rm -rf "$build"
  cmake -S "$src/tests/consumer" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVANE_VIA=subproject -DQUORVANE_SOURCE_DIR="$src" \
    -DPROGRAM_SOURCE="$src/examples/$example.cc"
  [[ ! -e $build/quorvane/cmd && ! -e $build/quorvane/examples ]] \
    || fail "the subproject configured more than the engine"
  cmake --build "$build"
  check_needed "$build/consumer"
  # Widths depend on the East Asian mode and the tab width; fix both as the example tests do.
  RUNEWIDTH_EASTASIAN=0 TABWIDTH=8 "$build/consumer" >"$build/out.txt" \
    || fail "the program built as a subproject failed"
  diff -u "$src/examples/expected/$example.txt" "$build/out.txt" \
    || fail "the program built as a subproject: output differs from expected/$example.txt"
  echo "built as a subproject: output as expected"
}

install_engine default
for library in "$work"/default-prefix/lib*/libquorvane-table.so*; do
  check_needed "$library"
done
# The installed engine, every way a program outside may use it (tests/engine_consumers.sh).
libdir=$(dirname "$(find "$work/default-prefix" -name libquorvane-table.so)")
CMAKE_PREFIX_PATH=$work/default-prefix PKG_CONFIG_PATH=$libdir/pkgconfig LD_LIBRARY_PATH=$libdir \
  "$src/tests/engine_consumers.sh" "$src" "$work/installed" "$example"

build_subproject
