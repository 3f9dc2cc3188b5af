# Front door for building and testing varn. Each configuration has its own build directory.
PREFIX ?= /usr/local
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE  ?= cmake
CTEST  ?= ctest
# Ninja when it is installed, else make's own generator; a build directory keeps the generator it
# was first configured with.
GENERATOR ?= $(if $(shell command -v ninja 2>/dev/null),Ninja,Unix Makefiles)

RELEASE  := $(BUILD)/release
CHECK    := $(BUILD)/check
SANITIZE := $(BUILD)/sanitize
FUZZ     := $(BUILD)/fuzz
BENCH    := $(BUILD)/bench
WINDOWS  := $(BUILD)/windows
WINDOWS_CHECK := $(BUILD)/windows-check
WINDOWS_TOOLCHAIN := cmake/mingw-w64-x86_64.cmake
FUZZ_SECONDS ?= 60

.PHONY: all release demo check check-sanitize fuzz fuzz-run fuzz-long bench install clean \
  windows check-windows

all: release

release:
	$(CMAKE) -S . -B $(RELEASE) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build $(RELEASE) -j $(JOBS)

demo: release
	@if [ -x demo/run-demo ]; then VARN=$(RELEASE)/varn demo/run-demo; else $(RELEASE)/varn; fi

check:
	$(CMAKE) -S . -B $(CHECK) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_WERROR=ON \
	  -DVARN_TEST_HOOKS=ON
	$(CMAKE) --build $(CHECK) -j $(JOBS)
	$(CTEST) --test-dir $(CHECK) -j $(JOBS) --output-on-failure

check-sanitize:
	$(CMAKE) -S . -B $(SANITIZE) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Debug -DVARN_WERROR=ON \
	  -DVARN_TEST_HOOKS=ON -DVARN_SANITIZE=ON
	$(CMAKE) --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(CTEST) --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

# libFuzzer targets (clang), each instrumented with AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz:
	CC=clang CXX=clang++ $(CMAKE) -S . -B $(FUZZ) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVARN_FUZZ=ON -DVARN_TESTS=OFF -DVARN_TEST_HOOKS=ON
	$(CMAKE) --build $(FUZZ) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS over its seed corpus.
fuzz-run: fuzz
	@if [ -x fuzz/run-fuzzers ]; then FUZZ_BUILD=$(FUZZ) FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run-fuzzers; \
	  else echo "no fuzz targets yet"; fi

# A long campaign: every target at once in fork mode for HOURS hours on CORES cores (default all),
# then the inputs that add coverage merged into fuzz/corpus/ (fuzz/run-long).
HOURS ?= 1
fuzz-long: fuzz
	FUZZ_BUILD=$(FUZZ) HOURS=$(HOURS) $(if $(CORES),CORES=$(CORES)) fuzz/run-long

# Benchmarks: the micro-benchmarks, then the side-by-side suite over a generated corpus
# (SCALE=0.1 for a quick run; BENCH_ARGS passes options to the runner, e.g. --only s-).
BENCH_CORPUS ?= $(BUILD)/bench-corpus
bench:
	$(CMAKE) -S . -B $(BENCH) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF
	$(CMAKE) --build $(BENCH) -j $(JOBS) --target varn bench
	test -f $(BENCH_CORPUS)/corpus.json || python3 bench/make_corpus.py $(if $(SCALE),--scale $(SCALE)) $(BENCH_CORPUS)
	python3 bench/run_bench.py --varn $(BENCH)/varn --floor $(BENCH)/bench/floor_copy \
	  --corpus $(BENCH_CORPUS) $(BENCH_ARGS)

# The Windows console program, cross-built with mingw-w64: $(WINDOWS)/varn.exe.
windows:
	$(CMAKE) -S . -B $(WINDOWS) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF
	$(CMAKE) --build $(WINDOWS) -j $(JOBS) --target varn

# The Windows build with its tests, run under wine: the unit tests that need no fork and the
# end-to-end tables through the launcher.
check-windows:
	$(CMAKE) -S . -B $(WINDOWS_CHECK) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_WERROR=ON -DVARN_TEST_HOOKS=ON
	$(CMAKE) --build $(WINDOWS_CHECK) -j $(JOBS)
	cmake/with-wine $(WINDOWS_CHECK) $(CTEST) --test-dir $(WINDOWS_CHECK) -j $(JOBS) --output-on-failure

install: release
	$(CMAKE) --install $(RELEASE) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
