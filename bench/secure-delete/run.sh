#!/usr/bin/env bash
# Secure deletion at the High level (7 passes) of a 256 MiB file inside a Wine prefix, against two peers
# measured in the same run on the same file system:
#   shred -n 7         coreutils, syncs each pass
#   dd ... fdatasync   seven plain passes of zeros: the disk's limit for 7 x 256 MiB written and synced
# Prints the median times and the median per-round ratios Velloran/shred and Velloran/dd. For reference it
# also times dd writing non-zero bytes (from a cached file): storage that treats zeros specially makes the
# zero-writing dd faster than any overwrite with a real pattern can be.
#   bench/secure-delete/run.sh BUILD_DIR
# BENCH_ROUNDS (default 5) rounds, each measuring the three in turn; Velloran erases with
# Velloran.exe /erase FILE /passes 7.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
BUILD=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
rounds=${BENCH_ROUNDS:-5}
passes=7
mib=256

source "$src/tools/wineprefix.sh"

# A prefix of the bench's own, kept between runs (no Z: drive, like every prefix of the project).
pfx=$(velloran_persistent_prefix "$BUILD/wine" bench-secure-delete)
velloran_enter_prefix "$pfx"

app="$pfx/drive_c/velloran"
work="$pfx/drive_c/bench"
rm -rf "$app" "$work"
mkdir -p "$app" "$work"
cp -r "$BUILD/dist/." "$app/"

xvfb_pid=""
cleanup() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -z "${DISPLAY:-}" ] && velloran_start_xvfb "$pfx"
# One wine server for the whole run, so no measurement pays for starting it.
"$WINESERVER" -p
"$WINE" cmd /c exit >/dev/null 2>&1 || true

exe='C:\velloran\Velloran.exe'

make_file() { # a file of random bytes, on disk before any timing starts
    head -c $((mib << 20)) /dev/urandom >"$1"
    sync "$1"
}
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

v_times=() s_times=() d_times=() n_times=() vs_ratios=() vd_ratios=() vn_ratios=()
head -c $((mib << 20)) /dev/zero | tr '\0' '5' >"$work/fives.src"

for r in $(seq 1 "$rounds"); do
    make_file "$work/velloran.bin"
    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /erase 'C:\bench\velloran.bin' /passes $passes >/dev/null 2>&1) || true
    t1=$(now)
    if [ -e "$work/velloran.bin" ]; then
        echo "Velloran.exe /erase left C:\\bench\\velloran.bin in place" >&2
        exit 1
    fi
    v_times+=("$(echo "$t1 - $t0" | bc -l)")

    make_file "$work/shred.bin"
    t0=$(now)
    shred -n $passes "$work/shred.bin"
    t1=$(now)
    s_times+=("$(echo "$t1 - $t0" | bc -l)")
    rm -f "$work/shred.bin"

    make_file "$work/dd.bin"
    t0=$(now)
    for p in $(seq 1 $passes); do
        dd if=/dev/zero of="$work/dd.bin" bs=4M count=$((mib / 4)) conv=notrunc,fdatasync status=none
    done
    t1=$(now)
    d_times+=("$(echo "$t1 - $t0" | bc -l)")
    rm -f "$work/dd.bin"

    make_file "$work/dd5.bin"
    cat "$work/fives.src" >/dev/null
    t0=$(now)
    for p in $(seq 1 $passes); do
        dd if="$work/fives.src" of="$work/dd5.bin" bs=4M count=$((mib / 4)) conv=notrunc,fdatasync status=none
    done
    t1=$(now)
    n_times+=("$(echo "$t1 - $t0" | bc -l)")
    rm -f "$work/dd5.bin"
    vs_ratios+=("$(echo "${v_times[-1]} / ${s_times[-1]}" | bc -l)")
    vd_ratios+=("$(echo "${v_times[-1]} / ${d_times[-1]}" | bc -l)")
    vn_ratios+=("$(echo "${v_times[-1]} / ${n_times[-1]}" | bc -l)")
    printf 'round %d: velloran %.3f s, shred %.3f s, dd %.3f s, dd non-zero %.3f s\n' "$r" "${v_times[-1]}" \
        "${s_times[-1]}" "${d_times[-1]}" "${n_times[-1]}"
done

v=$(printf '%s\n' "${v_times[@]}" | median)
s=$(printf '%s\n' "${s_times[@]}" | median)
d=$(printf '%s\n' "${d_times[@]}" | median)
n=$(printf '%s\n' "${n_times[@]}" | median)
echo "secure delete, $mib MiB, $passes passes ($rounds rounds, medians)"
printf '  velloran %8.3f s  (%.1f MiB/s written)\n' "$v" "$(echo "$mib * $passes / $v" | bc -l)"
printf '  shred    %8.3f s  (%.1f MiB/s written)\n' "$s" "$(echo "$mib * $passes / $s" | bc -l)"
printf '  dd       %8.3f s  (%.1f MiB/s written)\n' "$d" "$(echo "$mib * $passes / $d" | bc -l)"
printf '  dd non-0 %8.3f s  (%.1f MiB/s written; reference)\n' "$n" "$(echo "$mib * $passes / $n" | bc -l)"
# Ratios taken round by round (the three ran back to back), then the median: drift between rounds cancels.
printf '  ratio velloran/shred %.3f  (target <= 1)\n' "$(printf '%s\n' "${vs_ratios[@]}" | median)"
printf '  ratio velloran/dd    %.3f  (target <= 1.25, i.e. at least 80%% of the disk limit)\n' \
    "$(printf '%s\n' "${vd_ratios[@]}" | median)"
printf '  ratio velloran/dd non-zero %.3f  (reference)\n' "$(printf '%s\n' "${vn_ratios[@]}" | median)"
