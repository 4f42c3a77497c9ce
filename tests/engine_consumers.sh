#!/usr/bin/env bash
# Builds programs outside the tree against an installed engine and runs them: the example and a
# shared object through CMake (find_package: the shared library, and the static one on request)
# and through pkg-config, as C++20 and C++23; the same by hand with g++ and pkg-config, and a
# shared object made with the static archives; every example of examples/ with nothing but the
# installed headers and library; and checks that every installed header compiles alone and that
# a C++17 build of each stops with the headers' one-line error. Where the engine is found is the environment's business: the system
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

# run_example <program> [expected]: runs it and compares its output with the expected file (by
# default the named example's). Widths depend on the East Asian mode and the tab width; fixed as
# the example tests fix them.
run_example() {
  local want=${2:-$expected}
  RUNEWIDTH_EASTASIAN=0 TABWIDTH=8 "$1" >"$1.out" || fail "$1 failed"
  diff -u "$want" "$1.out" || fail "$1: output differs from $want"
}

# The tool's network and compression libraries stay out of everything the engine links.
check_needed() {
  if readelf -d "$1" | grep -E 'NEEDED.*(curl|ssl|crypto|libz\.)'; then
    fail "$1 needs a library the engine must not need"
  fi
}

# The shared library's SONAME; its number is kept once, in the top CMakeLists.txt.
soversion=$(sed -n 's/^set(QUORVANE_TABLE_SOVERSION \([0-9]*\))$/\1/p' "$src/CMakeLists.txt")
[[ -n $soversion ]] || fail "no QUORVANE_TABLE_SOVERSION in $src/CMakeLists.txt"
soname=libquorvane-table.so.$soversion

# links_shared <file> yes|no: whether it needs the shared library.
links_shared() {
  local needs=no
  readelf -d "$1" | grep -F '(NEEDED)' | grep -qF "[$soname]" && needs=yes
  [[ $needs == "$2" ]] || fail "$1: needs $soname: $needs, expected $2"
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

# Every example, built by hand from the installed headers and the shared library alone (the
# examples' own build uses the tree's copies of the headers).
mkdir -p "$work/examples"
for program in "$src"/examples/*.cc; do
  name=$(basename "$program" .cc)
  g++ -std=c++20 "$program" "${flags[@]}" -o "$work/examples/$name" \
    || fail "examples/$name.cc did not build against the installed engine"
  run_example "$work/examples/$name" "$src/examples/expected/$name.txt"
done
echo "every example: built against the installed engine alone, output as expected"

# Every installed header compiles on its own, included twice (a missing include guard shows),
# warning-free; and compiled as C++17 each stops at once with the headers' one clear message,
# so none of them reaches the rest before base/cxx20.h.
includedir=$(pkg-config --variable=includedir quorvane-table)
[[ -d $includedir/quorvane ]] || fail "no installed headers under $includedir/quorvane"
headers=0
while IFS= read -r header; do
  name=${header#"$includedir"/}
  printf '#include <%s>\n#include <%s>\n' "$name" "$name" >"$work/header.cc"
  g++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
    $(pkg-config --cflags quorvane-table) "$work/header.cc" \
    || fail "the installed <$name> does not compile on its own"
  if g++ -std=c++17 -fsyntax-only -Wfatal-errors $(pkg-config --cflags quorvane-table) "$work/header.cc" \
       >"$work/cxx17.log" 2>&1; then
    fail "a C++17 build of <$name> did not fail"
  fi
  grep -q 'error: #error "the Quorvane table engine needs C++20 or later' "$work/cxx17.log" \
    || { cat "$work/cxx17.log"; fail "a C++17 build of <$name> failed without the headers' message"; }
  headers=$((headers + 1))
done < <(find "$includedir/quorvane" -name '*.h' | sort)
echo "$headers installed headers: each compiles alone; as C++17 each is refused with the headers' message"
