# The two commands that do everything on a fresh machine:
#   make run    install what is missing, build, generate the assets, play
#   make test   the same set-up, then every test
# and: make bench (benchmarks), make fuzz (libFuzzer targets, FUZZ_SECONDS each),
# make format (clang-format every source file; make test fails on unformatted ones).
# make regress-update renews the expected lines of the scripted games (tests/regress/expected/).
# make fixtures-update renews the stored files' fixtures (tests/fixtures/) and checks them again.
# make install (PREFIX, /usr/local by default, and DESTDIR) and make package (a
# Debian package in the build folder).
# SANITIZE=1 builds with AddressSanitizer and UBSan into build-sanitize/.

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_ONLY ?= fuzz_*
PREFIX ?= /usr/local

ifeq ($(SANITIZE),1)
BUILD ?= build-sanitize
CMAKE_FLAGS += -DPELLORIA_SANITIZE=ON
TEST_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-system-libraries.supp:print_suppressions=0
else
BUILD ?= build
endif

.PHONY: all deps configure build data run test install package bench bench-ai regress-update \
	fixtures-update fuzz format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

data: build
	@mkdir -p $(BUILD)/data

run: data
	cd $(BUILD)/data && ../bin/pelloria

# Twice as many computing tests as processors at once, and beside them as
# many of those that mostly wait (the real-window games, the online matches):
# the build's test-resources.json keeps either kind to its own places.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 4 )))

test: data
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(TEST_JOBS)

regress-update: data
	@tests/regress/golden.sh $(BUILD)/bin $(BUILD)/data --update

# The renewing run fails by design (it checks nothing); the second one checks.
fixtures-update: build
	@PELLORIA_RENEW_FIXTURES=1 $(BUILD)/bin/test_game --gtest_filter='StoredFiles*' \
		--gtest_brief=1 >/dev/null || true
	@$(BUILD)/bin/test_game --gtest_filter='StoredFiles*' --gtest_brief=1

install: data
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: data
	@cd $(BUILD) && cpack -G DEB

bench: data
	@scripts/install-deps bench
	@for program in $(BUILD)/bin/bench_*; do echo "== $$program"; $$program; done
	@echo "== bench/first-click.sh"; bench/first-click.sh $(BUILD)
	@echo "== bench/memory.sh"; bench/memory.sh $(BUILD)

# The Versus computer players' ladder: 200 matches per neighbouring pair, 500 boards alone.
bench-ai: build
	@$(BUILD)/bin/bench_ai 200 500 20

FUZZ_BUILD = build-fuzz
fuzz:
	@scripts/install-deps fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DPELLORIA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@$(FUZZ_BUILD)/bin/make_fuzz_seeds $(FUZZ_BUILD)/seeds
	@for fuzzer in $(FUZZ_BUILD)/bin/$(FUZZ_ONLY); do \
		name=$$(basename $$fuzzer); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
		seeds=$(FUZZ_BUILD)/seeds/$${name#fuzz_}; [ -d $$seeds ] || seeds=; \
		echo "== $$name for $(FUZZ_SECONDS) s"; \
		$$fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			$(FUZZ_BUILD)/corpus/$$name $$seeds || exit 1; \
	done

format: deps
	@scripts/format

clean:
	rm -rf build build-sanitize build-fuzz
