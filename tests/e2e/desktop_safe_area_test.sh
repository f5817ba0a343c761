#!/usr/bin/env bash
# The desktop build in a real window under Xvfb with a phone's insets simulated
# (--safe-area 0,80,0,60 of a 1080 x 1920 screen: 40 and 30 pixels of a 540 x 960 window): the
# banner sits just below the top inset in its own colour, and every shown element of the title,
# stage select and stage screens keeps below the banner and above the bottom inset.
#
# Fails at once, naming the tool, where the machine lacks xvfb-run or python3 (scripts/setup
# installs both).
# Env: LIFTLOAD_BIN (the executable).
set -uo pipefail

bin="${LIFTLOAD_BIN:?LIFTLOAD_BIN is not set}"
case "$bin" in
  */*) bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")" ;;
esac
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/png_check.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

SCREEN="540x960"
TOP_INSET=40     # 80 of 1920, in window pixels
BANNER=75        # 50 points at 540 / 360 pixels a point
BOTTOM_EDGE=930  # 960 less the bottom inset of 30
BANNER_COLOR="fff2c7"

for tool in xvfb-run python3; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "FAIL: $tool is not installed; this test needs it (scripts/setup installs it)" >&2
    exit 1
  }
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

mkdir -p "$work/data"
cat >"$work/safe.script" <<'SCRIPT'
wait 2
expect-banner shown
screenshot title.png
dump title.json
tap ButtonStart
wait 1
dump stage_select.json
tap-stage-button 1
wait 3
dump stage.json
quit
SCRIPT
if ! (cd "$work" && timeout 120 xvfb-run -a -s "-screen 0 ${SCREEN}x24" \
  "$bin" --data-dir "$work/data" --window "$SCREEN" --safe-area 0,80,0,60 \
  --script "$work/safe.script") >"$work/out.log" 2>&1; then
  echo "FAIL: the script failed: $(head -c 600 "$work/out.log")" >&2
  exit 1
fi

failures=0
# A strip of the banner right of its text, below the top inset.
if ! python3 "$check" color "$work/title.png" 470 $((TOP_INSET + 5)) 30 10 "$BANNER_COLOR"; then
  echo "FAIL: no banner below the top inset" >&2
  failures=$((failures + 1))
fi

for dump in title stage_select stage; do
  if ! python3 - "$work/$dump.json" "$((TOP_INSET + BANNER))" "$BOTTOM_EDGE" <<'PY'; then
import json, sys
dump, top, bottom = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
state = json.load(open(dump))
# The dump measures in canvas units; the edges are the window's pixels.
scale = state["canvas"]["w"] / state["screen"]["w"]
top, bottom = top * scale, bottom * scale
roots = ("Canvas/TitleUI", "Canvas/StageSelectUI", "Canvas/StageUI")
shown = [e for e in state["ui"]
         if e["visible"] and e["path"].startswith(roots)]
if not shown:
    sys.exit(f"{dump}: no element of the screens is shown")
outside = [e["path"] for e in shown
           if e["rect"]["y"] < top - 0.5 or e["rect"]["y"] + e["rect"]["h"] > bottom + 0.5]
if outside:
    sys.exit(f"{dump}: outside the safe area below the banner: {outside[:6]}")
PY
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "desktop safe area: the screens keep clear of the insets and the banner"
