# Set-up and everyday commands; see README.md.
BUILD_TYPE ?= Release
GENERATOR := -G Ninja
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
I386_DIR := build/test-i386
BENCH_DIR := build/bench
JOBS ?= $(shell nproc)

.PHONY: all run build install test tidy unit-test package source-package package-test check-reproducible \
        test-i386 fuzz bench demo format clean

all: build

build:
	tools/install-deps.sh build
	cmake -S . -B $(RELEASE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Only the program: no examples, no gallery.
run:
	tools/install-deps.sh build
	cmake -S . -B $(RELEASE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target quorvane
	./$(RELEASE_DIR)/cmd/quorvane $(ARGS)

# Builds what is installed (the program, its manual page, the engine) and installs it under
# PREFIX, below DESTDIR when given: `make install PREFIX=~/.local`.
PREFIX ?= /usr/local
install:
	tools/install-deps.sh build
	cmake -S . -B $(RELEASE_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target quorvane_installed
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

test: tidy unit-test package-test fuzz

# clang-tidy (.clang-tidy) over the sources of the libraries and the tool, every warning an error,
# with the compile database of the test build. Tests, benchmarks and examples are not checked:
# their bodies are tables of cases and macro expansions the checks were not made for.
TIDY_SOURCES := ^$(CURDIR)/(base|cmd|quote|table)/.*(?<!_test)\.cc$$
tidy:
	tools/install-deps.sh test
	cmake -S . -B $(TEST_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TESTS=ON -DQUORVANE_SANITIZE=ON
	run-clang-tidy -quiet -p $(TEST_DIR) -j $(JOBS) \
	  -header-filter='^$(CURDIR)/(base|cmd|quote|table)/.*\.h$$' '$(TIDY_SOURCES)'

unit-test:
	tools/install-deps.sh test
	cmake -S . -B $(TEST_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TESTS=ON -DQUORVANE_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian packages (debian/): dpkg-buildpackage -b in a copy of the tree under build/, for
# this machine or, with ARCH=i386, cross-built; prints the paths of the .deb files.
PACKAGE_DIR = build/package$(if $(ARCH),-$(ARCH))
package:
	tools/install-deps.sh package$(if $(ARCH),-$(ARCH))
	JOBS=$(JOBS) tools/build-package binary $(ARCH)

# The source package: build/source/quorvane_<version>.dsc and its tarball.
source-package:
	tools/install-deps.sh package
	tools/build-package source "" build/source

# lintian, hardening-check, the packages' contents, the unpacked program, and a program built
# against the unpacked -dev package.
package-test: package
	tools/install-deps.sh test
	python3 tests/package_test.py $(PACKAGE_DIR)

# Two package builds from copies of the tree in different folders, with a different time zone,
# umask and time, must give the same bytes.
check-reproducible:
	tools/install-deps.sh package
	JOBS=$(JOBS) tools/check-reproducible

# The unit and end-to-end tests built for 32-bit x86 (i386) and run on this machine (under
# qemu-i386 where the kernel runs no 32-bit code). UndefinedBehaviorSanitizer only: AddressSanitizer
# does not run under the emulator (its leak check hangs, and each start takes seconds).
I386_UBSAN := -fsanitize=undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
test-i386:
	tools/install-deps.sh i386
	cmake -S . -B $(I386_DIR) $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-i386.cmake \
	  -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_TESTS=ON -DQUORVANE_SANITIZE=OFF \
	  "-DCMAKE_CXX_FLAGS=$(I386_UBSAN)" "-DCMAKE_EXE_LINKER_FLAGS=$(I386_UBSAN)"
	cmake --build $(I386_DIR) -j $(JOBS)
	# The engine consumer test builds for the machine's own architecture; make test runs it.
	cd $(I386_DIR) && ctest --output-on-failure -j $(JOBS) -E '^quorvane_engine_consumer$$'
	# The i386 packages, cross-built, checked and run under the emulator.
	$(MAKE) package-test ARCH=i386

# Bounded libFuzzer runs; skipped when clang is absent.
fuzz:
	@if command -v clang++ >/dev/null 2>&1; then tools/run-fuzzers.sh $(FUZZ_DIR); \
	else echo "clang++ not found: fuzzing skipped"; fi

bench:
	tools/install-deps.sh bench
	cmake -S . -B $(BENCH_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	tools/run-benchmarks.sh $(BENCH_DIR)

# quorvane_demo in the Release tree: after `make run`, only its settings are new.
demo:
	tools/install-deps.sh demo
	JOBS=$(JOBS) tools/demo.sh

format:
	git ls-files '*.cc' '*.h' | xargs clang-format -i

clean:
	rm -rf build
