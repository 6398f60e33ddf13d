# Two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: setup build run test test-asan package bench fuzz fuzz-corpus format format-check clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/dorvik --simulate

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package $(BUILD)/dorvik_<version>_<arch>.deb (CPack; cmake/Package.cmake).
package: build
	cmake --build $(BUILD) --target package

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDORVIK_SANITIZE=ON -DDORVIK_BENCH=OFF

test-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	bash bench/run.sh $(BUILD)

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DDORVIK_FUZZ=ON -DDORVIK_TESTS=OFF -DDORVIK_BENCH=OFF

# Runs the packet fuzzer for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600), starting from the
# recorded seeds in fuzz/corpus; what it learns goes to $(FUZZ_BUILD)/corpus. Any finding
# stops it with a failure and leaves the input in $(FUZZ_BUILD)/crash-* (or leak-*, timeout-*).
fuzz: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_packets
	mkdir -p $(FUZZ_BUILD)/corpus
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/fuzz_packets -max_total_time=$(FUZZ_SECONDS) \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus fuzz/corpus

# Records the fuzzer's seeds afresh from the simulated rover into fuzz/corpus.
fuzz-corpus: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target record_corpus
	$(FUZZ_BUILD)/record_corpus fuzz/corpus

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails on any file that differs from the repository's .clang-format, naming it.
format-check: setup
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
