# make run   installs what is missing, builds, and starts Velloran under Wine (prefix inside build/)
# make test  installs what is missing, builds, and runs every test under Wine
# make bench installs what is missing, builds, and runs the benchmarks under bench/
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean
all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS) --target dist

run: build
	@tools/run.sh $(BUILD)

test: configure
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in bench/*/run.sh; do echo "== $$b"; $$b $(BUILD) || exit 1; done

clean:
	rm -rf $(BUILD)
