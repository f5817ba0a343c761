#!/usr/bin/env bash
# The desktop build in a real window under Xvfb: a script waits for the title, screenshots it,
# taps through to stage 1 and screenshots the stage; the pictures are checked with
# png_check.py: neither is blank, the start button shows its orange, and the elevators' load
# labels carry drawn text.
#
# Fails at once, naming the tool, where the machine lacks xvfb-run or python3 (scripts/setup
# installs both); a desktop build that cannot open its window or play the script fails too.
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

# UiStyle::ORANGE, the colour of the title's start button (src/content/ui_style.h).
START_COLOR="ff9929"
SCREEN="540x960"

missing_tool() {
  echo "FAIL: $1 is not installed; this test needs it (scripts/setup installs it)" >&2
  exit 1
}

command -v xvfb-run >/dev/null 2>&1 || missing_tool xvfb-run
command -v python3 >/dev/null 2>&1 || missing_tool python3

# Mesa and SDL keep caches for the life of the process; in a sanitizer build the leak checker
# would count them against the game.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Runs the desktop build on a script in its own data directory, in a virtual screen.
run_desktop() {
  local script="$1" dir="$2" seconds="$3"
  mkdir -p "$dir/data"
  (cd "$dir" && timeout "$seconds" xvfb-run -a -s "-screen 0 ${SCREEN}x24" \
    "$bin" --data-dir "$dir/data" --window "$SCREEN" --script "$script") >"$dir/out.log" 2>&1
}

# A build that cannot draw a window, or ignores --script, leaves no picture behind.
probe="$work/probe"
mkdir -p "$probe"
printf 'wait 0.2\nscreenshot probe.png\nquit\n' >"$probe/probe.script"
run_desktop "$probe/probe.script" "$probe" 20
if [ ! -f "$probe/probe.png" ]; then
  echo "FAIL: the desktop build left no screenshot: $(head -c 400 "$probe/out.log" | tr '\n' ' ')" >&2
  exit 1
fi

smoke="$work/smoke"
mkdir -p "$smoke"
cat >"$smoke/smoke.script" <<'SCRIPT'
wait 2
expect-visible Canvas/TitleUI/Buttons/ButtonStart
dump title.json
screenshot title.png
tap Canvas/TitleUI/Buttons/ButtonStart
wait 0.5
expect-visible Canvas/StageSelectUI
tap StageSelectUI/StageButtons/StageButton1
wait 2.5
expect-text Canvas/StageUI/TextStage Stage 1
dump stage.json
screenshot stage.png
quit
SCRIPT
if ! run_desktop "$smoke/smoke.script" "$smoke" 180; then
  echo "FAIL: the smoke script did not pass:"
  cat "$smoke/out.log"
  exit 1
fi

# "X Y W H" of a dumped element's rectangle in the picture's pixels (dump_rect.py).
rect_of() {
  python3 "$here/dump_rect.py" "$@"
}

failures=0
expect() {
  local what="$1"
  shift
  if ! "$@"; then
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}

expect "the title is drawn" python3 "$check" not-blank "$smoke/title.png"
expect "the stage is drawn" python3 "$check" not-blank "$smoke/stage.png"
start_rect="$(rect_of "$smoke/title.json" Canvas/TitleUI/Buttons/ButtonStart top)" || failures=$((failures + 1))
# shellcheck disable=SC2086
expect "the start button is orange" python3 "$check" color "$smoke/title.png" $start_rect "$START_COLOR"
for label in Canvas/ElevatorLabels/LoadLabel0/Text Canvas/ElevatorLabels/LoadLabel1/Text; do
  label_rect="$(rect_of "$smoke/stage.json" "$label")" || failures=$((failures + 1))
  # shellcheck disable=SC2086
  expect "$label shows its text" python3 "$check" ink "$smoke/stage.png" $label_rect
done

if [ "$failures" -ne 0 ]; then
  echo "desktop smoke test: $failures check(s) failed"
  exit 1
fi
echo "desktop smoke test: title and stage 1 drawn and checked"
