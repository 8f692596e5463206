#!/bin/sh
# Draws the page's PNG icons from favicon.svg with headless Chromium: the
# icon as it is at 192 and 512 pixels, and a maskable one whose drawing sits
# inside the middle 80 % that every mask keeps, on a background without
# rounded corners that the mask cuts instead. Run here after a change to the
# favicon; the PNGs are kept in the source.
set -eu
cd "$(dirname "$0")"
svg=$(cat ../favicon.svg)
inner=$(printf '%s' "$svg" | sed 's/^<svg[^>]*>//; s/<\/svg>$//; s/<rect[^>]*\/>//')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sandbox=
[ "$(id -u)" -ne 0 ] || sandbox=--no-sandbox
draw() {  # SIZE OUTPUT SVG
  printf '<html><body style="margin:0">%s</body></html>' \
    "$(printf '%s' "$3" | sed "s/<svg /<svg width=\"$1\" height=\"$1\" /")" >"$work/icon.html"
  chromium --headless=new $sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" \
    --hide-scrollbars --default-background-color=00000000 --window-size="$1,$1" \
    --screenshot="$PWD/$2" "file://$work/icon.html" 2>/dev/null
}
draw 192 icon-192.png "$svg"
draw 512 icon-512.png "$svg"
draw 512 icon-maskable-512.png "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\"><rect width=\"32\" height=\"32\" fill=\"#202020\"/><g transform=\"translate(4.8 4.8) scale(0.7)\">$inner</g></svg>"
