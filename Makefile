# Top-level entry points. `make test` and `make demo` work on a fresh Debian 12 machine.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# WERROR=ON: warnings are errors (CI); off for users' builds.
WERROR ?= OFF
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test crash-test demo medium medium-check bench fuzz screenshot renders clean zabiti \
	format format-check

all: build

deps:
	bash scripts/install-deps

# A compiler cache is used where one is installed (it keeps rebuilds of a clean clone short).
LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVELO_WERROR=$(WERROR) $(LAUNCHER)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The journal under the entry form against 200 kills at random moments (the tests run a few).
# CRASH_SEED repeats a run's kills.
CRASH_RUNS ?= 200
CRASH_SEED ?= 20261217
crash-test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ZURNAL_PADY=$(CRASH_RUNS) ZURNAL_SEMINKO=$(CRASH_SEED) \
		bin/test_entry_crash --gtest_filter='ZurnalPad.*'

medium: build
	VELO_REGISTRY=$(REGISTRY) cmake --build $(BUILD_DIR) --target medium

# The medium on a clean Debian 12 desktop (debootstrap, cached under /var/tmp; as root):
# installs, prints and opens the windows from the medium alone.
medium-check: medium
	bash scripts/medium-check $(BUILD_DIR)

demo: build
	bash scripts/demo $(BUILD_DIR)

# The long kill and race runs: every kill point of an installation and a register
# conversion, and many more folder swaps during removals (the tests run a spread of them).
zabiti: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen VELO_ZABITI_VSE=1 ./bin/test_zabiti

bench: build
	bash scripts/bench $(BUILD_DIR)

fuzz: deps
	bash scripts/fuzz

screenshot: build
	bash scripts/screenshot $(BUILD_DIR)

renders: configure
	bash scripts/renders $(BUILD_DIR)

# The sources in the checked-in .clang-format style: `format` rewrites them, `format-check`
# (run by CI) fails naming every file that differs.
format: deps
	bash scripts/format

format-check: deps
	bash scripts/format --check

clean:
	rm -rf $(BUILD_DIR) build-fuzz
