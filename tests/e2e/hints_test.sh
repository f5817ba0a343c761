#!/usr/bin/env bash
# Plays the hint and pause screens through the real game without a window, each script on a
# player record written here, and checks what the game leaves in the record and the analytics.
# Env: LIFTLOAD_BIN (the executable).
set -euo pipefail

# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
scripts="$(cd "$(dirname "$0")" && pwd)/hints"
# shellcheck source=record.sh
source "$(dirname "$0")/record.sh"

# Runs the script NAME on a fresh data directory WORK/NAME holding a record of COINS coins and
# CLEARED stages; further arguments go to the game.
play() {
  local name="$1" coins="$2" cleared="$3" data="$work/$1"
  shift 3
  mkdir -p "$data/external"
  write_record "$data/UserData.dat" "$coins" "$cleared"
  if ! (cd "$data" && "$bin" --headless --data-dir "$data" --external-dir "$data/external" \
    --seed 5 "$@" --script "$scripts/$name.script" >"$data.out" 2>&1); then
    fail "$name" "the script failed: $(cat "$data.out")"
    return 1
  fi
}

# The value of the record's element NAME.
record_value() {
  sed -n "s:.*<$2>\(.*\)</$2>.*:\1:p" "$1/UserData.dat" | head -n 1
}

# The clears of stage N.
record_clears() {
  sed -n '/<clears>/,/<\/clears>/p' "$1/UserData.dat" | grep '<int>' | sed -n "$2p" |
    sed 's:.*<int>\(.*\)</int>.*:\1:'
}

if play two_hints 3 4; then
  data="$work/two_hints"
  [ "$(record_value "$data" coins)" = 2 ] || fail two_hints "coins $(record_value "$data" coins), expected 3 + 1 - 2"
  [ "$(record_clears "$data" 5)" = 1 ] || fail two_hints "stage 5 not recorded as cleared once"
  [ "$(grep -c '"name":"UseHint","params":{"stage":"stage5"}' "$data/analytics.jsonl")" = 2 ] ||
    fail two_hints "two UseHint events for stage 5 expected"
  grep -q '"screens"' "$data/two_hints.json" || fail two_hints "the dump has no screens section"
fi

if play no_coins 0 0 --ads off; then
  data="$work/no_coins"
  [ "$(record_value "$data" coins)" = 0 ] || fail no_coins "coins changed"
  grep -q '"hintButton": *"unpressable"' "$data/no_coins.json" ||
    fail no_coins "the dump does not show the hint button unpressable"
fi

if play pause 0 29; then
  data="$work/pause"
  grep -q '"name":"GiveUp","params":{"stage":"stage30"}' "$data/analytics.jsonl" ||
    fail pause "no GiveUp event for stage 30"
  grep -q '"name":"LookAnswer","params":{"stage":"stage30"}' "$data/analytics.jsonl" ||
    fail pause "no LookAnswer event for stage 30"
  [ "$(record_clears "$data" 30)" = 0 ] || fail pause "the answer recorded a clear"
fi

if play debug 0 0 --debug; then
  data="$work/debug"
  [ "$(record_clears "$data" 1)" = 1 ] || fail debug "stage 1 not recorded as cleared once"
  [ "$(record_value "$data" coins)" = 1 ] || fail debug "the first clear did not pay 1 coin"
fi

# Without --debug the game has no developer's panel.
if grep -q '"path": *"Canvas/DebugUI' "$work/no_coins/no_coins.json"; then
  fail no_debug "the developer's panel is there without --debug"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "hints: all scripts passed"
