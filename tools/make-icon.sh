#!/usr/bin/env bash
# Renders the program icon (src/ui/res/Velloran.svg) into src/ui/res/Velloran.ico with ImageMagick's own
# SVG renderer. Run by hand after changing the drawing; the build uses the committed .ico.
set -eu
res=$(cd "$(dirname "$0")/../src/ui/res" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sizes="16 24 32 48 256"
for s in $sizes; do
    convert -background none -density $((72 * s / 64)) "MSVG:$res/Velloran.svg" -resize "${s}x${s}" "PNG32:$tmp/$s.png"
done
convert $(for s in $sizes; do echo "$tmp/$s.png"; done) "$res/Velloran.ico"
