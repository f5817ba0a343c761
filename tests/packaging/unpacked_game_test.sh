#!/usr/bin/env bash
# The package unpacked into a temporary folder (never installed on this machine) holds a game
# that finds its own texts and plays a short script from another working folder.
set -euo pipefail
source "$(dirname "$0")/package_lib.sh"
unpack_package "${1:?usage: unpacked_game_test.sh PACKAGE_DIR SCRIPT}"
script="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"

game="$root/usr/games/liftload"
[ -x "$game" ] || { echo "the package has no usr/games/liftload" >&2; exit 1; }
if file "$game" | grep -q 'not stripped'; then
  echo "the packaged executable is not stripped" >&2
  exit 1
fi

elsewhere="$(mktemp -d)"
trap 'rm -rf "$root" "$elsewhere"' EXIT
cd "$elsewhere"
unset LIFTLOAD_ASSETS

help="$("$game" --help)"
if ! grep -qx "Now: $root/usr/share/liftload" <<<"$help"; then
  echo "the unpacked game does not read its texts from its own share/liftload:" >&2
  printf '%s\n' "$help" >&2
  exit 1
fi
"$game" --headless --data-dir "$elsewhere/data" --lang en --script "$script"
