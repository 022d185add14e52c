#!/usr/bin/env bash
# The temp tree of bench/temp-tree (4,000 files in 40 folders, Standard level, only the temporary-files
# item on) cleaned from the main window against Velloran.exe /clean, and the time the window takes to
# close against Wine's own notepad, all in one run:
#   windowrun.exe        the main window as Velloran.exe shows it; the start button is clicked and the
#                        question answered Yes through the dialog seam; timed from the answer to the message
#                        at the end of the run, while the window paints (built here; not shipped)
#   Velloran.exe /clean  the same tree, timed as a whole process
#   closing              Velloran.exe's window, and notepad's, each sent WM_CLOSE once it is up; timed on
#                        the system's clock until its process has ended (winclose.exe, built here)
#   Cancel in the cookie manager   opened from the browser page, Cancel clicked once it shows; timed until
#                        the main window has its turn again, and until the manager's window stopped being
#                        visible (the rest is the system taking it off the screen)
# Prints the medians and the median per-round ratios window/clean (target <= 1.5) and
# Velloran close/notepad close (target <= 1.0).
#   bench/window-run/run.sh BUILD_DIR
# BENCH_ROUNDS (default 5) rounds; BENCH_FOLDERS x BENCH_FILES files (default 40 x 100) of 1 KiB.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
source "$src/bench/common.sh"
rounds=${BENCH_ROUNDS:-5}
folders=${BENCH_FOLDERS:-40}
files=${BENCH_FILES:-100}
total=$((folders * files))

bench_setup "$1" window-run
if [ ! -x "$BUILD/bench-tools/windowrun.exe" ]; then
    echo "windowrun.exe is not built: cmake --build $BUILD --target windowrun" >&2
    exit 1
fi
cp "$BUILD/bench-tools/windowrun.exe" "$app/windowrun.exe"
build_c_tool "$here/winclose.c" "$tools/winclose.exe"
cp "$tools/winclose.exe" "$app/winclose.exe"
bench_only_items TempFiles

tree="$temp/bench-tree"
fresh_tree() {
    find "$temp" -mindepth 1 -delete
    mkdir -p "$tree"
    make_tree "$tree" "$folders" "$files" 1024
}
expect_gone() {  # WHO
    local left
    left=$(count_entries "$temp")
    if [ "$left" -gt 0 ]; then
        echo "$1 left $left entries in the temp folder" >&2
        exit 1
    fi
}

# Starts a program's window, closes it with winclose.exe and echoes the seconds from WM_CLOSE to its end.
close_time() {  # CLASS, then the program and its arguments
    local class="$1" pid out
    shift
    (cd "$app" && "$WINE" "$@" >/dev/null 2>&1) &
    pid=$!
    out=$(cd "$app" && "$WINE" 'C:\velloran\winclose.exe' "$class" 2>/dev/null | tr -d '\r') || true
    wait "$pid" 2>/dev/null || true
    if [ -z "$out" ]; then
        echo "could not time the closing of $class" >&2
        exit 1
    fi
    echo "$out"
}

w_times=() c_times=() wc_ratios=() vclose=() nclose=() close_ratios=() cancels=() hidden=()
for r in $(seq 1 "$rounds"); do
    fresh_tree
    out=$(cd "$app" && "$WINE" 'C:\velloran\windowrun.exe' 2>/dev/null | tr -d '\r') || true
    expect_gone "the window's run"
    read -r wt logrows listrows <<<"$out"
    if [ -z "${wt:-}" ] || [ "$logrows" -lt "$total" ] || [ "$logrows" != "$listrows" ]; then
        echo "the window's run reported: '$out' ($total files)" >&2
        exit 1
    fi
    w_times+=("$wt")

    fresh_tree
    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /clean >/dev/null 2>&1) || true
    t1=$(now)
    expect_gone "Velloran.exe /clean"
    c_times+=("$(elapsed "$t0" "$t1")")

    vclose+=("$(close_time VelloranMain "$exe")")
    nclose+=("$(close_time Notepad notepad)")

    out=$(cd "$app" && "$WINE" 'C:\velloran\windowrun.exe' cookies 2>/dev/null | tr -d '\r') || true
    read -r cancel hide <<<"$out"
    if [ -z "${cancel:-}" ]; then
        echo "could not time Cancel in the cookie manager" >&2
        exit 1
    fi
    cancels+=("$cancel")
    hidden+=("$hide")

    wc_ratios+=("$(ratio "${w_times[-1]}" "${c_times[-1]}")")
    close_ratios+=("$(ratio "${vclose[-1]}" "${nclose[-1]}")")
    printf 'round %d: window run %.3f s (%d rows listed), /clean %.3f s; close: velloran %.3f s, notepad %.3f s;' \
        "$r" "$wt" "$listrows" "${c_times[-1]}" "${vclose[-1]}" "${nclose[-1]}"
    printf ' cookie Cancel %.3f s (hidden after %.3f s)\n' "$cancel" "$hide"
done

echo "window run, $total files in $folders folders, Standard level; closing the window ($rounds rounds, medians)"
printf '  window run      %8.3f s\n' "$(printf '%s\n' "${w_times[@]}" | median)"
printf '  velloran /clean %8.3f s\n' "$(printf '%s\n' "${c_times[@]}" | median)"
printf '  close velloran  %8.3f s\n' "$(printf '%s\n' "${vclose[@]}" | median)"
printf '  close notepad   %8.3f s\n' "$(printf '%s\n' "${nclose[@]}" | median)"
printf '  cookie Cancel   %8.3f s  (window hidden after %.3f s)\n' "$(printf '%s\n' "${cancels[@]}" | median)" \
    "$(printf '%s\n' "${hidden[@]}" | median)"
printf '  ratio window run/clean      %.3f  (target <= 1.5)\n' "$(printf '%s\n' "${wc_ratios[@]}" | median)"
printf '  ratio close velloran/notepad %.3f  (target <= 1.0)\n' "$(printf '%s\n' "${close_ratios[@]}" | median)"
