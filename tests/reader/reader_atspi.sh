#!/bin/sh
# The real reader read through AT-SPI, as a screen reader reads it: a private X server,
# a private session bus (which starts the accessibility bus and its registry on demand)
# and reader_atspi.py. Exits 77 (skipped) only when a package it needs is not installed.
#   reader_atspi.sh QBREADER QBTOOL
set -eu
reader=$1
qbtool=$2
script="$(dirname "$0")/reader_atspi.py"
skip() {
    echo "SKIPPED: $1 is not installed (scripts/install-deps installs it)"
    exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb (xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session (dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the AT-SPI bus (at-spi2-core)"
[ -x /usr/libexec/at-spi2-registryd ] || skip "the AT-SPI registry (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi"

work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
"$qbtool" make-sample "$work/sample.qbp" >/dev/null

# -noreset: the accessibility bus launcher connects to the display and leaves again; a
# server that resets when its last client leaves refuses the reader started meanwhile.
Xvfb -displayfd 3 -screen 0 1024x700x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

# Settings and bookmarks go to fresh folders: the run neither reads nor changes the
# user's own.
mkdir -p "$work/data/Karu eBooks" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
printf '[Main]\nLeft=0\nTop=0\nWidth=900\nHeight=600\nLastVstPositionW2=240\n' \
    >"$work/data/Karu eBooks/qbreader.ini"
DISPLAY=:$(head -n1 "$work/display") XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" NO_AT_BRIDGE=0 \
    dbus-run-session -- /usr/bin/python3 "$script" "$reader" "$work/sample.qbp"
