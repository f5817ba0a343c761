#!/usr/bin/env bash
# Plays stages through the real game without a window and checks what it leaves behind: the
# player record and the analytics file after a first clear, and the stage title and load labels
# of stage 42 in pounds, in English and in Japanese.
# Env: LIFTLOAD_BIN (the executable).
set -euo pipefail

# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
scripts="$(cd "$(dirname "$0")" && pwd)/stage_play"
# shellcheck source=record.sh
source "$(dirname "$0")/record.sh"

# Runs a script in the data directory DATA (the script's relative files land there).
play() {
  local name="$1" data="$2"
  shift 2
  mkdir -p "$data/external"
  if ! (cd "$data" && "$bin" --headless --data-dir "$data" --seed 7 "$@" \
      --script "$scripts/$name.script") >"$data/out.txt" 2>&1; then
    fail "$name" "the script failed: $(cat "$data/out.txt")"
    return 1
  fi
}

# The line number of the first analytics event NAME, or nothing.
first_event() {
  grep -n "\"name\":\"$2\"" "$1" | head -n 1 | cut -d: -f1
}

check_first_stage() {
  local data="$work/first_stage"
  play first_stage "$data" --lang en || return 0
  local record="$data/UserData.dat"
  local first_clear
  first_clear="$(grep -A1 '<clears>' "$record" | tail -n 1 | tr -d ' ')"
  [ "$first_clear" = "<int>1</int>" ] || fail first_stage "clears[0] is $first_clear, not 1"
  grep -q '<coins>1</coins>' "$record" || fail first_stage "the record does not hold one coin"
  local events="$data/analytics.jsonl" start clear next
  start="$(first_event "$events" StageStart)"
  clear="$(first_event "$events" StageClear)"
  next="$(first_event "$events" NextStage)"
  if [ -z "$start" ] || [ -z "$clear" ] || [ -z "$next" ] || [ "$start" -ge "$clear" ] ||
      [ "$clear" -ge "$next" ]; then
    fail first_stage "analytics does not hold StageStart, StageClear, NextStage in order"
  fi
}

# The text of the UI element PATH in a state dump.
ui_text() {
  grep -F "\"path\": \"$2\"" "$1" | sed -n 's/.*"text": "\([^"]*\)".*/\1/p' | head -n 1
}

check_stage_42() {
  local language="$1" title="$2" data="$work/stage_42_$1"
  mkdir -p "$data"
  write_record "$data/UserData.dat" 0 41 true
  play stage_42 "$data" --lang "$language" || return 0
  local dump="$data/stage_42.json"
  local shown
  shown="$(ui_text "$dump" Canvas/StageUI/TextStage)"
  [ "$shown" = "$title" ] || fail "stage_42 $language" "the stage title reads '$shown'"
  local labels
  labels="$(grep -o '"label": "[^"]*"' "$dump" | grep 'lbs' || true)"
  [ "$(printf '%s\n' "$labels" | grep -c .)" -eq 3 ] ||
    fail "stage_42 $language" "expected three load labels in pounds, found: $labels"
  # Tens, grouped by three, with the unit right after the capacity: "1,230 / 1,230lbs".
  if printf '%s\n' "$labels" | grep -vqE '"label": "[0-9,]*0 / [0-9,]*0lbs"'; then
    fail "stage_42 $language" "a load label is not in whole tens of pounds: $labels"
  fi
}

check_first_stage
check_stage_42 en "Stage 42"
check_stage_42 ja "ステージ 42"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "stage play: all cases passed"
