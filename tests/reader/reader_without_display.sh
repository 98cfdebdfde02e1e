#!/bin/sh
# The real reader, with no display at all: --help (-help) and --version answer and exit 0; a
# plain start says it needs a display and exits 1 instead of aborting.
set -eu
reader=$1
bare() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$reader" "$@"; }
err=$(mktemp)
trap 'rm -f "$err"' EXIT

for help in --help -help; do
    bare "$help" | grep -q -- '-nosplash' || { echo "$help does not list the options"; exit 1; }
done
bare --version | grep -q '4\.5' || { echo "--version does not name the version"; exit 1; }
status=0
bare book.qbp 2>"$err" || status=$?
[ "$status" -eq 1 ] || { echo "exit status $status without a display, expected 1"; cat "$err"; exit 1; }
grep -q 'no display' "$err" || { echo "no word about the display:"; cat "$err"; exit 1; }
