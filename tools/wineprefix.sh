# Shared by the Wine wrappers: the Wine binaries, the template prefix, its clones, the environment of a
# prefix and a private X server.

WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)

# Points Wine at the prefix, with HOME and the XDG folders (Wine's trash among them) inside it.
velloran_enter_prefix() {
    local p="$1"
    export WINEPREFIX="$p" WINEDEBUG=-all HOME="$p/home" XDG_DATA_HOME="$p/xdg/data"
    export XDG_CONFIG_HOME="$p/xdg/config" XDG_CACHE_HOME="$p/xdg/cache" XDG_RUNTIME_DIR="$p/xdg/run"
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

velloran_make_template() {
    local root="$1" t="$1/template"
    mkdir -p "$root"
    (
        flock 9
        if [ ! -f "$t/.velloran-ready" ]; then
            rm -rf "$t"
            mkdir -p "$root/home"
            HOME="$root/home" XDG_DATA_HOME="$root/home/.local/share" WINEPREFIX="$t" WINEDEBUG=-all \
                WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" "$WINE" wineboot -i >/dev/null 2>&1
            WINEPREFIX="$t" "$WINESERVER" -w
            # Z: is the whole host file system: no cleaning may reach it.
            rm -f "$t/dosdevices/z:"
            # The user's shell folders are links into the host's home: make them plain folders.
            find "$t/drive_c/users" -type l | while read -r l; do rm -f "$l"; mkdir -p "$l"; done
            touch "$t/.velloran-ready"
        fi
    ) 9>"$root/template.lock"
}

# A prefix kept between runs under ROOT/NAME (make run, benchmarks): a real copy of the template, since
# the program writes to it for as long as it is kept. Echoes the prefix's path.
velloran_persistent_prefix() {
    local root="$1" name="$2" p="$1/$2"
    velloran_make_template "$root"
    if [ ! -f "$p/.velloran-persistent" ]; then
        rm -rf "$p"
        mkdir -p "$p"
        cp -a "$root/template/." "$p/"
        touch "$p/.velloran-persistent"
    fi
    rm -f "$p/dosdevices/z:"
    echo "$p"
}

# Hard links keep a clone cheap; the files Wine rewrites in place are copied for real.
velloran_clone_prefix() {
    local t="$1" p="$2"
    cp -al "$t/." "$p/"
    local f
    for f in "$p"/*.reg "$p/.update-timestamp"; do
        [ -f "$f" ] && cp --remove-destination "$t/${f##*/}" "$f"
    done
    find "$p/drive_c/windows" -maxdepth 1 -iname '*.ini' -exec sh -c 'cp --remove-destination "$1" "$1.tmp" && mv "$1.tmp" "$1"' _ {} \;
}

velloran_start_xvfb() {
    local dir="$1" fdfile="$1/xvfb.display"
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    xvfb_pid=$!
    local i
    for i in $(seq 1 100); do
        [ -s "$fdfile" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fdfile" | tr -d '[:space:]')"
}

# The entered prefix's DPI (96 is 100%, 144 is 150%). Wine reads it when a process starts, so it is set
# before the program runs; the wineserver started here serves the program afterwards.
velloran_set_dpi() {
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
