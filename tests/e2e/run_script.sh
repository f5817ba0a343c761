#!/usr/bin/env bash
# Plays one automation script through the real game without a window, with a fresh data
# directory. Passes when the game exits with 0. A script whose first line is "# expect-fail"
# must instead exit non-zero and report the failing line ("script:LINE: ...").
set -u

script="${1:?usage: run_script.sh SCRIPT}"
bin="${LIFTLOAD_BIN:?LIFTLOAD_BIN must name the liftload executable}"

data_dir="$(mktemp -d)"
trap 'rm -rf "$data_dir"' EXIT

output="$("$bin" --headless --data-dir "$data_dir" --script "$script" 2>&1)"
status=$?
if [ -n "$output" ]; then
  printf '%s\n' "$output"
fi

if head -n 1 "$script" | grep -q '^# expect-fail'; then
  if [ "$status" -eq 0 ]; then
    echo "run_script: $script was expected to fail, but the game exited with 0"
    exit 1
  fi
  # A failure names its line; notes ("script:LINE: note: ...") do not count.
  if ! printf '%s\n' "$output" | grep -E '^script:[0-9]+: ' | grep -vq ': note: '; then
    echo "run_script: $script failed (status $status) without naming a script line"
    exit 1
  fi
  exit 0
fi

if [ "$status" -ne 0 ]; then
  echo "run_script: $script failed with status $status"
fi
exit "$status"
