#!/usr/bin/env bash
# Redraws the PNG icons of the install (packaging/icons/SIZE/NAME.png) from
# their hand-drawn SVG sources (packaging/icons/NAME.svg) with rsvg-convert
# (Debian package librsvg2-bin). The build does not run this: it installs the
# committed PNGs, so building needs no image tools. Run it after changing an
# SVG and commit the results.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../packaging/icons"
command -v rsvg-convert >/dev/null || {
  echo "make-icons.sh: rsvg-convert is missing; install the Debian package librsvg2-bin." >&2
  exit 1
}
for svg in *.svg; do
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert --width "$size" --height "$size" "$svg" --output "$size/${svg%.svg}.png"
  done
done
