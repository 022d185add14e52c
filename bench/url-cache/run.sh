#!/usr/bin/env bash
# 5,000 real WinINet content entries (each with its local file) removed from the URL cache two ways in
# each round, the cache filled afresh before each:
#   Velloran.exe /clean      with only the temporary-internet-files item on
#   cachetool.exe bare       FindFirstUrlCacheEntryW/FindNextUrlCacheEntryW into one buffer and
#                            DeleteUrlCacheEntryW per entry: the platform's limit, built here with MinGW
#   cachetool.exe probed     the same with a size-only query before each entry and a block of exactly the
#                            entry's size: the limit of the two-call walk the cleaners keep (reference)
# Prints the median times and the median per-round ratios Velloran/bare loop (target <= 1.2) and
# Velloran/probed loop.
#   bench/url-cache/run.sh BUILD_DIR
# BENCH_ROUNDS (default 5) rounds; BENCH_ENTRIES (default 5000) entries.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
source "$src/bench/common.sh"
rounds=${BENCH_ROUNDS:-5}
entries=${BENCH_ENTRIES:-5000}

bench_setup "$1" url-cache
build_c_tool "$here/cachetool.c" "$tools/cachetool.exe" -lwininet
cp "$tools/cachetool.exe" "$app/cachetool.exe"
bench_only_items IETempFiles
tool='C:\velloran\cachetool.exe'

cache_count() { "$WINE" "$tool" count 2>/dev/null | tr -d '\r'; }
fill() {
    "$WINE" "$tool" bare >/dev/null 2>&1 || true
    "$WINE" "$tool" plant "$entries" >/dev/null 2>&1 || true
    local n
    n=$(cache_count)
    if [ "$n" -lt "$entries" ]; then
        echo "the cache holds $n entries, $entries were planted" >&2
        exit 1
    fi
}
expect_empty() {  # WHO
    local n
    n=$(cache_count)
    if [ "$n" -ne 0 ]; then
        echo "$1 left $n entries in the URL cache" >&2
        exit 1
    fi
}

v_times=() b_times=() p_times=() ratios=() p_ratios=()
for r in $(seq 1 "$rounds"); do
    fill
    t0=$(now)
    (cd "$app" && "$WINE" "$exe" /clean >/dev/null 2>&1) || true
    t1=$(now)
    expect_empty "Velloran.exe /clean"
    v_times+=("$(elapsed "$t0" "$t1")")

    fill
    t0=$(now)
    (cd "$app" && "$WINE" "$tool" bare >/dev/null 2>&1) || true
    t1=$(now)
    expect_empty "the bare loop"
    b_times+=("$(elapsed "$t0" "$t1")")

    fill
    t0=$(now)
    (cd "$app" && "$WINE" "$tool" probed >/dev/null 2>&1) || true
    t1=$(now)
    expect_empty "the probed loop"
    p_times+=("$(elapsed "$t0" "$t1")")

    ratios+=("$(ratio "${v_times[-1]}" "${b_times[-1]}")")
    p_ratios+=("$(ratio "${v_times[-1]}" "${p_times[-1]}")")
    printf 'round %d: velloran %.3f s, bare loop %.3f s, probed loop %.3f s\n' "$r" "${v_times[-1]}" \
        "${b_times[-1]}" "${p_times[-1]}"
done

v=$(printf '%s\n' "${v_times[@]}" | median)
b=$(printf '%s\n' "${b_times[@]}" | median)
echo "URL cache, $entries content entries ($rounds rounds, medians)"
printf '  velloran /clean %8.3f s\n' "$v"
printf '  bare loop       %8.3f s\n' "$b"
printf '  probed loop     %8.3f s\n' "$(printf '%s\n' "${p_times[@]}" | median)"
printf '  ratio velloran/bare loop   %.3f  (target <= 1.2)\n' "$(printf '%s\n' "${ratios[@]}" | median)"
printf '  ratio velloran/probed loop %.3f  (reference)\n' "$(printf '%s\n' "${p_ratios[@]}" | median)"
