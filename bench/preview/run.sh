#!/usr/bin/env bash
# The preview of the temporary folder against the clean of it: 4,000 files in 40 folders, the Standard
# level, only the temporary-files item ticked. Each round plants the same tree, times
#   Velloran.exe /preview   (must leave every file in place)
#   Velloran.exe /clean     (must empty the folder)
# on it, back to back, and prints the median times and the median per-round ratio preview/clean.
#   bench/preview/run.sh BUILD_DIR
# BENCH_ROUNDS (default 5) rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
BUILD=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rounds=${BENCH_ROUNDS:-5}
folders=40
per_folder=100

source "$src/tools/wineprefix.sh"

# A prefix of the bench's own, kept between runs (no Z: drive, like every prefix of the project).
pfx=$(velloran_persistent_prefix "$BUILD/wine" bench-preview)
velloran_enter_prefix "$pfx"

app="$pfx/drive_c/velloran"
rm -rf "$app"
mkdir -p "$app"
cp -r "$BUILD/dist/." "$app/"
# Only the temporary folder is cleaned: no plug-in runs.
rm -f "$app/plugins/"*.eep

xvfb_pid=""
cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
[ -z "${DISPLAY:-}" ] && velloran_start_xvfb "$pfx"
# One wine server for the whole run, so no measurement pays for starting it.
"$WINESERVER" -p
"$WINE" cmd /c exit >/dev/null 2>&1 || true

# The stored settings: every item off but the temporary files, the Standard level (no overwrite pass).
reg="$pfx/drive_c/bench-settings.reg"
{
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velloran\\CleanSettings]\r\n'
    for n in RecentDocs RunHistory NetHistory NetVisitedUrls NetTypedUrls IEAutoComplete IEAutoPass NetCookies \
        IETempFiles EmailHistory FileFind RecBin RegistryStreams DownloadedFiles ScanDiscFiles Clipboard \
        CustomDirs IndexDatFiles; do
        printf '"%s"="0"\r\n' "$n"
    done
    printf '"TempFiles"="1"\r\n"NoOverWrites"="0"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Velloran\\BrowserSettings]\r\n'
    for n in MozillaHistory MozillaCache MozillaCookies MozillaPasswords MozillaSearch MozillaForms MozillaDownloads \
        ChromeHistory ChromeCache ChromeCookies ChromeVisitedUrls ChromeThumbnails OperaHistory OperaCache \
        OperaCookies OperaVisitedUrls OperaDownloads; do
        printf '"%s"="0"\r\n' "$n"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Velloran\\Scheduling]\r\n"NoSchedule"="0"\r\n'
} >"$reg"
"$WINE" regedit /S 'C:\bench-settings.reg' >/dev/null 2>&1
rm -f "$reg" "$app/files.dat" "$app/dirs.dat"

# The user's temporary folder as the program sees it (TMP of the Wine environment).
temp_win=$("$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp_unix=$("$WINE" winepath -u "$temp_win" 2>/dev/null | tr -d '\r')
temp_unix=$(readlink -f "$temp_unix")
case "$temp_unix" in
"$(readlink -f "$pfx")"/drive_c/*) ;;
*)
    echo "the temporary folder $temp_win ($temp_unix) is not inside the bench prefix" >&2
    exit 1
    ;;
esac
mkdir -p "$temp_unix"

plant() { # 4,000 small files in 40 folders, on disk before any timing starts
    find "$temp_unix" -mindepth 1 -delete
    local f i
    for f in $(seq 1 $folders); do
        mkdir -p "$temp_unix/bench$f"
        for i in $(seq 1 $per_folder); do printf 'trace %d %d\n' "$f" "$i" >"$temp_unix/bench$f/file$i.tmp"; done
    done
    sync
}
count() { find "$temp_unix" -type f | wc -l; }
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

exe='C:\velloran\Velloran.exe'
p_times=() c_times=() ratios=()
for r in $(seq 1 "$rounds"); do
    plant
    total=$(count)
    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /preview >"$pfx/preview.out" 2>&1) || true
    t1=$(now)
    if [ "$(count)" != "$total" ]; then
        echo "Velloran.exe /preview removed files from the temporary folder" >&2
        exit 1
    fi
    would=$(grep -c $'\twould erase' "$pfx/preview.out" || true)
    if [ "$would" -lt $((folders * per_folder)) ]; then
        echo "Velloran.exe /preview named $would files to erase, fewer than the $((folders * per_folder)) planted" >&2
        exit 1
    fi
    p_times+=("$(echo "$t1 - $t0" | bc -l)")

    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /clean >/dev/null 2>&1) || true
    t1=$(now)
    if [ "$(count)" != 0 ]; then
        echo "Velloran.exe /clean left $(count) files in the temporary folder" >&2
        exit 1
    fi
    c_times+=("$(echo "$t1 - $t0" | bc -l)")
    ratios+=("$(echo "${p_times[-1]} / ${c_times[-1]}" | bc -l)")
    printf 'round %d: preview %.3f s, clean %.3f s\n' "$r" "${p_times[-1]}" "${c_times[-1]}"
done

p=$(printf '%s\n' "${p_times[@]}" | median)
c=$(printf '%s\n' "${c_times[@]}" | median)
echo "preview of the temporary folder, $((folders * per_folder)) files in $folders folders ($rounds rounds, medians)"
printf '  preview  %8.3f s\n' "$p"
printf '  clean    %8.3f s\n' "$c"
printf '  ratio preview/clean %.3f  (target <= 0.3)\n' "$(printf '%s\n' "${ratios[@]}" | median)"
