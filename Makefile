# The two everyday commands are `make run` and `make test`; the rest serve them.
JOBS    ?= $(shell nproc)
BIN     := build/debug/bin
SOURCES  = $(shell git ls-files '*.cpp' '*.h')
FUZZ_SECONDS ?= 30
MONKEY_KEYS ?= 100000

# Each command first installs the Debian packages it needs that are missing
# (setup/packages.txt); `make setup` installs those of every group.
SETUP   := sh setup/setup.sh

.PHONY: all setup build run test test-debug test-asan format format-check fuzz bench package clean

all: build

setup:
	@$(SETUP)

build:
	@$(SETUP) build program
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

# The demo collection is generated into the build tree; drive A: is mapped to it.
# The launcher runs the list program and plays what is chosen there.
run: build
	ORVENTA_DRIVES="A=$(CURDIR)/build/debug/demo" PATH="$(CURDIR)/$(BIN):$$PATH" \
		sh -c 'cd "$(CURDIR)/build/debug/demo" && exec "$(CURDIR)/$(BIN)/orventa"'

test:
	@$(SETUP) build program test
	$(MAKE) --no-print-directory format-check test-debug test-asan

test-debug:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

test-asan:
	cmake --preset asan-ubsan >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS)
	ctest --preset asan-ubsan

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

# Each fuzz target runs for FUZZ_SECONDS; new finds go to build/fuzz/finds.
# Then the monkey test drives the sanitizer build with MONKEY_KEYS random keys.
fuzz:
	@$(SETUP) build program test fuzz
	cmake --preset fuzz -DORVENTA_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	cmake --build --preset fuzz --target fuzz-run
	cmake --preset asan-ubsan >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS)
	ORVENTA_MONKEY_KEYS=$(MONKEY_KEYS) ctest --preset asan-ubsan -L monkey

bench:
	@$(SETUP) build program bench
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target bench-run

# A Debian package of the release build, in build/release.
package:
	@$(SETUP) build program
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cd build/release && cpack -G DEB

clean:
	rm -rf build
