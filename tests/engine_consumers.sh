#!/usr/bin/env bash
# Builds programs outside the tree against an installed engine and runs them: the example and a
# shared object through CMake (find_package: the shared library, and the static one on request)
# and through pkg-config, as C++20 and C++23; the same by hand with g++ and pkg-config, and a
# shared object made with the static archives; and checks that a C++17 build stops with the
# headers' one-line error. Where the engine is found is the environment's business: the system
# (debian/tests), or CMAKE_PREFIX_PATH, PKG_CONFIG_PATH and LD_LIBRARY_PATH pointing at a prefix
# (tests/consumer_test.sh, tests/package_test.py).
# Usage: tests/engine_consumers.sh <source-dir> <work-dir> <example-name>
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
example=$3
expected=$src/examples/expected/$example.txt

fail() { echo "engine consumers: $*" >&2; exit 1; }

# Widths depend on the East Asian mode and the tab width; fixed as the example tests fix them.
run_example() {
  RUNEWIDTH_EASTASIAN=0 TABWIDTH=8 "$1" >"$1.out" || fail "$1 failed"
  diff -u "$expected" "$1.out" || fail "$1: output differs from $expected"
}

# The tool's network and compression libraries stay out of everything the engine links.
check_needed() {
  if readelf -d "$1" | grep -E 'NEEDED.*(curl|ssl|crypto|libz\.)'; then
    fail "$1 needs a library the engine must not need"
  fi
}

# links_shared <file> yes|no: whether it needs libquorvane-table.so.1.
links_shared() {
  local needs=no
  readelf -d "$1" | grep -q 'NEEDED.*\[libquorvane-table\.so\.1\]' && needs=yes
  [[ $needs == "$2" ]] || fail "$1: needs libquorvane-table.so.1: $needs, expected $2"
}

# A shared object's source: CMake and g++ below build it into one of the program's own.
cat >"$work/plugin.cc" <<'PROGRAM'
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>
#include <iostream>
#include <memory>
int DrawOne() {
  auto table = quorvane::table::NewTable(
      std::make_shared<quorvane::table::render::OstreamWriter>(std::cout));
  if (!table->Append(std::vector<std::string>{"a", "b"}).ok()) return 1;
  return table->Render().ok() ? 0 : 1;
}
PROGRAM

# cmake_consumer <via> <standard> <shared yes|no> [cmake options...]: the example, and the
# shared object.
cmake_consumer() {
  local via=$1 standard=$2 shared=$3 build=$work/cmake-$1-c++$2-$3
  shift 3
  rm -rf "$build"
  cmake -S "$src/tests/consumer" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUORVANE_VIA="$via" -DCMAKE_CXX_STANDARD="$standard" \
    -DPROGRAM_SOURCE="$src/examples/$example.cc" -DPLUGIN_SOURCE="$work/plugin.cc" "$@" \
    >"$build.log" 2>&1 \
    || { cat "$build.log"; fail "configuring with $via failed"; }
  cmake --build "$build" >>"$build.log" 2>&1 || { cat "$build.log"; fail "building with $via failed"; }
  check_needed "$build/consumer"
  links_shared "$build/consumer" "$shared"
  links_shared "$build/libplugin.so" "$shared"
  run_example "$build/consumer"
  echo "CMake, $via, C++$standard, shared library: $shared: output as expected"
}

cmake_consumer find_package 20 yes
cmake_consumer find_package 23 yes
cmake_consumer find_package 20 no -DQuorvane_USE_STATIC_LIBS=ON
cmake_consumer pkg-config 20 yes
cmake_consumer pkg-config 23 yes

# The compiler driven by hand, as a Makefile would. The C++23 program uses what C++23 adds to
# the library, which a -std=c++20 among the flags would take away.
read -r -a flags <<<"$(pkg-config --cflags --libs quorvane-table)"
cat >"$work/cxx23.cc" <<'PROGRAM'
#include <quorvane/table/table.h>
#include <utility>
enum class Kind : int { kOne = 1 };
int main() { return std::to_underlying(Kind::kOne) - 1; }
PROGRAM
g++ -std=c++23 "$work/cxx23.cc" "${flags[@]}" -o "$work/cxx23" || fail "a C++23 program did not build"
"$work/cxx23" || fail "the C++23 program failed"
g++ -std=c++20 "$src/examples/$example.cc" "${flags[@]}" -o "$work/direct"
links_shared "$work/direct" yes
run_example "$work/direct"
echo "g++ with pkg-config, C++20 and C++23: built and ran"

# A shared object of the program's own, linking the shared library or the static archives.
g++ -std=c++20 -shared -fPIC "$work/plugin.cc" "${flags[@]}" -o "$work/plugin-shared.so" \
  || fail "a shared object did not link the shared library"
links_shared "$work/plugin-shared.so" yes
# (pkg-config gives the folder with its sysroot, where one is set.)
libdir=$(pkg-config --variable=libdir quorvane-table)
static=()
for name in table table_render table_width base; do
  static+=("$libdir/libquorvane_$name.a")
done
g++ -std=c++20 -shared -fPIC -Wl,-z,defs "$work/plugin.cc" $(pkg-config --cflags quorvane-table) \
  "${static[@]}" -o "$work/plugin-static.so" || fail "a shared object did not link the static archives"
links_shared "$work/plugin-static.so" no
echo "shared objects with the shared library and with the static archives: linked"

# Compiled as C++17, the headers stop at once with one clear message.
if g++ -std=c++17 -fsyntax-only "$work/cxx23.cc" $(pkg-config --cflags quorvane-table) \
     >"$work/cxx17.log" 2>&1; then
  fail "a C++17 build of the headers did not fail"
fi
grep -q 'error: #error "the Quorvane table engine needs C++20 or later' "$work/cxx17.log" \
  || { cat "$work/cxx17.log"; fail "a C++17 build failed without the headers' message"; }
echo "C++17: refused with the headers' message"
