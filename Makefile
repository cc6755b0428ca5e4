# Quillory: `make run` sets everything up, builds and starts the program;
# `make test` sets everything up, builds with the sanitizers and runs every test.

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
# Seconds `make fuzz` runs each target for; runs `make test` gives each target.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_RUNS ?= 20000
XVFB := xvfb-run -a -s "-screen 0 1920x1200x24"
# Where `make install` puts the program; DESTDIR, when given, is put in front (staging).
PREFIX ?= /usr/local

.PHONY: all deps build run test bench fuzz fuzz-build format clean install package

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/runtime/quillory

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# The .deb, in build/release/.
package: build
	cd $(RELEASE_DIR) && cpack -G DEB

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_SANITIZE=ON -DQUILLORY_WERROR=ON -DQUILLORY_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && $(XVFB) env LIBGL_ALWAYS_SOFTWARE=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	cd $(FUZZ_DIR) && for f in fuzz/fuzz_*; do \
		$$f -runs=$(FUZZ_SMOKE_RUNS) -max_len=65536 fuzz/corpus/$${f#fuzz/fuzz_} || exit 1; done

bench: deps
	cmake -S . -B $(RELEASE_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=ON
	cmake --build $(RELEASE_DIR)-bench -j $(JOBS)
	cd $(RELEASE_DIR)-bench && $(XVFB) env LIBGL_ALWAYS_SOFTWARE=1 sh -c 'for b in bench/bench_*; do $$b; done'

fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_FUZZ=ON -DQUILLORY_TESTS=OFF -DQUILLORY_BENCH=OFF -DQUILLORY_ASSETS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: deps fuzz-build
	cd $(FUZZ_DIR) && for f in fuzz/fuzz_*; do \
		$$f -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/$${f#fuzz/fuzz_} || exit 1; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
