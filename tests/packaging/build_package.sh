#!/usr/bin/env bash
# Makes the Debian package of this build tree into OUT (the fixture of the package tests).
# gzip instead of xz: the tests need the package, not its smallest form.
set -euo pipefail
build="${1:?usage: build_package.sh BUILD_DIR OUT_DIR}"
out="${2:?usage: build_package.sh BUILD_DIR OUT_DIR}"
rm -rf "$out"
mkdir -p "$out"
cd "$build"
cpack -G DEB -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  exit 1
}
ls "$out"/*.deb >/dev/null
