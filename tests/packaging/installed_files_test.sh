#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the manual page the package installs pass
# their validators, and the manual page names every option the game's --help lists.
set -euo pipefail
source "$(dirname "$0")/package_lib.sh"
need desktop-file-validate appstreamcli groff man
unpack_package "${1:?usage: installed_files_test.sh PACKAGE_DIR}"
share="$root/usr/share"
failures=0

desktop-file-validate "$share/applications/liftload.desktop" || failures=$((failures + 1))
appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || failures=$((failures + 1))
for size in 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/liftload.png" ] ||
    { echo "no ${size}x${size} icon" >&2; failures=$((failures + 1)); }
done
[ -f "$share/icons/hicolor/scalable/apps/liftload.svg" ] ||
  { echo "no scalable icon" >&2; failures=$((failures + 1)); }

page="$share/man/man6/liftload.6.gz"
warnings="$(zcat "$page" | groff -z -ww -man 2>&1)"
if [ -n "$warnings" ]; then
  echo "groff: $warnings" >&2
  failures=$((failures + 1))
fi
warnings="$(man --warnings -l "$page" 2>&1 >/dev/null)"
if [ -n "$warnings" ]; then
  echo "man: $warnings" >&2
  failures=$((failures + 1))
fi
text="$(zcat "$page")"
for option in $("$root/usr/games/liftload" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  escaped="${option//-/\\\\-}"
  if ! grep -q -- "$escaped" <<<"$text"; then
    echo "the manual page does not describe $option" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
