#!/bin/sh
# Builds the fuzz targets with clang and the address and undefined-behaviour sanitizers, and runs each
# for the given seconds (60 by default), one after the other, on its corpus fuzz/corpus/<alvo>.
# Whatever breaks a target is saved in fuzz/crashes/<alvo>/ and makes the exit status non-zero.
#   ./fuzz.sh [segundos] [alvo...]
set -e
cd "$(dirname "$0")"
. ./deps.sh
PACOTES="$PACOTES $PACOTES_FUZZ"
instalar_dependencias

segundos=${1:-60}
[ $# -gt 0 ] && shift
raiz=$(pwd)
build=build-fuzz
sanitizadores="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

export CCACHE_BASEDIR="$raiz"
lancador=""
command -v ccache >/dev/null && lancador="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 $lancador \
    -DCMAKE_CXX_FLAGS="$sanitizadores" -DCRONVEL_TESTS=OFF -DCRONVEL_FUZZ=ON >/dev/null

alvos="$*"
if [ -z "$alvos" ]; then
    alvos=$(ls fuzz/corpus)
fi
cmake --build $build -j"$(nproc)" --target $(for a in $alvos; do printf 'fuzz_%s ' "$a"; done)

# The inputs a run finds go to a work corpus in the build folder, so that the committed corpus
# stays small; the run also reads the committed one.
export TMPDIR=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

achados=0
for alvo in $alvos; do
    trabalho=$build/corpus/$alvo
    crashes=fuzz/crashes/$alvo
    mkdir -p "$trabalho" "$crashes"
    antes=$(ls "$crashes" | wc -l)
    opcoes="-max_total_time=$segundos -timeout=10 -rss_limit_mb=2048 -print_final_stats=1"
    case $alvo in
        resposta_usb) opcoes="$opcoes -max_len=140000" ;;
        backup) opcoes="$opcoes -max_len=16384" ;;
    esac
    echo "== $alvo"
    if ! $build/fuzz/fuzz_$alvo $opcoes -artifact_prefix="$crashes/" "$trabalho" fuzz/corpus/$alvo \
        >"$build/$alvo.log" 2>&1; then
        achados=1
    fi
    grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$build/$alvo.log" || true
    depois=$(ls "$crashes" | wc -l)
    if [ "$depois" -ne "$antes" ]; then
        achados=1
        echo "   ACHADO: $(ls -t "$crashes" | head -1) (registro em $build/$alvo.log)"
    fi
    rmdir "$crashes" 2>/dev/null || true
done
[ $achados -eq 0 ] && echo "Nenhum achado." || echo "Houve achados: veja fuzz/crashes/."
exit $achados
