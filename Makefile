# Quillory: `make run` sets everything up, builds and starts the program;
# `make test` sets everything up, builds with the sanitizers and runs every test.

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
# Seconds `make fuzz` runs each target for.
FUZZ_SECONDS ?= 60
XVFB := xvfb-run -a -s "-screen 0 1920x1200x24"

.PHONY: all deps build run test bench fuzz format clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/runtime/quillory

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_SANITIZE=ON -DQUILLORY_WERROR=ON -DQUILLORY_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && $(XVFB) env LIBGL_ALWAYS_SOFTWARE=1 ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=ON
	cmake --build $(RELEASE_DIR)-bench -j $(JOBS)
	cd $(RELEASE_DIR)-bench && $(XVFB) env LIBGL_ALWAYS_SOFTWARE=1 sh -c 'for b in bench/bench_*; do $$b; done'

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_FUZZ=ON -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	cd $(FUZZ_DIR) && for f in fuzz/fuzz_*; do $$f -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/$$(basename $$f); done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
