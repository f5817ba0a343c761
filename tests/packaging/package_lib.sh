# Shared by the package tests: finds the package and unpacks it into a fresh folder.
# Sets: deb (the package file), root (where it was unpacked); removes root on exit.

need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is missing: run scripts/setup" >&2
      exit 1
    fi
  done
}

unpack_package() {
  local dir="${1:?package folder}"
  need dpkg-deb
  deb="$(ls "$dir"/*.deb 2>/dev/null | head -n 1)"
  if [ -z "$deb" ]; then
    echo "no package in $dir (the package.build test makes it)" >&2
    exit 1
  fi
  root="$(mktemp -d)"
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
}
