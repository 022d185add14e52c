#!/usr/bin/env bash
# The temporary folder with 4,000 files in 40 folders, emptied at the Standard level (no overwrite passes)
# three ways in each round, on the same tree made afresh:
#   Velloran.exe /clean      with only the temporary-files item on (its rows to standard output)
#   bareloop.exe             FindFirstFileW/FindNextFileW, DeleteFileW, RemoveDirectoryW and nothing else:
#                            the platform's limit, built here with the MinGW compiler
#   cmd /c rd /s /q          Wine's own command shell on the tree
# Prints the median times and the median per-round ratios Velloran/bare loop (target <= 1.3) and
# Velloran/rd.
#   bench/temp-tree/run.sh BUILD_DIR
# BENCH_ROUNDS (default 5) rounds; BENCH_FOLDERS x BENCH_FILES files (default 40 x 100) of 1 KiB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
source "$src/bench/common.sh"
rounds=${BENCH_ROUNDS:-5}
folders=${BENCH_FOLDERS:-40}
files=${BENCH_FILES:-100}
total=$((folders * files))

bench_setup "$1" temp-tree
bare="$tools/bareloop.exe"
build_c_tool "$here/bareloop.c" "$bare"
cp "$bare" "$app/bareloop.exe"
bench_only_items TempFiles
printf "C:\\\\nowhere\\\\x.txt\r\nHKCU\\\\Software\\\\Nowhere\r\n" > "$app/Keep.dat"; cat "$app/Keep.dat"

# The tree is the temp folder's content; the folder itself stays for the next round.
tree="$temp/bench-tree"
fresh_tree() {
    find "$temp" -mindepth 1 -delete
    mkdir -p "$tree"
    make_tree "$tree" "$folders" "$files" 1024
}
winpath() { echo "C:\\${1#"$pfx/drive_c/"}" | tr / '\\'; }
wtree=$(winpath "$tree")
wtemp=$(winpath "$temp")

expect_gone() {  # WHO
    local left
    left=$(count_entries "$temp")
    [ -d "$tree" ] && left=$((left - 1))
    if [ "$left" -gt 0 ]; then
        echo "$1 left $left entries in the temp folder" >&2
        exit 1
    fi
}

v_times=() b_times=() r_times=() vb_ratios=() vr_ratios=()
for r in $(seq 1 "$rounds"); do
    fresh_tree
    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /clean >"$pfx/drive_c/bench-rows.txt" 2>&1) || true
    t1=$(now)
    expect_gone "Velloran.exe /clean"
    rows=$(grep -c . "$pfx/drive_c/bench-rows.txt" || true)
    if [ "$rows" -lt "$total" ]; then
        echo "Velloran.exe /clean wrote $rows rows for $total files" >&2
        exit 1
    fi
    v_times+=("$(elapsed "$t0" "$t1")")

    fresh_tree
    t0=$(now)
    (cd "$app" && "$WINE" 'C:\velloran\bareloop.exe' "$wtemp" >/dev/null 2>&1) || true
    t1=$(now)
    expect_gone "bareloop.exe"
    b_times+=("$(elapsed "$t0" "$t1")")

    fresh_tree
    t0=$(now)
    (cd "$app" && "$WINE" cmd /c rd /s /q "$wtree" >/dev/null 2>&1) || true
    t1=$(now)
    expect_gone "cmd /c rd /s /q"
    r_times+=("$(elapsed "$t0" "$t1")")

    vb_ratios+=("$(ratio "${v_times[-1]}" "${b_times[-1]}")")
    vr_ratios+=("$(ratio "${v_times[-1]}" "${r_times[-1]}")")
    printf 'round %d: velloran %.3f s, bare loop %.3f s, rd %.3f s\n' "$r" "${v_times[-1]}" "${b_times[-1]}" \
        "${r_times[-1]}"
done
rm -f "$pfx/drive_c/bench-rows.txt"

v=$(printf '%s\n' "${v_times[@]}" | median)
b=$(printf '%s\n' "${b_times[@]}" | median)
d=$(printf '%s\n' "${r_times[@]}" | median)
echo "temp tree, $total files in $folders folders, Standard level ($rounds rounds, medians)"
printf '  velloran /clean %8.3f s\n' "$v"
printf '  bare loop       %8.3f s\n' "$b"
printf '  cmd rd /s /q    %8.3f s\n' "$d"
printf '  ratio velloran/bare loop %.3f  (target <= 1.3)\n' "$(printf '%s\n' "${vb_ratios[@]}" | median)"
printf '  ratio velloran/rd        %.3f  (reference)\n' "$(printf '%s\n' "${vr_ratios[@]}" | median)"
