# The two commands of the README: `make demo` and `make test`. Each does every
# step before it: dependencies, configure, build.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The second build of `make test`: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (no recovery: any report fails its test), and the
# libFuzzer targets, each run for a few seconds as a test of its own. No
# benchmarks: they measure nothing under the sanitizers.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS ?= -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMAPLOT_SANITIZE=ON -DLUMAPLOT_FUZZ=ON -DLUMAPLOT_BUILD_BENCHMARKS=OFF
# Every report of either sanitizer ends the program that made it; the leak
# check is on (the default), except in the programs that open a real window,
# which turn it off for the system's window libraries (window_probe, plotshow's
# window run).
SANITIZE_ENV = ASAN_OPTIONS=strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 120

.PHONY: all deps configure build test format format-check sanitize-build sanitize-test fuzz demo bench clean

all: build

deps:
	./scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: format-check build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize-test

# Every C++ file of the tree in the project's .clang-format style.
FORMAT_FILES = git ls-files -z '*.cpp' '*.h'
format: deps
	$(FORMAT_FILES) | xargs -0 clang-format -i

format-check: deps
	@$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror \
	  || { echo "format-check: run 'make format'"; exit 1; }

$(SANITIZE_BUILD)/build.ninja: | deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(SANITIZE_FLAGS) $(CMAKE_FLAGS)

sanitize-build: deps $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize-test: sanitize-build
	$(SANITIZE_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS, JOBS at a time, with the executions
# each ran; new inputs stay in $(SANITIZE_BUILD)/fuzz/runs/ for the next run.
fuzz: sanitize-build
	@status=0; $(SANITIZE_ENV) LUMAPLOT_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	  ctest --test-dir $(SANITIZE_BUILD) -R '^fuzz\.' --output-on-failure -V -j $(JOBS) \
	  >$(SANITIZE_BUILD)/fuzz/last-fuzz.log 2>&1 || status=$$?; \
	grep -E ': [0-9]+ executions|FINDING|% tests passed|tests failed' $(SANITIZE_BUILD)/fuzz/last-fuzz.log \
	  | sed 's/^[0-9]*: //'; \
	[ $$status -eq 0 ] || { echo "fuzz: see $(SANITIZE_BUILD)/fuzz/last-fuzz.log"; exit $$status; }

demo: build
	./scripts/run-demo $(BUILD)

bench: build
	./scripts/run-benchmarks $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# Lumaplot side by side with gnuplot and matplotlib: a table of times and
# ratios, and the lumaplot command against gnuplot on a text file
# (bench/peers/run-peers; gnuplot and matplotlib come from install-deps).
.PHONY: bench-peers
bench-peers: build
	cmake --build $(BUILD) -j $(JOBS) --target lumaplot_peer lumaplot_command
	./bench/peers/run-peers --build $(BUILD)
