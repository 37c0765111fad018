# FENTO: the two commands of the README, and the builds behind them.
#   make test   installs what is missing, builds both grid limits and a sanitizer build, runs every test
#   make run    builds the program and opens it on a sample problem

JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test test-n130 test-n370 test-asan run bench clean

all: build

deps:
	@bash scripts/install-deps.sh

# n130 is the build that "make run" starts and that runs every test, the window tests included:
# its model and windows are shared libraries, so the forty test programs link in a moment.
$(BUILD)/n130/build.ninja: | deps
	cmake -S . -B $(BUILD)/n130 $(CMAKE_FLAGS) -DFENTO_MAX_CELLS=130 -DFENTO_SHARED_LIBS=ON \
	      -DFENTO_BUILD_BENCH=OFF

# n370 checks the grid-sized code at the large limit (the model tests and the batch jobs) and
# holds the benchmarks; the windows do not depend on the limit, so their tests run in n130 only.
# It and the sanitizer build keep line tables only (-g1): enough for a backtrace, and much less
# to write and link than full debug information.
$(BUILD)/n370/build.ninja: | deps
	cmake -S . -B $(BUILD)/n370 $(CMAKE_FLAGS) -DFENTO_MAX_CELLS=370 -DFENTO_BUILD_GUI_TESTS=OFF \
	      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

# The sanitizer build optimises lightly (-O1, as the sanitizers' authors advise): its programs
# are half the size, start faster and run the solver tests several times faster than at -O0.
$(BUILD)/asan/build.ninja: | deps
	cmake -S . -B $(BUILD)/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	      -DFENTO_MAX_CELLS=130 \
	      -DFENTO_SANITIZE=ON -DFENTO_BUILD_GUI=OFF -DFENTO_BUILD_BENCH=OFF

build: deps $(BUILD)/n130/build.ninja
	cmake --build $(BUILD)/n130 -j $(JOBS)

test-n130: deps $(BUILD)/n130/build.ninja
	cmake --build $(BUILD)/n130 -j $(JOBS)
	cd $(BUILD)/n130 && ctest --output-on-failure -j $(JOBS)

test-n370: deps $(BUILD)/n370/build.ninja
	cmake --build $(BUILD)/n370 -j $(JOBS)
	cd $(BUILD)/n370 && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(BUILD)/asan/build.ninja
	cmake --build $(BUILD)/asan -j $(JOBS)
	cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS)

test: test-n130 test-n370 test-asan

# The program on the sample wall, started in build/run so that its desktop and output files
# stay out of the source tree. Only the program, its material file and its template are built:
# no tests, no benchmarks.
run: deps $(BUILD)/n130/build.ninja
	cmake --build $(BUILD)/n130 -j $(JOBS) --target fento fento_default_materials fento_template
	mkdir -p $(BUILD)/run
	# Copies, so that the options file and the results are written beside them, not into
	# examples/, and the default-material dialog finds the sample material file.
	cp -n examples/wall-with-thermal-bridge.dat $(BUILD)/n130/DEFAULT.MTL $(BUILD)/run/
	# The template, which the program looks for in the folder it starts in, always the latest.
	cp $(BUILD)/n130/TEMPLATE.DAT $(BUILD)/run/
	cd $(BUILD)/run && $(CURDIR)/$(BUILD)/n130/fento wall-with-thermal-bridge.dat

bench: deps $(BUILD)/n370/build.ninja
	cmake --build $(BUILD)/n370 -j $(JOBS)

clean:
	rm -rf $(BUILD)
