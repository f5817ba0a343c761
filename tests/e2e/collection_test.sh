#!/usr/bin/env bash
# Plays the collection through the real game without a window: two finds from a record of 25
# coins, then stages drawn from the record the finds left. Checks the record file, the reveal's
# triggers in the state dumps, and that found models (and no model still locked) join stages.
# Env: LIFTLOAD_BIN (the executable).
set -euo pipefail

# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"
scripts="$(cd "$(dirname "$0")" && pwd)/collection"
# shellcheck source=record.sh
source "$(dirname "$0")/record.sh"

never=0001-01-01T00:00:00

# A record of COINS coins, kilograms, stages 1 to 99 cleared, the last video paid at LAST.
write_collection_record() {
  local data="$1" coins="$2" last="$3"
  mkdir -p "$data"
  write_record "$data/UserData.dat" "$coins" 99
  sed -i "s|<timeLastWatchMovie>.*</timeLastWatchMovie>|<timeLastWatchMovie>$last</timeLastWatchMovie>|" \
    "$data/UserData.dat"
}

# Runs the script NAME in the data directory DATA with the seed SEED.
run() {
  local name="$1" data="$2" seed="$3"
  mkdir -p "$data/external"
  if ! (cd "$data" && "$bin" --headless --data-dir "$data" --external-dir "$data/external" \
    --seed "$seed" --script "$scripts/$name.script" >"$data/$name.out" 2>&1); then
    fail "$name" "the script failed: $(cat "$data/$name.out")"
    return 1
  fi
}

record_value() {
  sed -n "s:.*<$2>\(.*\)</$2>.*:\1:p" "$1/UserData.dat" | head -n 1
}

# The unlock flags of the record, one line per weight class: "true true true false".
unlock_lines() {
  sed -n '/<listIsUnlockCharacters>/,/<\/listIsUnlockCharacters>/p' "$1/UserData.dat" |
    awk '/<ArrayOfBoolean>/ {line = ""} /<boolean>/ {gsub(/.*<boolean>|<\/boolean>.*/, ""); line = line (line ? " " : "") $0}
         /<\/ArrayOfBoolean>/ {print line}'
}

# A value of the dump FILE at a Python expression over its "collection" section.
dump_value() {
  python3 -c "import json, sys; c = json.load(open(sys.argv[1]))['collection']; print(json.dumps($2))" "$1"
}

finds="$work/finds"
write_collection_record "$finds" 25 "$never"
if run find_twice "$finds" 5; then
  [ "$(record_value "$finds" coins)" = 5 ] || fail find_twice "coins $(record_value "$finds" coins), expected 25 - 2 x 10"
  [ "$(record_value "$finds" unlockCharacters)" = 2 ] || fail find_twice "unlockCharacters is not 2"
  expected_flags="true true true false
true true true false
true true false false
true true false false
true true false false
true true false false
true true false false
true true false false"
  [ "$(unlock_lines "$finds")" = "$expected_flags" ] ||
    fail find_twice "unlock flags are $(unlock_lines "$finds" | tr '\n' '|')"
  [ "$(grep -c '"name":"UnlockCharacter"' "$finds/analytics.jsonl")" = 2 ] ||
    fail find_twice "two UnlockCharacter events expected"
  [ "$(dump_value "$finds/first_reveal.json" "c['reveal']['model']")" = '"Kid Backpack"' ] ||
    fail find_twice "the first reveal is not of Kid Backpack"
  [ "$(dump_value "$finds/second_reveal.json" "c['reveal']['model']")" = '"Teen Skater"' ] ||
    fail find_twice "the second reveal is not of Teen Skater"
  n="$(dump_value "$finds/list_after.json" "c['reveal']['elevator']")"
  expected="[\"camera:door$n\", \"building:door${n}open\", \"building:door${n}close\", \"camera:leaveDoor\"]"
  [ "$(dump_value "$finds/list_after.json" "c['reveal']['triggers']")" = "$expected" ] ||
    fail find_twice "triggers $(dump_value "$finds/list_after.json" "c['reveal']['triggers']"), expected $expected"
  [ "$(dump_value "$finds/second_reveal.json" "c['reveal']['triggers']")" = "[\"camera:door$n\", \"building:door${n}open\"]" ] ||
    fail find_twice "the reveal's first two triggers are wrong"
  [ "$(dump_value "$finds/list_before.json" "[m['look'] for m in c['list']['shelves'][0]['models']]")" = \
    '["found", "found", "silhouette", "silhouette"]' ] || fail find_twice "the first shelf is not two found, two silhouettes"
  [ "$(dump_value "$finds/list_after.json" "[m['look'] for m in c['list']['shelves'][1]['models']]")" = \
    '["found", "found", "found", "silhouette"]' ] || fail find_twice "the second shelf does not show the new character found"
fi

# Stages drawn with the record the finds left: over a few runs a found model turns up, and no
# model that is still locked ever does.
found_seen=0
for seed in 1 2 3 4 5 6; do
  data="$work/stage$seed"
  mkdir -p "$data"
  cp "$finds/UserData.dat" "$data/UserData.dat"
  run stage_100 "$data" "$seed" || continue
  models="$(dump_value "$data/stage.json" "c['stageModels']")"
  if grep -qE '"(Kid Backpack|Teen Skater)"' <<<"$models"; then
    found_seen=1
  fi
  locked="$(python3 -c "import json, sys; print(len(json.loads(sys.argv[1])))" "$models")"
  [ "$locked" = 24 ] || fail stage_100 "seed $seed: $locked characters, expected 24"
  if grep -qE '"(Kid Glasses|Teen Bookworm|Dancer Bun|Cyclist Helmet|Gardener Straw Hat|Barista Apron|Pilot Cap|Courier Bag|Farmer Overalls|Guard Beret|Trucker Cap|Baker Apron|Rugby Prop|Bear Costume)"' <<<"$models"; then
    fail stage_100 "seed $seed: a locked model is in the stage: $models"
  fi
done
[ "$found_seen" = 1 ] || fail stage_100 "no found model turned up in six stages"

# By keyboard: Enter finds (the list's first focus), Esc goes back from the reveal and the list.
data="$work/keys"
write_collection_record "$data" 25 "$never"
run keys "$data" 5 || true

# The rewarded video on the collection: watched to its end, closed early, paid too recently.
data="$work/video_watch"
write_collection_record "$data" 5 "$never"
if run video_watch "$data" 5; then
  [ "$(record_value "$data" coins)" = 15 ] || fail video_watch "coins $(record_value "$data" coins), expected 15"
  [ "$(record_value "$data" timeLastWatchMovie)" != "$never" ] || fail video_watch "the time was not saved"
  [ "$(grep -c '"name":"MovieReward"' "$data/analytics.jsonl")" = 1 ] ||
    fail video_watch "not exactly one MovieReward event"
fi
data="$work/video_close"
write_collection_record "$data" 5 "$never"
if run video_close "$data" 5; then
  [ "$(record_value "$data" coins)" = 5 ] || fail video_close "a video closed early paid coins"
  [ "$(record_value "$data" timeLastWatchMovie)" = "$never" ] || fail video_close "a video closed early set the time"
fi
data="$work/video_recent"
write_collection_record "$data" 5 "$(date -d '-2 hours -59 minutes' +%Y-%m-%dT%H:%M:%S)"
run video_recent "$data" 5 || true

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "collection: all scripts passed"
