# What the end-to-end shell tests share, sourced by each: the executable from LIFTLOAD_BIN (made
# absolute, since scripts run in their data directories), a work directory removed at exit, and
# fail, which reports a failed check and counts it in $failures.
# shellcheck shell=bash

bin="${LIFTLOAD_BIN:?LIFTLOAD_BIN is not set}"
case "$bin" in
  */*) bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")" ;;
esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
# fail CASE WHAT
fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}
