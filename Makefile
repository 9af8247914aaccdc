# The two commands of the README; everything else is here for whoever works on the code.
BUILD := build
CMAKE_FLAGS ?=

.PHONY: run test bench screenshot deps configure build clean tidy

deps:
	@scripts/install-deps

# The configurations are the presets of CMakePresets.json; BUILD moves this one elsewhere.
$(BUILD)/build.ninja: | deps
	cmake --preset dev -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD)

run: build
	@scripts/run-ladder $(BUILD)/src/ladder

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)

# The benchmarks' table, then the peers drawing the same curve beside the program's batch mode.
bench: build
	@scripts/install-deps bench
	@QT_QPA_PLATFORM=offscreen scripts/run-bench $(BUILD)
	@QT_QPA_PLATFORM=offscreen scripts/bench-peers $(BUILD)

# The pictures of docs/, on a screen of 2560 × 1600 pixels: room for the windows whole at 2× too
# (offscreen's own 800 × 600 screen would make them scroll).
SCREENSHOT_QPA := offscreen:configfile=$(CURDIR)/tools/screenshot-screen.json
screenshot: build
	QT_QPA_PLATFORM=$(SCREENSHOT_QPA) $(BUILD)/tools/screenshot $(BUILD)/screenshot.png
	QT_QPA_PLATFORM=$(SCREENSHOT_QPA) QT_SCALE_FACTOR=2 $(BUILD)/tools/screenshot $(BUILD)/screenshot@2x.png
	QT_QPA_PLATFORM=$(SCREENSHOT_QPA) $(BUILD)/tools/screenshot $(BUILD)/screenshot-real-fall.png "Реальное падение" "Падение во времени" --fall-window $(BUILD)/screenshot-fall-window.png

# The checks of .clang-tidy over src/, from the build's compile commands (the dev preset writes
# them; a build folder configured before the presets is told to).
tidy: build
	@scripts/install-deps tidy
	cmake -B $(BUILD) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	run-clang-tidy -p $(BUILD) -quiet '$(CURDIR)/src/'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(TSAN_BUILD) $(PACKAGE_BUILD)

# The Debian package, from a Release build of its own installed under /usr.
PACKAGE_BUILD := build-package

.PHONY: package
package:
	@scripts/install-deps package
	cmake --preset release -B $(PACKAGE_BUILD)
	cmake --build $(PACKAGE_BUILD) --target package

# The test suite under ASan and UBSan, then every fuzz target for FUZZ_TIME seconds.
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_TIME ?= 60

.PHONY: check
check:
	@scripts/install-deps check
	@FUZZ_TIME=$(FUZZ_TIME) scripts/check $(ASAN_BUILD) $(FUZZ_BUILD)

# The test suite under ThreadSanitizer, suppressing Qt's own libraries only.
TSAN_BUILD := build-tsan

.PHONY: tsan
tsan:
	@scripts/install-deps tsan
	@scripts/tsan $(TSAN_BUILD)

# A clean Debian 12 root runs `make test` and `make package`; a second one without build packages
# installs the package and opens its window (as root; see HACKING.md).
.PHONY: fresh-test
fresh-test:
	@scripts/fresh-test
