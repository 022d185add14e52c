#!/usr/bin/env bash
# The application rules at the size of the public database: /preview with a generated winapp2.ini of 4,000
# entries in its real shape (bench/app-rules/gen-db.awk; the public file itself is never fetched or kept)
# against the same /preview with only the ticked entries in the file. 20 entries are ticked; each detects and
# names 40 planted files and a registry key. Then the time the main window takes to open (winopen.exe, built
# here) with the whole database beside the program against none. Prints the medians and the median per-round
# ratios full/ticked-only (target <= 1.3) and window with/without the database (target <= 1.3).
#   bench/app-rules/run.sh BUILD_DIR
# BENCH_ROUNDS (default 5) rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
BUILD=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rounds=${BENCH_ROUNDS:-5}
entries=4000
step=200

source "$src/bench/common.sh"
bench_pin
tools="$BUILD/bench-tools"
mkdir -p "$tools"
build_c_tool "$here/winopen.c" "$tools/winopen.exe"
pfx=$(velloran_persistent_prefix "$BUILD/wine" bench-app-rules)
velloran_enter_prefix "$pfx"

app="$pfx/drive_c/velloran"
rm -rf "$app"
mkdir -p "$app"
cp -r "$BUILD/dist/." "$app/"
cp "$tools/winopen.exe" "$app/winopen.exe"
rm -f "$app/plugins/"*.eep "$app/winapp2.ini"
awk -v N=$entries -v STEP=$step -v ONLY=0 -f "$here/gen-db.awk" >"$pfx/full.ini"
awk -v N=$entries -v STEP=$step -v ONLY=1 -f "$here/gen-db.awk" >"$pfx/ticked.ini"

xvfb_pid=""
cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
[ -z "${DISPLAY:-}" ] && velloran_start_xvfb "$pfx"
"$WINESERVER" -p
"$WINE" cmd /c exit >/dev/null 2>&1 || true

# Every built-in item off, the ticked entries on, and their registry traces.
reg="$pfx/drive_c/bench-settings.reg"
{
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velloran\\CleanSettings]\r\n'
    for n in RecentDocs RunHistory NetHistory NetVisitedUrls NetTypedUrls IEAutoComplete IEAutoPass NetCookies \
        IETempFiles EmailHistory FileFind RecBin RegistryStreams DownloadedFiles ScanDiscFiles Clipboard \
        CustomDirs IndexDatFiles TempFiles; do
        printf '"%s"="0"\r\n' "$n"
    done
    printf '"NoOverWrites"="0"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velloran\\Scheduling]\r\n"NoSchedule"="0"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Velloran\\Applications]\r\n'
    for i in $(seq $step $step $entries); do printf '"Bench App %04d *"="1"\r\n' "$i"; done
    for i in $(seq $step $step $entries); do
        printf '\r\n[HKEY_CURRENT_USER\\Software\\BenchRules\\App%04d\\Recent]\r\n"File1"="x"\r\n' "$i"
    done
} >"$reg"
"$WINE" regedit /S 'C:\bench-settings.reg' >/dev/null 2>&1
rm -f "$reg" "$app/files.dat" "$app/dirs.dat"

local_win=$("$WINE" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
local_unix=$(readlink -f "$("$WINE" winepath -u "$local_win" 2>/dev/null | tr -d '\r')")
case "$local_unix" in
"$(readlink -f "$pfx")"/drive_c/*) ;;
*)
    echo "the local application-data folder $local_win ($local_unix) is not inside the bench prefix" >&2
    exit 1
    ;;
esac
rm -rf "$local_unix/BenchRules"
for i in $(seq $step $step $entries); do
    d="$local_unix/BenchRules/App$(printf %04d "$i")"
    mkdir -p "$d/Cache/a" "$d/Cache/b"
    for f in $(seq 1 15); do echo trace >"$d/Cache/a/f$f.tmp"; echo trace >"$d/Cache/b/f$f.tmp"; done
    for f in $(seq 1 5); do echo trace >"$d/l$f.log"; echo trace >"$d/d$f.dmp"; done
    echo keep >"$d/keep.log"
done
planted=$(find "$local_unix/BenchRules" -type f | wc -l)
named_expected=$((planted - entries / step))  # keep.log of each entry stays

exe='C:\velloran\Velloran.exe'
preview() { # DATABASE -> seconds on stdout; checks what it named and that nothing went
    cp "$1" "$app/winapp2.ini"
    local t0 t1
    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /preview >"$pfx/preview.out" 2>&1) || true
    t1=$(now)
    local named
    named=$(grep -c $'\twould erase' "$pfx/preview.out" || true)
    if [ "$named" != "$named_expected" ]; then
        echo "Velloran.exe /preview named $named files, not the $named_expected planted ones" >&2
        exit 1
    fi
    if [ "$(find "$local_unix/BenchRules" -type f | wc -l)" != "$planted" ]; then
        echo "Velloran.exe /preview removed files" >&2
        exit 1
    fi
    echo "$t1 - $t0" | bc -l
}

f_times=() t_times=() ratios=()
for r in $(seq 1 "$rounds"); do
    f=$(preview "$pfx/full.ini")
    t=$(preview "$pfx/ticked.ini")
    f_times+=("$f")
    t_times+=("$t")
    ratios+=("$(echo "$f / $t" | bc -l)")
    printf 'round %d: full database %.3f s, ticked entries only %.3f s\n' "$r" "$f" "$t"
done
echo "application rules: /preview with $entries entries ($(wc -c <"$pfx/full.ini") bytes) against the $((entries / step)) ticked alone ($rounds rounds, medians)"
printf '  full database  %8.3f s\n' "$(printf '%s\n' "${f_times[@]}" | median)"
printf '  ticked only    %8.3f s\n' "$(printf '%s\n' "${t_times[@]}" | median)"
printf '  ratio full/ticked %.3f  (target <= 1.3)\n' "$(printf '%s\n' "${ratios[@]}" | median)"

open_time() { # DATABASE or "" -> seconds the window took to open
    rm -f "$app/winapp2.ini"
    [ -n "$1" ] && cp "$1" "$app/winapp2.ini"
    local out
    out=$(cd "$app" && "$WINE" 'C:\velloran\winopen.exe' 'C:\velloran\Velloran.exe' 2>/dev/null | tr -d '\r') || true
    if [ -z "$out" ]; then
        echo "could not time the window's opening" >&2
        exit 1
    fi
    echo "$out"
}
with=() without=() wratios=()
for r in $(seq 1 "$rounds"); do
    w=$(open_time "$pfx/full.ini")
    n=$(open_time "")
    with+=("$w")
    without+=("$n")
    wratios+=("$(echo "$w / $n" | bc -l)")
    printf 'round %d: window with the database %.3f s, without %.3f s\n' "$r" "$w" "$n"
done
echo "the main window's opening with the $entries-entry database beside the program against none ($rounds rounds, medians)"
printf '  with     %8.3f s\n' "$(printf '%s\n' "${with[@]}" | median)"
printf '  without  %8.3f s\n' "$(printf '%s\n' "${without[@]}" | median)"
printf '  ratio with/without %.3f  (target <= 1.3)\n' "$(printf '%s\n' "${wratios[@]}" | median)"
