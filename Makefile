# Front door for building and testing varn. Each configuration has its own build directory.
PREFIX ?= /usr/local
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE  ?= cmake
CTEST  ?= ctest

RELEASE  := $(BUILD)/release
CHECK    := $(BUILD)/check
SANITIZE := $(BUILD)/sanitize

.PHONY: all release demo check check-sanitize install clean

all: release

release:
	$(CMAKE) -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARN_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	$(CMAKE) --build $(RELEASE) -j $(JOBS)

demo: release
	@if [ -x demo/run-demo ]; then VARN=$(RELEASE)/varn demo/run-demo; else $(RELEASE)/varn; fi

check:
	$(CMAKE) -S . -B $(CHECK) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARN_WERROR=ON \
	  -DVARN_TEST_HOOKS=ON
	$(CMAKE) --build $(CHECK) -j $(JOBS)
	$(CTEST) --test-dir $(CHECK) -j $(JOBS) --output-on-failure

check-sanitize:
	$(CMAKE) -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARN_WERROR=ON \
	  -DVARN_TEST_HOOKS=ON -DVARN_SANITIZE=ON
	$(CMAKE) --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(CTEST) --test-dir $(SANITIZE) -j $(JOBS) --output-on-failure

install: release
	$(CMAKE) --install $(RELEASE) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
