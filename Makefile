# The two commands: `make run` plays the game, `make test` runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR := build/release
TEST_DIR := build/debug
ARGS ?=

.PHONY: run test setup build-release build-debug package bench format clean

setup:
	@bash scripts/setup

build-release: setup
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target liftload

build-debug: setup
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLIFTLOAD_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

run: build-release
	@./$(RUN_DIR)/src/liftload $(ARGS)

# The Debian package of the release build, into build/release/package.
package: build-release
	@cmake --build $(RUN_DIR) -j $(JOBS) --target liftload_desktop_files
	@cd $(RUN_DIR) && cpack -G DEB -B package
	@ls $(RUN_DIR)/package/*.deb

test: build-debug
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@for b in $(RUN_DIR)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
