#!/bin/sh
# Retakes the pictures of the operator's guide (docs/imagens) on a virtual 1366x768 screen with the
# demonstration company. Needs the Debian package xvfb (only for this; the tests never need it).
#   cmake -S . -B build -DCRONVEL_CAPTURAS=ON && cmake --build build --target cronvel cronvel_capturas
#   docs/capturas/capturar.sh build
set -e
build=${1:-build}
raiz=$(cd "$(dirname "$0")/../.." && pwd)
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT
mkdir -p "$trabalho/programa"
"$build/bin/cronvel" --home "$trabalho/programa" --ini "$trabalho/CRONVEL.INI" demo >/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" \
    "$build/bin/cronvel_capturas" "$trabalho/programa" "$trabalho/CRONVEL.INI" "$raiz/docs/imagens"
