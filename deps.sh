#!/bin/sh
# Debian packages the suite needs to build, test and run. Sourced by run.sh and test.sh.
PACOTES="cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev qt6-charts-dev \
libgtest-dev libgmock-dev libbenchmark-dev poppler-utils libsodium-dev qt6-translations-l10n libsqlite3-dev \
libqt6sql6-psql postgresql libssl-dev openssl"
# Only package.sh needs these: dpkg-shlibdeps (and file) for the package's dependencies, and its checks.
PACOTES_PACOTE="dpkg-dev file lintian appstream desktop-file-utils"
# Only fuzz.sh needs these: clang and its fuzzer and sanitizer runtimes.
PACOTES_FUZZ="clang-14 libclang-rt-14-dev"

pacotes_faltando() {
    faltam=""
    for p in $PACOTES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam="$faltam $p"
    done
    echo "$faltam"
}

# Installs what is missing when running as root; otherwise prints the command to run.
instalar_dependencias() {
    faltam=$(pacotes_faltando)
    [ -z "$faltam" ] && return 0
    if [ "$(id -u)" = "0" ]; then
        echo "Instalando:$faltam"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q >/dev/null && apt-get install -y -q $faltam >/dev/null || {
            echo "Falha ao instalar os pacotes:$faltam" >&2
            return 1
        }
    else
        echo "Faltam pacotes. Rode como administrador:" >&2
        echo "  sudo apt-get install -y$faltam" >&2
        return 1
    fi
}
