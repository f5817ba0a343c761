# Sourced by the end-to-end tests and scripts/screenshots: writes a player record the way the
# game writes it.
#
# write_record FILE COINS CLEARED [IS_POUND]
#   COINS coins, stages 1 to CLEARED cleared once, kilograms unless IS_POUND is "true".
write_record() {
  local file="$1" coins="$2" cleared="$3" pound="${4:-false}" stage
  {
    printf '\xef\xbb\xbf<?xml version="1.0" encoding="utf-8"?>\n'
    printf '<UserData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
    printf 'xmlns:xsd="http://www.w3.org/2001/XMLSchema">\n'
    printf '  <coins>%d</coins>\n  <isPound>%s</isPound>\n  <clears>\n' "$coins" "$pound"
    for stage in $(seq 1 300); do
      printf '    <int>%d</int>\n' $((stage <= cleared ? 1 : 0))
    done
    printf '  </clears>\n  <unlockCharacters>0</unlockCharacters>\n'
    printf '  <timeLastWatchMovie>0001-01-01T00:00:00</timeLastWatchMovie>\n</UserData>'
  } >"$file"
}
