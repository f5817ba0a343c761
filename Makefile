# The two commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR := build/release
TEST_DIR := build/debug
ARGS ?=

FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := record_reader text_table prefs_reader script_parser window_line command_line

.PHONY: run test setup build-release build-debug package bench fuzz format clean web web-serve

WEB_BUILD_DIR := build/web-build
WEB_PORT ?= 8080
WEB_BIND ?= 127.0.0.1
# Debian's emscripten finds Debian's acorn there even when another node comes first on PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs

setup:
	@bash scripts/setup

# The game alone: neither GoogleTest nor Google Benchmark is needed to play it.
build-release:
	@bash scripts/setup play
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLIFTLOAD_TESTS=OFF -DLIFTLOAD_BENCH=OFF >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target liftload

build-debug: setup
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLIFTLOAD_SANITIZE=ON \
	  -DLIFTLOAD_TESTS=ON -DLIFTLOAD_BENCH=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

run: build-release
	@./$(RUN_DIR)/src/liftload $(ARGS)

# The Debian package of the release build, into build/release/package.
package: setup build-release
	@cmake --build $(RUN_DIR) -j $(JOBS) --target liftload_desktop_files
	@cd $(RUN_DIR) && cpack -G DEB -B package
	@ls $(RUN_DIR)/package/*.deb

# The browser tests play the web build: it is built first.
test: build-debug web
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DLIFTLOAD_TESTS=OFF -DLIFTLOAD_BENCH=ON >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@for b in $(RUN_DIR)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done

# Each fuzz target for FUZZ_SECONDS, starting from its committed corpus; new inputs go to
# build/fuzz/corpus, findings (crash-*, leak-*, timeout-*) to build/fuzz/findings.
fuzz: setup
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIFTLOAD_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/findings
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_DIR)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/findings/$$t- -max_len=65536 \
	    $(FUZZ_DIR)/corpus/$$t tests/fuzz/corpus/$$t 2>$(FUZZ_DIR)/$$t.log || \
	    { tail -40 $(FUZZ_DIR)/$$t.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units|^stat::new_units_added' $(FUZZ_DIR)/$$t.log; \
	done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The browser build into build/web (its wasm libraries are built once by scripts/setup web).
web:
	@bash scripts/setup web
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS) --target liftload_web_site

# Serves build/web on this machine only; WEB_BIND=0.0.0.0 lets a phone on the same network in.
web-serve: web
	@echo "web-serve: open http://127.0.0.1:$(WEB_PORT)/ in a browser here."
	@echo "web-serve: from a phone on the same network: make web-serve WEB_BIND=0.0.0.0, then open"
	@echo "  http://THIS-MACHINE'S-ADDRESS:$(WEB_PORT)/ (the game plays; the offline start needs"
	@echo "  https or localhost: over USB, 'adb reverse tcp:$(WEB_PORT) tcp:$(WEB_PORT)' and open"
	@echo "  http://localhost:$(WEB_PORT)/ on an Android phone)."
	@python3 -m http.server $(WEB_PORT) --bind $(WEB_BIND) --directory build/web

clean:
	@rm -rf build
