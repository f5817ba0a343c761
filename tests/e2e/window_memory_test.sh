#!/usr/bin/env bash
# The desktop window comes back as the player left it: a first run in a 500x800 window writes
# its size and place into preferences.txt as it ends; a second run without --window opens at
# that size. A remembered window far off the screen (a display that has gone) opens on it.
#
# Skips (exit 0, "skipped: ...") only where the machine lacks xvfb-run.
# Env: LIFTLOAD_BIN (the executable).
set -uo pipefail

bin="${LIFTLOAD_BIN:?LIFTLOAD_BIN is not set}"
command -v xvfb-run >/dev/null 2>&1 || { echo "skipped: xvfb-run is not installed"; exit 0; }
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

second="$(run)" || fail "the second run failed: $second"
printf '%s\n' "$second" | grep -q ' at 500x800 ' ||
  fail "the second run did not open at 500x800: $second"

# A window left on a display to the right that is no longer there.
python3 - "$work/preferences.txt" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
text = re.sub(r"^s Window .*$", r"s Window 3000\\s200\\s600\\s1400\\s0", text, flags=re.M)
open(path, "w").write(text)
PY
third="$(run)" || fail "the third run failed: $third"
printf '%s\n' "$third" | grep -q ' at 600x1024 ' ||
  fail "the window from a lost display did not open shrunk onto the screen: $third"
line="$(grep '^s Window ' "$work/preferences.txt" | sed 's/\\s/ /g' || true)"
set -- $line
if [ "${3:-9999}" -gt 680 ] || [ "${4:-9999}" -ne 0 ]; then
  fail "the window was not moved onto the 1280x1024 screen: '$line'"
fi
exit $((failures > 0))
