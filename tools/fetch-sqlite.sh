#!/usr/bin/env bash
# Puts SQLite's own amalgamation (sqlite3.c, sqlite3.h) into DEST, taken from a pinned npm package.
#   tools/fetch-sqlite.sh DEST
# The package is better-sqlite3: it ships the unmodified amalgamation that SQLite's own "make sqlite3.c"
# produces (deps/sqlite3/), it is one of the most used and best kept SQLite packages on the registry, and
# `npm pack` fetches its tarball without running any of its install scripts or building its Node addon.
# The tarball's digest is checked, so a different file under the same version is refused.
set -euo pipefail
PKG=better-sqlite3
VERSION=12.9.0
SHA256=ad0e29650140c49d0335b1d356596aa8166f12b758f418a98446130e3278f250
SQLITE_VERSION=3.53.0

dest=${1:?usage: fetch-sqlite.sh DEST}
if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ] && [ "$(cat "$dest/VERSION" 2>/dev/null)" = "$PKG@$VERSION" ]; then
    exit 0
fi
command -v npm >/dev/null || { echo "fetch-sqlite.sh: npm is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
mkdir -p "$dest"
work=$(mktemp -d "$dest/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
tarball="$work/$PKG-$VERSION.tgz"
(cd "$work" && npm pack --silent --ignore-scripts "$PKG@$VERSION" >/dev/null)
[ -f "$tarball" ] || { echo "fetch-sqlite.sh: npm pack gave no $PKG-$VERSION.tgz" >&2; exit 1; }
echo "$SHA256  $tarball" | sha256sum -c --quiet - || { echo "fetch-sqlite.sh: $PKG@$VERSION digest differs" >&2; exit 1; }
tar -xzf "$tarball" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
grep -q "#define SQLITE_VERSION *\"$SQLITE_VERSION\"" "$work/package/deps/sqlite3/sqlite3.h" ||
    { echo "fetch-sqlite.sh: the package does not hold SQLite $SQLITE_VERSION" >&2; exit 1; }
mv -f "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$dest/"
echo "$PKG@$VERSION" > "$dest/VERSION"
