#!/usr/bin/env bash
# Starts the real executable headless on hand-written player record files and compares what it
# leaves in the data directory with the expected files (tests/fixtures/userdata/, see
# make_fixtures.py there). Each case folder may hold:
#   internal.dat          copied to DATA/UserData.dat
#   external.dat          copied to DATA/external/UserData.dat (must be gone afterwards)
#   aside-internal.dat    a damaged DATA/UserData.dat, expected moved to UserData.dat.damaged-1
#   aside-external.dat    a damaged external file, expected moved aside the same way
#   expected.dat          DATA/UserData.dat after the start, byte for byte
# Env: LIFTLOAD_BIN (the executable), LIFTLOAD_FIXTURES (tests/fixtures).
set -euo pipefail

# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
cases_dir="${LIFTLOAD_FIXTURES:?LIFTLOAD_FIXTURES is not set}/userdata"

run_case() {
  local dir="$1" name data ext
  name="$(basename "$dir")"
  data="$work/$name"
  ext="$data/external"
  mkdir -p "$ext"
  [ -f "$dir/internal.dat" ] && cp "$dir/internal.dat" "$data/UserData.dat"
  [ -f "$dir/aside-internal.dat" ] && cp "$dir/aside-internal.dat" "$data/UserData.dat"
  [ -f "$dir/external.dat" ] && cp "$dir/external.dat" "$ext/UserData.dat"
  [ -f "$dir/aside-external.dat" ] && cp "$dir/aside-external.dat" "$ext/UserData.dat"

  local rc=0
  "$bin" --headless --data-dir "$data" --external-dir "$ext" --frames 2 --seed 1 \
    >"$data.out" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    fail "$name" "exit code $rc: $(cat "$data.out")"
    return
  fi
  if ! cmp -s "$data/UserData.dat" "$dir/expected.dat"; then
    fail "$name" "UserData.dat differs from expected.dat"
    diff <(tail -c +4 "$dir/expected.dat") <(tail -c +4 "$data/UserData.dat") | head -20 >&2 || true
  fi
  if [ -f "$dir/external.dat" ] && [ -e "$ext/UserData.dat" ]; then
    fail "$name" "the external file was not deleted"
  fi
  local which
  for which in internal external; do
    local aside="$dir/aside-$which.dat" moved
    [ -f "$aside" ] || continue
    if [ "$which" = internal ]; then moved="$data/UserData.dat.damaged-1"; else moved="$ext/UserData.dat.damaged-1"; fi
    if ! cmp -s "$aside" "$moved"; then
      fail "$name" "the damaged $which file was not moved aside unchanged to $(basename "$moved")"
    fi
    if [ "$which" = external ] && [ -e "$ext/UserData.dat" ]; then
      fail "$name" "the damaged external file is still in place"
    fi
  done
  if ls "$data"/*.new "$ext"/*.new >/dev/null 2>&1; then
    fail "$name" "a temporary .new file was left behind"
  fi
  # A second start on what the first one left changes nothing.
  cp "$data/UserData.dat" "$data.first"
  if ! "$bin" --headless --data-dir "$data" --external-dir "$ext" --frames 1 >"$data.out" 2>&1; then
    fail "$name" "second start failed: $(cat "$data.out")"
  elif ! cmp -s "$data/UserData.dat" "$data.first"; then
    fail "$name" "a second start changed UserData.dat"
  fi
}

count=0
for dir in "$cases_dir"/*/; do
  [ -f "$dir/expected.dat" ] || continue
  run_case "${dir%/}"
  count=$((count + 1))
done

# External storage unavailable: --external-dir pointing nowhere is simply absent.
nowhere="$work/no-external"
mkdir -p "$nowhere"
if "$bin" --headless --data-dir "$nowhere" --external-dir "$work/does/not/exist" --frames 1 \
  >"$nowhere.out" 2>&1; then
  cmp -s "$nowhere/UserData.dat" "$cases_dir/first_start/expected.dat" ||
    fail no_external_dir "first start without an external directory wrote another record"
else
  fail no_external_dir "exit code $?: $(cat "$nowhere.out")"
fi

# A damaged record is told, with where the copy was kept: a script sees it in the dump's notices.
told="$work/told"
mkdir -p "$told"
printf 'not a record' >"$told/UserData.dat"
printf 'wait 0.1\nexpect-notice RECORD_SET_ASIDE\ndump %s\nquit\n' "$told/state.json" >"$told.script"
if ! "$bin" --headless --data-dir "$told" --script "$told.script" >"$told.out" 2>&1; then
  fail damaged_record_told "the script did not see the notice: $(cat "$told.out")"
elif ! grep -q '"key": "RECORD_SET_ASIDE".*UserData.dat.damaged-1' "$told/state.json"; then
  fail damaged_record_told "the dump's notices do not name the copy: $(grep -A3 notices "$told/state.json")"
fi

if [ "$count" -lt 10 ]; then
  fail setup "only $count cases found under $cases_dir"
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s) in $count cases" >&2
  exit 1
fi
echo "record files: $count cases passed"
