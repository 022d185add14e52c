# make run    installs what is missing, builds, and starts Velloran under Wine (prefix inside build/)
# make test   installs what is missing, builds, and runs every test under Wine
# make bench  installs what is missing, builds, and runs the benchmarks under bench/
# make format formats the sources with the root .clang-format
BUILD ?= build
JOBS ?= $(shell nproc)
# Each target installs only what it needs (prerequisites inherit the value of the target asked for).
DEPS = build
test: DEPS = test
run: DEPS = run
bench: DEPS = bench

.PHONY: all deps configure build run test bench format clean
all: build

deps:
	@tools/install-deps.sh $(DEPS)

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
	@cmake --build $(BUILD) -j $(JOBS) --target windowrun
	@for b in bench/*/run.sh; do echo "== $$b"; $$b $(BUILD) || exit 1; done

format:
	@tools/install-deps.sh format
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
