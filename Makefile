# make run   builds everything and opens the bundled sample book in the terminal
# make test  builds everything and runs every test
# Both print the build and the tests briefly: warnings, errors, failures in full, a summary.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test clean
all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@bash scripts/quiet-build.sh $(BUILD) $(JOBS)

run: build
	@$(BUILD)/players/book

test: build
	@bash scripts/test-summary.sh $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
