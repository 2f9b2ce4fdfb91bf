#!/bin/sh
# Installs what is missing, builds in Release and starts cronvel on a demonstration program folder.
set -e
cd "$(dirname "$0")"
. ./deps.sh
instalar_dependencias
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCRONVEL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
DEMO="$PWD/build/demo"
./build/bin/cronvel demo --home "$DEMO" --ini "$DEMO/CRONVEL.INI" >/dev/null
exec ./build/bin/cronvel --home "$DEMO" --ini "$DEMO/CRONVEL.INI" "$@"
