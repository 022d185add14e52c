# Shared by the benchmarks under bench/: a prefix of the bench's own (made safe by tools/wineprefix.sh: no
# Z: drive, no links into the host's home), one wine server and one X server for the whole run, the
# program installed to C:\velloran, settings with one cleaning item on, a temp tree, medians.
#   source "$src/bench/common.sh"; bench_setup BUILD_DIR NAME
# Sets: pfx (Unix path of the prefix), app (Unix path of C:\velloran), exe ('C:\velloran\Velloran.exe'),
# temp (Unix path of the prefix's %TEMP%), tools (where the bench's own programs are built).

source "$src/tools/wineprefix.sh"

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
ratio() { echo "$1 / $2" | bc -l; }
elapsed() { echo "$2 - $1" | bc -l; }

# BENCH_CPUS (default 0): the processors the whole bench runs on (the wine server, every program measured and the
# X server), given to taskset; empty runs unpinned. A program and the wine server answer each other many thousand
# times a second; spread over two virtual processors, each answer waits for the other processor to wake, and that
# wait varies twofold from run to run with the host's load. On one processor both sides of every comparison pay the
# work their calls cost, not the wake-ups of the moment.
bench_pin() {
    local cpus="${BENCH_CPUS-0}"
    [ -z "$cpus" ] && return 0
    if command -v taskset >/dev/null && taskset -pc "$cpus" $$ >/dev/null 2>&1; then
        echo "(pinned to processor $cpus; BENCH_CPUS= runs unpinned)"
    else
        echo "(could not pin to processor $cpus; running unpinned)"
    fi
}

bench_setup() {
    BUILD=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
    bench_pin
    local name="$2"
    pfx=$(velloran_persistent_prefix "$BUILD/wine" "bench-$name")
    velloran_enter_prefix "$pfx"
    app="$pfx/drive_c/velloran"
    rm -rf "$app"
    mkdir -p "$app"
    cp -r "$BUILD/dist/." "$app/"
    rm -f "$app/debug.txt"
    exe='C:\velloran\Velloran.exe'
    tools="$BUILD/bench-tools"
    mkdir -p "$tools"

    xvfb_pid=""
    trap bench_cleanup EXIT
    [ -z "${DISPLAY:-}" ] && velloran_start_xvfb "$pfx"
    # One wine server for the whole run, so no measurement pays for starting it.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$WINE" cmd /c exit >/dev/null 2>&1 || true

    local t
    t=$("$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
    case "$t" in
        [Cc]:\\*) temp="$pfx/drive_c/$(echo "${t:3}" | tr '\\' /)" ;;
        *)
            echo "unexpected temp folder: $t" >&2
            exit 1
            ;;
    esac
    mkdir -p "$temp"
}

bench_cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${temp:-}" ] && [ -d "$temp" ] && find "$temp" -mindepth 1 -delete 2>/dev/null || true
}

# Stores the settings of a run with only the named cleaning items on (every other item of the cleaning and
# browser sections off) at the Standard deletion level (no overwrite passes).
bench_only_items() {
    local reg="$pfx/drive_c/bench-settings.reg" name section
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        for section in CleanSettings BrowserSettings; do
            printf '[HKEY_CURRENT_USER\\Software\\Velloran\\%s]\r\n' "$section"
            local key=kCleanSettings
            [ "$section" = BrowserSettings ] && key=kBrowserSettings
            for name in $(grep -o "{$key, \"[A-Za-z]*\"" "$src/src/core/Settings.cpp" | cut -d'"' -f2); do
                local value=0
                for on in "$@"; do [ "$name" = "$on" ] && value=1; done
                printf '"%s"="%s"\r\n' "$name" "$value"
            done
            printf '\r\n'
        done
        # No start-up cleaning, no minimized start, no message box that waits for a click.
        printf '[HKEY_CURRENT_USER\\Software\\Velloran\\Startup]\r\n"Startup"="0"\r\n"LoadMin"="0"\r\n\r\n'
    } >"$reg"
    "$WINE" reg import 'C:\bench-settings.reg' >/dev/null 2>&1
    rm -f "$reg"
}

# FOLDERS folders of FILES files of BYTES bytes each under DIR (which must exist and be empty).
make_tree() {
    local dir="$1" folders="$2" files="$3" bytes="$4" i
    for i in $(seq 1 "$folders"); do
        mkdir -p "$dir/folder$i"
        head -c $((files * bytes)) /dev/urandom | split -b "$bytes" -a 4 -d --additional-suffix=.tmp - "$dir/folder$i/f"
    done
    sync -f "$dir"
}

count_entries() { find "$1" -mindepth 1 | wc -l; }

# Builds a bench program from C source with the MinGW compiler (the system's own calls, nothing else).
build_c_tool() {
    local source="$1" out="$2"
    [ "$out" -nt "$source" ] && return 0
    x86_64-w64-mingw32-gcc -O2 -municode -static -o "$out" "$source" "${@:3}"
}
