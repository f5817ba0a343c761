#!/usr/bin/env bash
# The packaged game links no sound library it does not use: it mixes its own sound on SDL's
# audio, and its own SDL2 opens PulseAudio or ALSA only when it starts one. Neither its
# libraries (ldd: the whole tree of them) nor the package's dependencies name SDL2_mixer,
# Debian's shared SDL2, or the codecs and sound servers those would bring.
set -euo pipefail
source "$(dirname "$0")/package_lib.sh"
unpack_package "${1:?usage: linked_libraries_test.sh PACKAGE_DIR}"
need ldd dpkg-deb

unwanted=(
  libSDL2_mixer libSDL2-2.0 libfluidsynth libjack libreadline libdb- libmodplug libFLAC
  libmpg123 libmp3lame libopus libvorbis libogg libsndfile libpulse libasound
)
unwanted_packages=(libsdl2-mixer libsdl2-2.0-0 libpulse0 libasound2 libsndfile1)

libraries="$(ldd "$root/usr/games/liftload")"
if grep -q 'not found' <<<"$libraries"; then
  echo "the packaged game misses a library:" >&2
  grep 'not found' <<<"$libraries" >&2
  exit 1
fi
failed=0
for name in "${unwanted[@]}"; do
  if grep -q "^[[:space:]]*$name" <<<"$libraries"; then
    echo "the packaged game links $name:" >&2
    grep "^[[:space:]]*$name" <<<"$libraries" >&2
    failed=1
  fi
done

depends="$(dpkg-deb -f "$deb" Depends)"
for package in "${unwanted_packages[@]}"; do
  if grep -Eq "(^|, )$package( |,|$)" <<<"$depends"; then
    echo "the package depends on $package: $depends" >&2
    failed=1
  fi
done
exit $failed
