#!/usr/bin/env bash
# make run: starts Velloran under Wine in a prefix of its own inside the build tree (BUILD/wine/app).
# The prefix is a real copy of the template (no Z: drive, plain shell folders) and is kept between runs,
# so settings and files persist; the program is installed to C:\Program Files\Velloran.
# With a DISPLAY the program runs until it exits. Without one, it runs on a private Xvfb until its main
# window is up; then every page is shown in turn (the browser page once per browser panel) and saved to
# BUILD/screenshots/page-N.png (page-2-<browser>.png), the whole screen to BUILD/screenshot.png, and
# everything started here is ended.
set -u
BUILD=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wineprefix.sh"

pfx=$(velloran_persistent_prefix "$BUILD/wine" app)

app="$pfx/drive_c/Program Files/Velloran"
mkdir -p "$app"
cp -r "$BUILD/dist/." "$app/"

velloran_enter_prefix "$pfx"
exe='C:\Program Files\Velloran\Velloran.exe'

cd "$app"
if [ -n "${DISPLAY:-}" ]; then
    "$WINE" "$exe" "${@:2}"
    rc=$?
    "$WINESERVER" -w
    exit $rc
fi

xvfb_pid=""
velloran_start_xvfb "$BUILD"
"$WINE" "$exe" >/dev/null 2>&1 &
wine_pid=$!

# The main window is the top-level window titled "Velloran" that is wider than the loading screen.
main_window() {
    xwininfo -root -tree 2>/dev/null |
        awk '/"Velloran": \(/ { split($0, a, ")  "); split(a[2], s, "x"); if (s[1] + 0 > 400) { print $1; exit } }'
}
up=0
for _ in $(seq 1 120); do
    if [ -n "$(main_window)" ]; then
        up=1
        break
    fi
    kill -0 "$wine_pid" 2>/dev/null || break
    sleep 0.5
done
rc=0
if [ "$up" = 1 ]; then
    sleep 2  # let it paint
    import -window root "$BUILD/screenshot.png" && echo "screenshot: $BUILD/screenshot.png"
    shots="$BUILD/screenshots"
    rm -rf "$shots"
    mkdir -p "$shots"
    driver="$BUILD/tools/uidriver.exe"
    shoot() {  # NAME, then the driver's arguments
        local name="$1"
        shift
        local try
        for try in 1 2 3; do
            "$WINE" "$driver" "$@" && break
            if [ "$try" = 3 ]; then
                echo "could not show $name" >&2
                rc=1
                return
            fi
            sleep 1
        done
        sleep 1
        import -window "$(main_window)" "$shots/$name.png" || rc=1
    }
    for page in 0 1 3 4 5 6; do shoot "page-$page" page "$page"; done
    panel=0
    for browser in ie mozilla chrome opera edge; do
        shoot "page-2-$browser" page 2 panel "$panel"
        panel=$((panel + 1))
    done
    echo "screenshots: $shots"
else
    echo "the main window did not come up" >&2
    rc=1
fi

"$WINESERVER" -k 2>/dev/null
wait "$wine_pid" 2>/dev/null
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
exit $rc
