#!/usr/bin/env bash
# lintian finds no error in the package (the warnings kept are listed in the README).
set -euo pipefail
source "$(dirname "$0")/package_lib.sh"
need lintian
dir="${1:?usage: lintian_test.sh PACKAGE_DIR}"
deb="$(ls "$dir"/*.deb | head -n 1)"
lintian --fail-on error --tag-display-limit 0 "$deb"
