# The two commands of the README: `make run` and `make test`; `make install` and `make deb`.
# `make test-asan` runs the suite under both sanitizers; `make fuzz` runs every fuzz target for
# FUZZ_SECONDS in a clang build of its own. `make soak` drives the window with random user actions
# against a model for SOAK_MINUTES with fresh seeds; `make soak-asan` does it in the sanitizer build.
# `make format-check` fails when a tracked C++ file differs from the root .clang-format's layout.
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
ASAN_DIR ?= build-asan
FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 30
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CLANG_FORMAT ?= clang-format

.PHONY: all deps configure build run test test-asan soak soak-asan fuzz bench install deb clean \
        format-check

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/arealyx

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Names every file whose layout differs (clang-format's warnings show where) and fails.
format-check: deps
	@files=$$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h'); \
	  $(CLANG_FORMAT) --dry-run --Werror $$files

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAREALYX_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# A failing seed prints a shortened sequence, ready to paste as a row of the test's found faults.
soak: build
	cd $(BUILD_DIR) && AREALYX_SOAK_MINUTES=$(SOAK_MINUTES) \
	  QTEST_FUNCTION_TIMEOUT=$$(( ($(SOAK_MINUTES) + 10) * 60000 )) tests/random_actions_test soak

soak-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAREALYX_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target random_actions_test
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  AREALYX_SOAK_MINUTES=$(SOAK_MINUTES) QTEST_FUNCTION_TIMEOUT=$$(( ($(SOAK_MINUTES) + 10) * 60000 )) \
	  tests/random_actions_test soak

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DAREALYX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target arealyx_fuzzers
	@bash scripts/run-fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

deb: build
	cd $(BUILD_DIR) && cpack -G DEB
	@ls $(BUILD_DIR)/arealyx_*.deb

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(ASAN_DIR)
