#!/usr/bin/env bash
# The headless game on screens of a phone's shape (--window): the dump reports the screen in
# pixels and the canvas in its units (1080 wide, taller on a taller screen), every rectangle in
# canvas units; a tap-at on a dumped rectangle's centre presses that button at any screen size;
# a window wider than 9:16 gives the game its 9:16 middle.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=harness.sh
. "$here/harness.sh"

cat >"$work/look.script" <<'SCRIPT'
wait 1
dump title.json
SCRIPT

# run CASE WINDOW: the title's dump at that window size, into $work/CASE/.
run() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && "$bin" --headless --data-dir "$work/$1/data" --window "$2" \
    --script "$work/look.script") >"$work/$1/out.log" 2>&1 ||
    fail "$1" "the game failed: $(head -c 400 "$work/$1/out.log")"
}

# expect_shape CASE SCREEN_W SCREEN_H CANVAS_H: the dump's screen and canvas.
expect_shape() {
  python3 - "$work/$1/title.json" "$2" "$3" "$4" <<'PY' || fail "$1" "wrong screen or canvas"
import json, sys
state = json.load(open(sys.argv[1]))
w, h, canvas_h = (float(v) for v in sys.argv[2:5])
screen, canvas = state["screen"], state["canvas"]
# Within a pixel of 9:16 (608 x 1080 is 607.5 rounded) the canvas is within a unit of the reference.
if (screen["w"], screen["h"]) != (w, h) or abs(canvas["w"] - 1080) > 1 or abs(canvas["h"] - canvas_h) > 1:
    sys.exit(f"screen {screen}, canvas {canvas}")
PY
}

run nine_by_16 1080x1920
run nine_by_19_5 1080x2340
run phone 390x844
run landscape 1920x1080
expect_shape nine_by_16 1080 1920 1920
expect_shape nine_by_19_5 1080 2340 2340
expect_shape phone 390 844 2337.2
expect_shape landscape 608 1080 1920

# The start button's place in canvas units: where a 1080 x 2340 screen has it, a phone of the
# same shape in points has it too.
start_of() {
  python3 - "$work/$1/title.json" <<'PY'
import json, sys
for element in json.load(open(sys.argv[1]))["ui"]:
    if element["path"].endswith("ButtonStart"):
        r = element["rect"]
        print(f'{r["x"] + r["w"] / 2:.1f} {r["y"] + r["h"] / 2:.1f}')
PY
}
read -r tall_x tall_y <<<"$(start_of nine_by_19_5)"
read -r phone_x phone_y <<<"$(start_of phone)"
python3 -c "import sys; sys.exit(abs($tall_x - $phone_x) > 0.5 or abs($tall_y - $phone_y) > 3)" ||
  fail phone "the start button moved: $tall_x $tall_y at 1080x2340, $phone_x $phone_y at 390x844"

# A tap-at in canvas units presses it on the phone's 390 x 844 pixels.
cat >"$work/tap.script" <<SCRIPT
wait 1
tap-at $phone_x $phone_y
wait 1
expect-visible StageSelectUI
SCRIPT
"$bin" --headless --data-dir "$work/tap-data" --window 390x844 --script "$work/tap.script" \
  >"$work/tap.log" 2>&1 || fail tap "tap-at did not press START: $(head -c 400 "$work/tap.log")"

[ "$failures" -eq 0 ] || exit 1
echo "tall screens: the headless game takes a phone's shape, dumps and taps in canvas units"
