# make demo: install what is missing, build, convert the sample PSD.
# make test: the same set-up, then every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DWERROR=ON
endif
DEMO_OUT := $(abspath $(BUILD)/demo)

.PHONY: all deps build demo test test-asan test-tsan fuzz bench clean

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@mkdir -p $(DEMO_OUT) && rm -f $(DEMO_OUT)/sample.dds
	@$(BUILD)/vantor -i data/sample.psd -o $(DEMO_OUT)
	@test -f $(DEMO_OUT)/sample.dds
	@echo "The DDS file is at $(DEMO_OUT)/sample.dds"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The whole suite once more, built with AddressSanitizer and UBSan. The
# suppressions name one-off leaks inside system libraries (see the file).
test-asan:
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DSANITIZE=ON"

# The tests that start threads (ctest label "threads"), built with
# ThreadSanitizer; the suppressions name races inside Qt, which is not built
# with it (see the file).
test-tsan: deps
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSAN=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-tsan -j$(JOBS) -t thread_tests
	@cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/tsan.supp \
	  ctest --output-on-failure -j$(JOBS) -L threads

# Every libFuzzer target for FUZZ_SECONDS each, built with clang and all of the
# project's code instrumented. Seeds: the PSD fixtures (FUZZ_FIXTURES) and
# tests/data; what a run learns stays in build-fuzz/corpus, what it finds in
# build-fuzz/findings (tools/fuzz.sh). Nothing is written outside build-fuzz.
FUZZ_SECONDS ?= 60
FUZZ_FIXTURES ?= $(CURDIR)/tests/data/fixtures
FUZZ_CC ?= clang-14
FUZZ_CXX ?= clang++-14
FUZZ_TARGETS := psd_check_fuzz psd_load_fuzz ini_fuzz theme_fuzz update_reply_fuzz
fuzz: deps
	@CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j$(JOBS) -t $(FUZZ_TARGETS)
	@bash tools/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_FIXTURES)

bench: build
	@bash bench/run.sh $(BUILD)

# make package: the Debian package $(BUILD)/vantor_2.2_amd64.deb (see README).
.PHONY: package
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
