#!/usr/bin/env bash
# The fuzz targets are built with clang as `make fuzz` builds them (libFuzzer with the address
# and undefined-behaviour sanitizers), in a build folder of their own, and each runs a few
# seconds from its committed corpus: a target that stops building, or an input of the corpus
# that now crashes, fails the test. Fails at once, naming the tool, where clang++ is missing.
# Usage: fuzz_build_test.sh SOURCE_DIR BUILD_DIR TARGET...   Env: JOBS (default 2),
# FUZZ_TEST_SECONDS (default 3).
set -uo pipefail

source_dir="$1"
build_dir="$2"
shift 2
jobs="${JOBS:-2}"
seconds="${FUZZ_TEST_SECONDS:-3}"

for tool in clang++ cmake ninja; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "FAIL: $tool is not installed; this test needs it (scripts/setup installs it)" >&2
    exit 1
  }
done

if ! cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIFTLOAD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >"$build_dir.configure.log" 2>&1; then
  cat "$build_dir.configure.log" >&2
  echo "FAIL: the fuzz build does not configure" >&2
  exit 1
fi
if ! cmake --build "$build_dir" -j "$jobs" >"$build_dir.build.log" 2>&1; then
  grep -E 'error|FAILED|undefined reference' "$build_dir.build.log" | head -40 >&2
  echo "FAIL: the fuzz targets do not build with clang (log: $build_dir.build.log)" >&2
  exit 1
fi

failures=0
for target in "$@"; do
  program="$build_dir/tests/fuzz/fuzz_$target"
  corpus="$source_dir/tests/fuzz/corpus/$target"
  scratch="$build_dir/corpus/$target"
  findings="$build_dir/findings"
  mkdir -p "$scratch" "$findings"
  log="$build_dir/$target.log"
  # New inputs go to the scratch folder; the committed corpus is only read. The targets' own
  # output (the command line's help, say) is closed; libFuzzer's report is kept.
  if "$program" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
    -max_len=65536 -artifact_prefix="$findings/$target-" "$scratch" "$corpus" >"$log" 2>&1; then
    runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')"
    echo "fuzz_$target: ${runs:-?} inputs in $seconds s"
  else
    tail -30 "$log" >&2
    echo "FAIL: fuzz_$target found a fault (inputs in $findings)" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
