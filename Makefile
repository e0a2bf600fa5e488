# Two commands for a new user: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
# CI (`make test`) treats every compiler warning as an error.
WERROR ?= OFF

.PHONY: deps build run test deb bench fuzz clean

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMPELORA_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@# Leaving the laboratory ends it with status 1, which is no failure.
	cd $(BUILD)/run && { ../ampelora; test $$? -le 1; }

# The tests get a settings folder of their own: neither Qt's remembered file
# dialog places nor the laboratory's settings of the user reach them.
TEST_CONFIG = $(abspath $(BUILD))/test-config

test: WERROR = ON
test: build
	rm -rf $(TEST_CONFIG) && mkdir -p $(TEST_CONFIG)
	cd $(BUILD) && XDG_CONFIG_HOME=$(TEST_CONFIG) ctest --output-on-failure -j $(JOBS)
	@# The sanitized build: the core and the Qt Gui layers (canvas, editing)
	@# with their tests, among them damaged files edited at random.
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DAMPELORA_WERROR=ON -DAMPELORA_SANITIZE=ON -DAMPELORA_CORE_ONLY=OFF -DAMPELORA_NO_WIDGETS=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && XDG_CONFIG_HOME=$(TEST_CONFIG) ctest --output-on-failure -j $(JOBS)

deb: build
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/ampelora-bench
	$(BUILD)/bench/render/ampelora-render-bench
	$(BUILD)/bench/editing/ampelora-undo-bench

# Both fuzzers start from the test corpus and files with full tables, with
# the dictionary of the file's keys and sharp values; the second one also
# solves and draws each file it takes.
FUZZ_FLAGS = -dict=fuzz/experiment.dict -max_total_time=$(FUZZ_SECONDS) -max_len=400000
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DAMPELORA_FUZZ=ON -DAMPELORA_CORE_ONLY=OFF -DAMPELORA_NO_WIDGETS=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_experiment_reader fuzz_settle_and_draw fuzz_capacity_corpus
	mkdir -p $(BUILD)-fuzz/corpus && cp -n tests/corpus/* $(BUILD)-fuzz/corpus/ 2>/dev/null || true
	$(BUILD)-fuzz/fuzz/fuzz_capacity_corpus $(BUILD)-fuzz/corpus
	$(BUILD)-fuzz/fuzz/fuzz_experiment_reader $(FUZZ_FLAGS) $(BUILD)-fuzz/corpus
	LSAN_OPTIONS=suppressions=fuzz/lsan.supp $(BUILD)-fuzz/fuzz/fuzz_settle_and_draw $(FUZZ_FLAGS) $(BUILD)-fuzz/corpus

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
