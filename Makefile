# The two everyday commands. Each one installs what the machine lacks, configures, builds and runs.
#   make run    Release build, staged into stage/ as an installed copy (program, CARDS/, UTILS/,
#               icon, a first settings file unless one is there), then the game starts there
#   make dist   Release build, the distribution folder dist/: the same without a settings file,
#               so its `deckhaven` runs the installer
#   make test   Debug build with AddressSanitizer and UndefinedBehaviorSanitizer (g++), the whole
#               suite through ctest, then the same sources built and tested with clang, and the
#               concurrency test of the score once more under ThreadSanitizer
#   make bench  Release benchmarks side by side with their peers, printed as ratios
#   make solve-bench  Release build of the solver, run over the first 200 deals of every variation
#               (one core, SOLVE_BUDGET_MS per deal, 5000 unless given): a table of decided deals
#   make hint-bench  Release build, the hint's first answer timed on positions met in play
#   make fuzz   clang libFuzzer targets, a few seconds each
#   make screenshots  the contact sheet of all default art: build/screenshots/contact-sheet.png
#   make idle   Release build, staged, then the CPU it takes at rest and during one pointer drag
#   make drag   Release build, staged, then one card drag's CPU side by side: full screen against
#               the window, and against GNOME's solitaire (when installed) on the same X server

PACKAGES_RUN   := build sdl assets
PACKAGES_TEST  := build sdl desktop bench assets
JOBS           ?= 2
FUZZ_SECONDS   ?= 10

STAGE_SETTINGS := test -e stage/Duzodazev.CFG || cp build/release/assets/out/Duzodazev.CFG stage/
RELEASE_CONFIGURE := cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKHAVEN_TESTS=OFF

.PHONY: run dist test bench solve-bench hint-bench fuzz screenshots startup idle drag packages-run packages-test clean format

packages-run:
	@scripts/install-packages.sh $(PACKAGES_RUN)

packages-test:
	@scripts/install-packages.sh $(PACKAGES_TEST)

run: packages-run
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS)
	cmake --install build/release --prefix stage > /dev/null
	$(STAGE_SETTINGS)
	cd stage && ./deckhaven $(ARGS)

dist: packages-run
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS)
	rm -rf dist
	cmake --install build/release --prefix dist > /dev/null
	rm -rf dist/tools
	@echo "Distribution folder: dist/ (its deckhaven installs the game)"

# The builds and test runs, each timed (scripts/test-all.sh says what each step does and prints
# the table of times at the end).
test: packages-test
	scripts/test-all.sh $(JOBS)

bench: packages-test
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKHAVEN_BENCH=ON -DDECKHAVEN_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	python3 scripts/bench-ratios.py build/bench

SOLVE_BUDGET_MS ?= 5000
solve-bench: packages-test
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKHAVEN_BENCH=ON -DDECKHAVEN_TESTS=OFF
	cmake --build build/bench -j $(JOBS) --target solve_bench
	build/bench/bench/solve_bench --budget-ms $(SOLVE_BUDGET_MS)

hint-bench: packages-test
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECKHAVEN_BENCH=ON -DDECKHAVEN_TESTS=OFF
	cmake --build build/bench -j $(JOBS) --target hint_bench
	build/bench/bench/hint_bench

fuzz: packages-test
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	      -DDECKHAVEN_FUZZ=ON -DDECKHAVEN_FUZZ_COVERAGE=ON -DDECKHAVEN_SANITIZE=ON -DDECKHAVEN_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS)
	scripts/fuzz-all.sh build/fuzz $(FUZZ_SECONDS)

screenshots: packages-run
	$(RELEASE_CONFIGURE)
	cmake --build build/release --target deckhaven_contact_sheet -j $(JOBS)
	mkdir -p build/screenshots
	cp build/release/contact-sheet.png build/screenshots/contact-sheet.png
	@echo "Contact sheet: build/screenshots/contact-sheet.png"

startup:
	@scripts/install-packages.sh $(PACKAGES_RUN) desktop  # Xvfb, when DISPLAY is not set
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS)
	cmake --install build/release --prefix stage > /dev/null
	$(STAGE_SETTINGS)
	python3 scripts/measure-startup.py stage/deckhaven

idle:
	@scripts/install-packages.sh $(PACKAGES_RUN) desktop  # Xvfb and xdotool
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS)
	cmake --install build/release --prefix stage > /dev/null
	$(STAGE_SETTINGS)
	python3 scripts/measure-idle.py stage/deckhaven

drag:
	@scripts/install-packages.sh $(PACKAGES_RUN) desktop  # Xvfb, xdotool and openbox
	$(RELEASE_CONFIGURE)
	cmake --build build/release -j $(JOBS)
	cmake --install build/release --prefix stage > /dev/null
	$(STAGE_SETTINGS)
	python3 scripts/measure-drag.py stage/deckhaven

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build stage dist
