# The two commands of the README: `make demo` and `make test`. Each does every
# step before it: dependencies, configure, build.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# Both builds of `make test` build the tests and benchmarks, treat warnings as
# errors and keep assert() on (optimised all the same); a host building
# Lumaplot gets none of this. `make demo` on a build directory of its own
# making builds only the library and the programs.
TEST_FLAGS = -DLUMAPLOT_BUILD_TESTS=ON -DLUMAPLOT_BUILD_BENCHMARKS=ON -DLUMAPLOT_WERROR=ON \
  -DLUMAPLOT_ASSERTIONS=ON
DEMO_FLAGS = -DLUMAPLOT_BUILD_TESTS=OFF -DLUMAPLOT_BUILD_BENCHMARKS=OFF
# The benchmarks measure the library as a host gets it: a build of their own,
# without assertions and without the tests.
BENCH_BUILD ?= build-bench
BENCH_FLAGS = -DLUMAPLOT_BUILD_TESTS=OFF -DLUMAPLOT_BUILD_BENCHMARKS=ON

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

.PHONY: all deps test-deps peer-deps configure build test format format-check sanitize-build \
  sanitize-test fuzz demo bench bench-build clean

all: build

# What each command needs, by purpose (scripts/install-deps): building and the
# demo; the tests add their frameworks, clang and its sanitizer runtime, Xvfb,
# clang-format and Google Benchmark; the peer benchmarks add gnuplot and
# matplotlib.
deps:
	./scripts/install-deps build

test-deps:
	./scripts/install-deps build test

peer-deps:
	./scripts/install-deps build test peers

# Configuring again is quick, and gives an existing build directory the flags
# of the command at hand.
configure: test-deps
	cmake -S . -B $(BUILD) -G Ninja $(TEST_FLAGS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Tests clean up after themselves: scripts/run-tests gives them a temporary
# directory of their own and fails when they leave anything in it.
test: format-check build
	./scripts/run-tests $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize-test

# Every C++ file of the tree in the project's .clang-format style: those git
# knows, or, in a tree that is no git checkout, every one outside the builds.
FORMAT_FILES = { git ls-files -z '*.cpp' '*.h' 2>/dev/null || \
  find . \( -path ./.git -o -path ./$(BUILD) -o -path ./$(SANITIZE_BUILD) -o -path ./$(BENCH_BUILD) \) \
    -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; }
format: test-deps
	$(FORMAT_FILES) | xargs -0 clang-format -i

format-check: test-deps
	@$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror \
	  || { echo "format-check: run 'make format'"; exit 1; }

sanitize-build: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(TEST_FLAGS) $(SANITIZE_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize-test: sanitize-build
	$(SANITIZE_ENV) ./scripts/run-tests $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS, JOBS at a time, with the executions
# each ran; new inputs stay in $(SANITIZE_BUILD)/fuzz/runs/ for the next run.
fuzz: sanitize-build
	@status=0; $(SANITIZE_ENV) LUMAPLOT_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	  ctest --test-dir $(SANITIZE_BUILD) -R '^fuzz\.' --output-on-failure -V -j $(JOBS) \
	  >$(SANITIZE_BUILD)/fuzz/last-fuzz.log 2>&1 || status=$$?; \
	grep -E ': [0-9]+ executions|FINDING|% tests passed|tests failed' $(SANITIZE_BUILD)/fuzz/last-fuzz.log \
	  | sed 's/^[0-9]*: //'; \
	[ $$status -eq 0 ] || { echo "fuzz: see $(SANITIZE_BUILD)/fuzz/last-fuzz.log"; exit $$status; }

# A build directory that `make test` made keeps its tests; a new one gets none.
demo: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja $(DEMO_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	./scripts/run-demo $(BUILD)

bench-build: test-deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja $(BENCH_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)

bench: bench-build
	./scripts/run-benchmarks $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(BENCH_BUILD)

# Lumaplot side by side with gnuplot and matplotlib: a table of times and
# ratios, and the lumaplot command against gnuplot on a text file
# (bench/peers/run-peers; gnuplot and matplotlib come from install-deps).
.PHONY: bench-peers
bench-peers: peer-deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja $(BENCH_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target lumaplot_peer lumaplot_peer_shared measure_process floor_writer \
	  lumaplot_command
	./bench/peers/run-peers --build $(BENCH_BUILD)
