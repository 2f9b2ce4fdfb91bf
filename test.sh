#!/bin/sh
# Installs what is missing, builds every program and test, and runs the whole suite offscreen.
set -e
cd "$(dirname "$0")"
. ./deps.sh
instalar_dependencias
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCRONVEL_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
