#!/usr/bin/env bash
# The desktop build on a machine whose sound cannot open (SDL_AUDIODRIVER names a driver that
# does not exist): the game carries on silently, in a real window under Xvfb, through the title's
# music, a stage with its effects and the clear's fanfare.
#
# Fails at once, naming the tool, where the machine lacks xvfb-run (scripts/setup installs it).
# Env: LIFTLOAD_BIN (the executable).
set -uo pipefail

# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "FAIL: xvfb-run is not installed; this test needs it (scripts/setup installs it)" >&2
  exit 1
fi

# Mesa and SDL keep caches for the life of the process; in a sanitizer build the leak checker
# would count them against the game.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER=no-such-driver

cat >"$work/silent.script" <<'SCRIPT'
wait 2
expect-visible Canvas/TitleUI/Buttons/ButtonStart
tap Canvas/TitleUI/Buttons/ButtonStart
wait 0.5
tap StageSelectUI/StageButtons/StageButton1
wait 2.5
expect-text Canvas/StageUI/TextStage Stage 1
solve
wait 1.5
expect-visible Canvas/StageClearUI
quit
SCRIPT
mkdir -p "$work/data"
if ! (cd "$work" && timeout 180 xvfb-run -a -s "-screen 0 540x960x24" \
  "$bin" --data-dir "$work/data" --window 540x960 --script "$work/silent.script") \
  >"$work/out.log" 2>&1; then
  echo "FAIL: without a sound device the game did not play on:"
  cat "$work/out.log"
  exit 1
fi
echo "PASS: no sound device, the game played the stage to its clear"
