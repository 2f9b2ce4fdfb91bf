#!/bin/sh
# Installs what is missing, builds every program and test, and runs the whole suite offscreen: once on
# SQLite files, then the suites that store data once more on a throwaway PostgreSQL server.
set -e
cd "$(dirname "$0")"
. ./deps.sh
. ./testsupport/servidor-teste.sh
instalar_dependencias
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCRONVEL_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
if iniciar_servidor_teste; then
    trap parar_servidor_teste EXIT
    echo "PostgreSQL: as suítes que gravam dados rodam de novo no servidor $PGHOST."
    CRONVEL_TESTE_MOTOR=postgresql QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -L motor "$@"
fi
