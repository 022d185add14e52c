#!/usr/bin/env bash
set -u
BUILD="$1"; shift
exe="$1"; shift
root="$BUILD/wine"
mkdir -p "$root/run"
source "$(dirname "$0")/wineprefix.sh"
velloran_make_template "$root"

name=$(basename "$exe")
pfx=$(mktemp -d "$root/run/${name%.exe}.XXXXXX")
velloran_clone_prefix "$root/template" "$pfx"
app="$pfx/drive_c/velloran"
mkdir -p "$app"
[ -d "$BUILD/dist" ] && cp -r "$BUILD/dist/." "$app/"
cp "$exe" "$app/$name"

velloran_enter_prefix "$pfx"
# VELLORAN_DPI: the prefix's DPI for this program (Wine reads it when a process starts).
[ -n "${VELLORAN_DPI:-}" ] && velloran_set_dpi "$VELLORAN_DPI"

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
    velloran_start_xvfb "$pfx"
fi

cd "$app"
"$WINE" "C:\\velloran\\$name" "$@"
rc=$?

"$WINESERVER" -k 2>/dev/null
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
cd "$BUILD"
[ "${VELLORAN_KEEP_PREFIX:-0}" = 1 ] && echo "prefix kept: $pfx" >&2 || rm -rf "$pfx"
exit $rc
