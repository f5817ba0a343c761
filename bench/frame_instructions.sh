#!/usr/bin/env bash
# Instructions of the game logic per frame (Engine::RunFrame, everything but the drawing), counted
# by callgrind on the headless build: the idle title, and dragging people at stage 100 (24 of
# them) on a record that has cleared stages 1 to 99. Prints the median and the peak per case.
#
# usage: bench/frame_instructions.sh [EXECUTABLE]   (default build/release/src/liftload;
#        a RelWithDebInfo or Release build)
# needs: valgrind
set -euo pipefail

bin="${1:-build/release/src/liftload}"
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../tests/e2e/record.sh
source "$here/../tests/e2e/record.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
frame='liftload::Engine::RunFrame(liftload::FrameInput const&)'

# Runs the game under callgrind with one profile dump per frame into directory $1; the rest of
# the arguments go to the game.
profile() {
  local out="$1"
  shift
  mkdir -p "$out"
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$frame" \
    --dump-after="$frame" --callgrind-out-file="$out/cg" "$bin" --headless "$@" \
    >"$out/log" 2>&1
}

# The instructions of frames FIRST.. of the dumps in directory $1, one a line.
frames_from() {
  local dir="$1" first="$2" count
  count=$(find "$dir" -name 'cg.*' | wc -l)
  for ((i = first; i <= count; i++)); do
    awk '/^summary:/{print $2}' "$dir/cg.$i"
  done
}

# Median and peak of the numbers on standard input.
stats() {
  sort -n | awk '{v[NR]=$1} END{printf "frames=%d median=%d peak=%d\n", NR, v[int((NR+1)/2)], v[NR]}'
}

# The idle title: frames 200 to 400, well after the splash.
mkdir -p "$work/title"
profile "$work/title" --frames 400 --seed 7 --data-dir "$work/title/data"
echo "idle title: $(frames_from "$work/title" 200 | stats)"

# Stage 100: the same way there twice, the second time with the drags; the frames the second run
# has beyond the first are the dragging.
to_stage_100='wait 1.5
tap Canvas/TitleUI/Buttons/ButtonStart
wait 0.5
tap Canvas/StageSelectUI/ButtonRight
wait 0.5
tap Canvas/StageSelectUI/ButtonRight
wait 0.5
tap Canvas/StageSelectUI/ButtonRight
wait 0.5
tap-stage-button 100
wait 3
expect-stage 100'
drags='drag-character 0 0 1.0
drag-character 5 3 1.0
drag-character 0 floor 1.0
drag-character 11 5 1.0
drag-character 17 1 1.0
drag-character 23 4 1.0'
for run in reach drag; do
  data="$work/$run/data"
  mkdir -p "$data/external"
  write_record "$data/UserData.dat" 500 99
  if [ "$run" = reach ]; then
    printf '%s\nquit\n' "$to_stage_100" >"$work/$run.script"
  else
    printf '%s\n%s\nquit\n' "$to_stage_100" "$drags" >"$work/$run.script"
  fi
  profile "$work/$run" --seed 7 --data-dir "$data" --script "$work/$run.script"
done
reached=$(find "$work/reach" -name 'cg.*' | wc -l)
echo "dragging at stage 100: $(frames_from "$work/drag" $((reached + 1)) | stats)"
