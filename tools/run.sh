#!/usr/bin/env bash
# make run: starts Velloran under Wine in a prefix of its own inside the build tree (BUILD/wine/app).
# The prefix is a real copy of the template (no Z: drive, plain shell folders) and is kept between runs,
# so settings and files persist; the program is installed to C:\Program Files\Velloran.
# With a DISPLAY the program runs until it exits. Without one, it runs on a private Xvfb until its main
# window is up; then every page is shown in turn (the browser page once per browser panel) and saved to
# BUILD/screenshots/page-N.png (page-2-<browser>.png, the cookie manager cookies.png; page-N-tip.png with a box's
# tooltip shown), the whole screen to
# BUILD/screenshot.png, and everything started here is ended. Then the same pictures are taken at 144 DPI (150%), in a throw-away
# clone of the template whose LogPixels says so, under BUILD/screenshots/dpi150/, and the German window at
# both under BUILD/screenshots/de/ and de/dpi150/.
set -u
BUILD=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wineprefix.sh"

install_into() {  # PREFIX
    app="$1/drive_c/Program Files/Velloran"
    mkdir -p "$app"
    cp -r "$BUILD/dist/." "$app/"
}
exe='C:\Program Files\Velloran\Velloran.exe'

pfx=$(velloran_persistent_prefix "$BUILD/wine" app)
install_into "$pfx"
velloran_enter_prefix "$pfx"

if [ -n "${DISPLAY:-}" ]; then
    cd "$app"
    "$WINE" "$exe" "${@:2}"
    rc=$?
    "$WINESERVER" -w
    exit $rc
fi

xvfb_pid=""
velloran_start_xvfb "$BUILD"
driver="$BUILD/tools/uidriver.exe"
rc=0

# Runs the program in the entered prefix and saves its pages under SHOTS (the whole screen to SCREEN when
# given); DPI is the prefix's, for telling the main window from the loading screen by their widths.
shoot_pages() {  # SHOTS DPI [SCREEN]
    local shots="$1" dpi="$2" screen="${3:-}"
    (cd "$app" && exec "$WINE" "$exe" >/dev/null 2>&1) &
    local wine_pid=$!
    # The main window is the top-level window titled "Velloran" that is wider than the loading screen
    # (477 pixels at 96 DPI, the main window 825).
    local least=$((600 * dpi / 96))
    main_window() {
        xwininfo -root -tree 2>/dev/null |
            awk -v least="$least" '/"Velloran": \(/ { split($0, a, ")  "); split(a[2], s, "x"); if (s[1] + 0 > least) { print $1; exit } }'
    }
    local up=0
    for _ in $(seq 1 120); do
        if [ -n "$(main_window)" ]; then
            up=1
            break
        fi
        kill -0 "$wine_pid" 2>/dev/null || break
        sleep 0.5
    done
    if [ "$up" = 1 ]; then
        sleep 2  # let it paint
        if [ -n "$screen" ]; then import -window root "$screen" && echo "screenshot: $screen"; fi
        rm -rf "$shots"
        mkdir -p "$shots"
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
        # Each page with a box has a second picture with a box's tooltip shown (page-N-tip.png): the screen is cut
        # to the window and the tooltip, which is a window of its own.
        shoot_tip() {  # NAME, then the driver's tip arguments
            local name="$1" at
            shift
            if at=$("$WINE" "$driver" tip "$@" | tr -d '\r') && [ -n "$at" ]; then
                import -window root -crop "$at" +repage "$shots/$name.png" || rc=1
            else
                echo "could not show the tooltip of $name" >&2
                rc=1
            fi
        }
        for page in 0 1 3 4 5 6; do
            shoot "page-$page" page "$page"
            [ "$page" != 0 ] && shoot_tip "page-$page-tip" "$page"
        done
        local panel=0
        for browser in ie mozilla chrome opera edge; do
            shoot "page-2-$browser" page 2 panel "$panel"
            shoot_tip "page-2-$browser-tip" 2 panel "$panel"
            panel=$((panel + 1))
        done
        # The cookie manager is a window of its own: the screen is cut to where the driver says it is.
        local at
        if at=$("$WINE" "$driver" cookies | tr -d '\r') && [ -n "$at" ]; then
            sleep 1
            import -window root -crop "$at" +repage "$shots/cookies.png" || rc=1
            "$WINE" "$driver" cookies close
        else
            echo "could not show the cookie manager" >&2
            rc=1
        fi
        echo "screenshots: $shots"
    else
        echo "the main window did not come up (${dpi} DPI)" >&2
        rc=1
    fi
    "$WINESERVER" -k 2>/dev/null
    wait "$wine_pid" 2>/dev/null
}

shoot_pages "$BUILD/screenshots" 96 "$BUILD/screenshot.png"

# 150%: Wine reads the DPI from the registry when a process starts.
hidpi=$(mktemp -d "$BUILD/wine/dpi150.XXXXXX")
velloran_clone_prefix "$BUILD/wine/template" "$hidpi"
install_into "$hidpi"
velloran_enter_prefix "$hidpi"
velloran_set_dpi 144
shoot_pages "$BUILD/screenshots/dpi150" 144
rm -rf "$hidpi"

# The German window, at 96 and at 144 DPI, under BUILD/screenshots/de/ (and de/dpi150/), each in a throw-away
# clone whose stored language is German.
for dpi in 96 144; do
    german=$(mktemp -d "$BUILD/wine/de.XXXXXX")
    velloran_clone_prefix "$BUILD/wine/template" "$german"
    install_into "$german"
    velloran_enter_prefix "$german"
    [ "$dpi" = 144 ] && velloran_set_dpi 144
    "$WINE" reg add 'HKCU\Software\Velloran\Startup' /v Language /d de /f >/dev/null 2>&1
    if [ "$dpi" = 144 ]; then shoot_pages "$BUILD/screenshots/de/dpi150" 144; else shoot_pages "$BUILD/screenshots/de" 96; fi
    rm -rf "$german"
done

[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
exit $rc
