#!/bin/sh
# Renders the PNG sizes of the icon from cronvel.svg (run after changing the drawing; needs rsvg-convert,
# Debian package librsvg2-bin). The PNGs are kept in the repository, so the build needs no renderer.
set -e
cd "$(dirname "$0")"
for tamanho in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$tamanho" -h "$tamanho" cronvel.svg -o "cronvel-$tamanho.png"
done
