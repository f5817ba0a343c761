#!/usr/bin/env bash
# Plays the house ads through the real game without a window: the interstitial cycle, failing
# loads, a run without ads, and the rewarded video of the hint screen with the 3-hour rule in
# two time zones. Checks what the game leaves in its dumps and in the player record.
# Env: LIFTLOAD_BIN (the executable).
set -euo pipefail

# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
scripts="$(cd "$(dirname "$0")" && pwd)/ads"
# shellcheck source=record.sh
source "$(dirname "$0")/record.sh"

# play RUN SCRIPT COINS LAST_VIDEO [ARGS...]: runs ads/SCRIPT.script on a fresh data directory
# WORK/RUN holding a record of COINS coins whose last video was at LAST_VIDEO (as stored).
play() {
  local run="$1" name="$2" coins="$3" last="$4" data="$work/$1"
  shift 4
  mkdir -p "$data/external"
  write_record "$data/UserData.dat" "$coins" 0
  sed -i "s|<timeLastWatchMovie>.*</timeLastWatchMovie>|<timeLastWatchMovie>$last</timeLastWatchMovie>|" \
    "$data/UserData.dat"
  if ! (cd "$data" && "$bin" --headless --data-dir "$data" --external-dir "$data/external" \
    --seed 5 "$@" --script "$scripts/$name.script" >"$data.out" 2>&1); then
    fail "$run" "the script failed: $(cat "$data.out")"
    return 1
  fi
}

record_value() {
  sed -n "s:.*<$2>\(.*\)</$2>.*:\1:p" "$1/UserData.dat" | head -n 1
}

never=0001-01-01T00:00:00

if play cycle cycle 0 "$never"; then
  grep -q '"interstitial": 1,' "$work/cycle/retried.json" ||
    fail cycle "two stage starts requested more than one interstitial"
  grep -q '"interstitial": 2,' "$work/cycle/closed.json" ||
    fail cycle "the stage start after a close did not request exactly one new interstitial"
  grep -q '"path": "HouseAds/Interstitial"' "$work/cycle/shown.json" ||
    fail cycle "the dump of the shown interstitial lists no panel"
fi

if play fail fail 0 "$never" --ads fail; then
  dump="$work/fail/fail.json"
  grep -q '"network": "fail"' "$dump" || fail fail "the dump does not say every load fails"
  grep -q '"loads": {"banner": 1, "interstitial": 1, "video": 1}' "$dump" ||
    fail fail "a failed load was requested again: $(grep '"loads"' "$dump")"
  grep -q '"path": "HouseAds/Interstitial' "$dump" && fail fail "an interstitial panel exists"
fi

if play off off 0 "$never" --ads off; then
  dump="$work/off/off.json"
  grep -q '"banner": null' "$dump" || fail off "a banner exists without ads"
  grep -q '"path": "HouseAds' "$dump" && fail off "the ads' canvas exists without ads"
  grep -q '"path": "Canvas/StageUI", [^}]*"rect": {"x": 0, "y": 0, "w": 1080, "h": 1920}' "$dump" ||
    fail off "the stage screen does not reach the top: $(grep '"Canvas/StageUI"' "$dump")"
fi

# The reward, in Tokyo: 10 coins once, the time saved as local time with its offset.
if TZ=Asia/Tokyo play watch watch_video 0 "$never"; then
  data="$work/watch"
  [ "$(record_value "$data" coins)" = 10 ] || fail watch "coins $(record_value "$data" coins), expected 10"
  record_value "$data" timeLastWatchMovie | grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+\+09:00$' ||
    fail watch "timeLastWatchMovie is not local Tokyo time: $(record_value "$data" timeLastWatchMovie)"
  [ "$(grep -c '"name":"MovieReward"' "$data/analytics.jsonl")" = 1 ] ||
    fail watch "not exactly one MovieReward event"
fi

if play close_early close_video 0 "$never"; then
  data="$work/close_early"
  [ "$(record_value "$data" coins)" = 0 ] || fail close_early "a video closed early paid coins"
  [ "$(record_value "$data" timeLastWatchMovie)" = "$never" ] ||
    fail close_early "a video closed early set the time"
fi

# A stored time without a zone is local wall-clock time, in either zone.
for zone in Asia/Tokyo America/New_York; do
  recent="$(TZ=$zone date -d '-1 hour' +%Y-%m-%dT%H:%M:%S)"
  old="$(TZ=$zone date -d '-3 hours -2 minutes' +%Y-%m-%dT%H:%M:%S)"
  run="recent_${zone//\//_}"
  TZ=$zone play "$run" recent_video 0 "$recent" || true
  run="old_${zone//\//_}"
  TZ=$zone play "$run" old_video 0 "$old" || true
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "ads: all runs passed"
