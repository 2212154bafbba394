# make demo: build and rebuild the sample board's catalogue in the terminal.
# make board: a fresh copy of the sample board to try the programs on.
# make test: build and run every test.
# make fuzz: build the fuzz targets with clang and run each FUZZ_SECONDS.
# VERBOSE=1 shows every build command and every test's line.
JOBS ?= $(shell nproc)
BUILD ?= build
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 4
VERBOSE ?=

SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
MAKEFLAGS += --no-print-directory

ifeq ($(VERBOSE),)
NINJA_FLAGS := -- --quiet
BUILD_FILTER := | sed -u '/^ninja: no work to do\.$$/d'
# Only failing tests and the summary: the lines of passing tests go.
TEST_FILTER := | sed -u -E '/^ *Start +[0-9]+: /d; /^ *[0-9]+\/[0-9]+ Test +\#[0-9]+: .* Passed /d; /^Test project /d; /^$$/d'
else
NINJA_FLAGS := -- -v
BUILD_FILTER :=
TEST_FILTER :=
endif

# configure DIR, EXTRA: a build directory made by another generator is made
# afresh, since CMake cannot switch a directory's generator.
define configure
	@if [ -f $(1)/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt; then \
	  rm -rf $(1); fi
	@cmake -S . -B $(1) -G Ninja $(2) >/dev/null
endef

.PHONY: all deps build test demo board asan fuzz clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	@cmake --build $(BUILD) -j $(JOBS) $(NINJA_FLAGS) $(BUILD_FILTER)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(TEST_FILTER)

demo: build
	@scripts/demo.sh $(BUILD)

board: build
	@scripts/board-copy.sh

asan: deps
	$(call configure,build-asan,-DCMAKE_BUILD_TYPE=Debug -DKORVEN_SANITIZE=ON)
	@cmake --build build-asan -j $(JOBS) $(NINJA_FLAGS) $(BUILD_FILTER)
	@cd build-asan && ctest --output-on-failure -j $(JOBS) $(TEST_FILTER)

fuzz:
	@scripts/install-deps.sh fuzz
	$(call configure,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEN_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=/usr/bin/clang++-14)
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets $(NINJA_FLAGS) $(BUILD_FILTER)
	@scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
