# make run   builds what it runs (the players, the builders and the samples, not the tests) and
#            opens the bundled sample book in the terminal
# make test  builds everything and runs every test, twice: in build/ (g++) and in build-asan/
#            (clang, the host code with AddressSanitizer and UndefinedBehaviorSanitizer), where
#            the fuzz targets also run for FUZZ_SECONDS each beside the suite
# make fuzz  runs only the fuzz targets, for FUZZ_SECONDS each (make fuzz FUZZ_SECONDS=600)
# All print the build and the tests briefly: warnings, errors, failures in full, a summary.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build configure-asan build-asan run test fuzz clean
all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@bash scripts/quiet-build.sh $(BUILD) $(JOBS)

configure-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DSANITIZE=ON >/dev/null

build-asan: configure-asan
	@bash scripts/quiet-build.sh $(ASAN_BUILD) $(JOBS)

run: configure
	@bash scripts/quiet-build.sh $(BUILD) $(JOBS) programs
	@$(BUILD)/players/book

# Both trees' tests run, also when the first fails; the status is that of both.
test: build build-asan
	@status=0; \
	bash scripts/test-summary.sh $(BUILD) -j $(JOBS) || status=1; \
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/test-summary.sh $(ASAN_BUILD) -j $(JOBS) || status=1; \
	exit $$status

fuzz: build-asan
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/test-summary.sh $(ASAN_BUILD) -L fuzz -j $(JOBS) \
	  --timeout $$(( $(FUZZ_SECONDS) + 900 ))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
