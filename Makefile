# Two commands for a new user: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: deps build run test deb bench fuzz clean

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@# Leaving the laboratory ends it with status 1, which is no failure.
	cd $(BUILD)/run && { ../ampelora; test $$? -le 1; }

# The tests get a settings folder of their own: neither Qt's remembered file
# dialog places nor the laboratory's settings of the user reach them.
TEST_CONFIG = $(abspath $(BUILD))/test-config

test: build
	rm -rf $(TEST_CONFIG) && mkdir -p $(TEST_CONFIG)
	cd $(BUILD) && XDG_CONFIG_HOME=$(TEST_CONFIG) ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DAMPELORA_SANITIZE=ON -DAMPELORA_CORE_ONLY=ON
	cmake --build $(BUILD)-asan -j $(JOBS) --target core_tests ampelora-report
	cd $(BUILD)-asan && XDG_CONFIG_HOME=$(TEST_CONFIG) ctest --output-on-failure -j $(JOBS)

deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/ampelora-bench
	$(BUILD)/bench/render/ampelora-render-bench
	$(BUILD)/bench/editing/ampelora-undo-bench

fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DAMPELORA_FUZZ=ON -DAMPELORA_CORE_ONLY=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_experiment_reader
	mkdir -p $(BUILD)-fuzz/corpus && cp -n tests/corpus/* $(BUILD)-fuzz/corpus/ 2>/dev/null || true
	$(BUILD)-fuzz/fuzz/fuzz_experiment_reader -max_total_time=$(FUZZ_SECONDS) -max_len=200000 $(BUILD)-fuzz/corpus

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
