#!/bin/bash
# Records about two minutes of the game's sound through SDL's disk audio driver (the title, a
# find, the stage select, stage 1 with an overload and its clear: audio_play.script) in a real
# window, and analyses it: peak level, clipped samples, each effect's starts.
#
# usage: audio_recording.sh OUTDIR
# env:   DISPLAY (an Xvfb that you started), LIFTLOAD (default build/release/src/liftload),
#        CLIP_WRITER (default build/release/bench/audio_clip_writer, made by `make bench`)
# needs: python3-numpy
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$(realpath -m "${1:?usage: audio_recording.sh OUTDIR}")
B=$(realpath "${LIFTLOAD:-build/release/src/liftload}")
W=$(realpath "${CLIP_WRITER:-build/release/bench/audio_clip_writer}")
rm -rf "$OUT/data" "$OUT/clips"
mkdir -p "$OUT/data" "$OUT/clips"
# shellcheck source=../tests/e2e/record.sh
source "$HERE/../tests/e2e/record.sh"
write_record "$OUT/data/UserData.dat" 25 0
cp "$OUT/data/UserData.dat" "$OUT/start.dat"
start=$EPOCHREALTIME
(cd "$OUT/data" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/play.raw" \
  LP_NUM_THREADS=${LP_NUM_THREADS:-2} "$B" --seed 7 --data-dir . --script-real-time \
  --script "$HERE/audio_play.script") >"$OUT/game.log" 2>&1
awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN{printf "played for %.1f s of wall time\n", b-a}'
"$W" "$OUT/clips"
# The same script headless: the sounds it asks for, to count against what the recording holds.
rm -rf "$OUT/headless" && mkdir -p "$OUT/headless"
cp "$OUT/start.dat" "$OUT/headless/UserData.dat"
(cd "$OUT/headless" && "$B" --headless --seed 7 --data-dir . --script "$HERE/audio_play.script") \
  >"$OUT/headless.log" 2>&1
/usr/bin/python3 -c 'import json,sys; print("\n".join(json.load(open(sys.argv[1]))["sounds"]))' \
  "$OUT/headless/sounds.json" | grep '^effects:' >"$OUT/expected.txt"
/usr/bin/python3 "$HERE/analyse_recording.py" "$OUT/play.raw" "$OUT/clips" "$OUT/expected.txt"
