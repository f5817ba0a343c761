#!/usr/bin/env bash
# The desktop build in a window of a 390 x 844 point phone (9:19.5) under Xvfb: the game takes
# the whole window (no bands above and below), its canvas keeps the 1080 width, the title's start
# button and the stage's coins at its foot are drawn where the dump puts them, and the stage's
# top bar is drawn at the top of the window below the banner.
#
# Fails where the machine lacks the tools (xvfb-run, python3): it cannot check the window then.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=harness.sh
. "$here/harness.sh"
check="$here/png_check.py"

SCREEN="390x844"
START_COLOR="ff9929"  # UiStyle::ORANGE, the title's start button

command -v xvfb-run >/dev/null 2>&1 || { echo "FAIL: xvfb-run is not installed (scripts/setup)"; exit 1; }
command -v python3 >/dev/null 2>&1 || { echo "FAIL: python3 is not installed (scripts/setup)"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

mkdir -p "$work/data"
cat >"$work/tall.script" <<'SCRIPT'
wait 2
dump title.json
screenshot title.png
tap ButtonStart
wait 1
tap-stage-button 1
wait 3
dump stage.json
screenshot stage.png
quit
SCRIPT
if ! (cd "$work" && timeout 120 xvfb-run -a -s "-screen 0 ${SCREEN}x24" \
  "$bin" --data-dir "$work/data" --window "$SCREEN" --script "$work/tall.script") \
  >"$work/out.log" 2>&1; then
  echo "FAIL: the script failed: $(head -c 600 "$work/out.log")" >&2
  exit 1
fi

# "X Y W H" of a dumped element's rectangle in the picture's pixels (dump_rect.py).
rect_of() {
  python3 "$here/dump_rect.py" "$@"
}

python3 - "$work/title.json" <<'PY' || fail screen "the game does not take the whole window"
import json, sys
state = json.load(open(sys.argv[1]))
screen, canvas = state["screen"], state["canvas"]
if (screen["w"], screen["h"]) != (390, 844) or canvas["w"] != 1080 or abs(canvas["h"] - 2337.2) > 0.5:
    sys.exit(f"screen {screen}, canvas {canvas}")
PY

start="$(rect_of "$work/title.json" Canvas/TitleUI/Buttons/ButtonStart top)" || fail start "no rectangle"
# shellcheck disable=SC2086
python3 "$check" color "$work/title.png" $start "$START_COLOR" || fail start "START is not drawn where the dump puts it"
coins="$(rect_of "$work/stage.json" Canvas/StageUI/Coins)" || fail coins "no rectangle"
# shellcheck disable=SC2086
python3 "$check" ink "$work/stage.png" $coins || fail coins "the coins are not drawn at the window's foot"
read -r _ coins_y _ coins_h <<<"$coins"
[ $((coins_y + coins_h)) -ge 820 ] || fail coins "the coins end at $((coins_y + coins_h)), not near the foot of 844"
pause="$(rect_of "$work/stage.json" Canvas/StageUI/Buttons/ButtonPause)" || fail pause "no rectangle"
# shellcheck disable=SC2086
python3 "$check" ink "$work/stage.png" $pause || fail pause "the pause button is not drawn at the top"

[ "$failures" -eq 0 ] || exit 1
echo "desktop tall window: the game fills a 390 x 844 window, bars at its edges"
