#!/usr/bin/env bash
# The desktop window comes back as the player left it: a first run in a 500x800 window writes
# its size and place into preferences.txt as it ends; a second run without --window opens at
# that size. A remembered window far off the screen (a display that has gone) opens on it.
#
# Fails at once, naming the tool, where the machine lacks xvfb-run (scripts/setup installs it).
# Env: LIFTLOAD_BIN (the executable).
set -uo pipefail

bin="${LIFTLOAD_BIN:?LIFTLOAD_BIN is not set}"
command -v xvfb-run >/dev/null 2>&1 || {
  echo "FAIL: xvfb-run is not installed; this test needs it (scripts/setup installs it)" >&2
  exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs a few frames in a virtual screen of 1280x1024; prints the frame report ("... at WxH ...").
run() {
  timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin" --data-dir "$work" --lang en --report-frames 3 "$@" 2>&1
}

failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

first="$(run --window 500x800)" || fail "the first run failed: $first"
line="$(grep '^s Window ' "$work/preferences.txt" | sed 's/\\s/ /g' || true)"
set -- $line
[ "${5:-}" = 500 ] && [ "${6:-}" = 800 ] && [ "${7:-}" = 0 ] ||
  fail "preferences.txt does not hold the 500x800 window: '$line'"

# The frame report gives the size of the game's 9:16 area, which a 500x800 window draws at
# 450x800; the window's own size is what the run writes back as it ends.
second="$(run)" || fail "the second run failed: $second"
grep -q ' at 450x800 ' <<<"$second" ||
  fail "the second run did not open at 500x800: $second"
line="$(grep '^s Window ' "$work/preferences.txt" | sed 's/\\s/ /g' || true)"
set -- $line
[ "${5:-}" = 500 ] && [ "${6:-}" = 800 ] ||
  fail "the second run's window was not 500x800: '$line'"

# A window left on a display to the right that is no longer there.
python3 - "$work/preferences.txt" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
text = re.sub(r"^s Window .*$", r"s Window 3000\\s200\\s600\\s1400\\s0", text, flags=re.M)
open(path, "w").write(text)
PY
third="$(run)" || fail "the third run failed: $third"
grep -q ' at 576x1024 ' <<<"$third" ||
  fail "the window from a lost display did not open shrunk onto the screen: $third"
line="$(grep '^s Window ' "$work/preferences.txt" | sed 's/\\s/ /g' || true)"
set -- $line
[ "${5:-}" = 600 ] && [ "${6:-}" = 1024 ] ||
  fail "the window from a lost display is not 600x1024: '$line'"
if [ "${3:-9999}" -gt 680 ] || [ "${4:-9999}" -ne 0 ]; then
  fail "the window was not moved onto the 1280x1024 screen: '$line'"
fi
exit $((failures > 0))
