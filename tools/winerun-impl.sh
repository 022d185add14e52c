#!/usr/bin/env bash
set -u
BUILD="$1"; shift
exe="$1"; shift
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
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

export WINEPREFIX="$pfx" WINEDEBUG=-all HOME="$pfx/home" XDG_DATA_HOME="$pfx/xdg/data"
export XDG_CONFIG_HOME="$pfx/xdg/config" XDG_CACHE_HOME="$pfx/xdg/cache" XDG_RUNTIME_DIR="$pfx/xdg/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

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
