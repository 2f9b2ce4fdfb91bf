#!/bin/sh
# Builds the Debian package of the suite (Release build in build-pacote/, cpack -G DEB), checks it with
# lintian, AppStream and the desktop-entry validator, then tries it in a throwaway root: every program's
# libraries resolve, `cronvel --help` and `cronvel demo --home` run from the extracted tree. Installs
# what is missing like run.sh and test.sh. Non-zero when any step fails.
set -e
cd "$(dirname "$0")"
. ./deps.sh
PACOTES="$PACOTES $PACOTES_PACOTE"
instalar_dependencias

CONSTRUCAO="$PWD/build-pacote"
# The compile flags are the test build's, so the compiler cache serves both; the programs' relocations are
# resolved at start-up and then made read-only (Debian's hardening at link time).
cmake -S . -B "$CONSTRUCAO" -DCMAKE_BUILD_TYPE=Release -DCRONVEL_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="" -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" >/dev/null
cmake --build "$CONSTRUCAO" -j"$(nproc)"
rm -f "$CONSTRUCAO"/cronvel_*.deb
(cd "$CONSTRUCAO" && cpack -G DEB >/dev/null)
VERSAO=$(sed -n 's/^project(cronvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
PACOTE="$CONSTRUCAO/cronvel_${VERSAO}_$(dpkg --print-architecture).deb"
[ -f "$PACOTE" ] || { echo "O pacote $PACOTE não foi gerado." >&2; exit 1; }
echo "Pacote: $PACOTE"
dpkg-deb --info "$PACOTE" | sed -n 's/^ \(Depends\|Recommends\|Installed-Size\):/  \1:/p'

falhou() {
    echo "FALHOU: $*" >&2
    exit 1
}

echo "== lintian"
# Errors fail the package; the warnings that remain are explained in the README.
lintian --fail-on error --info "$PACOTE" || falhou "lintian encontrou erros"

RAIZ=$(mktemp -d)
trap 'rm -rf "$RAIZ"' EXIT
chmod 755 "$RAIZ"
dpkg -x "$PACOTE" "$RAIZ/raiz"

echo "== metadados"
appstreamcli validate --no-net "$RAIZ"/raiz/usr/share/metainfo/*.metainfo.xml || falhou "AppStream"
desktop-file-validate "$RAIZ"/raiz/usr/share/applications/*.desktop || falhou "entradas do menu"
for arquivo in usr/share/cronvel/ptBrasil.klg usr/share/cronvel/espan.klg "usr/share/cronvel/LayOut Dalvex.ldx" \
               usr/share/doc/cronvel/guia-do-operador.md usr/share/doc/cronvel/copyright \
               usr/share/man/man1/cronvel.1.gz usr/lib/systemd/user/cronvel-backup.timer \
               lib/udev/rules.d/60-cronvel.rules etc/cronvel/cronvel.conf; do
    [ -f "$RAIZ/raiz/$arquivo" ] || falhou "o pacote não traz /$arquivo"
done

echo "== bibliotecas"
for programa in "$RAIZ"/raiz/usr/bin/*; do
    faltam=$(ldd "$programa" | grep "not found" || true)
    [ -z "$faltam" ] || falhou "$(basename "$programa"): $faltam"
    echo "  $(basename "$programa"): $(ldd "$programa" | wc -l) bibliotecas, todas encontradas"
done

echo "== execução na raiz descartável"
BIN="$RAIZ/raiz/usr/bin"
export QT_QPA_PLATFORM=offscreen
"$BIN/cronvel" --help >"$RAIZ/ajuda.txt" || falhou "cronvel --help"
grep -q "cronvel demo --home PASTA" "$RAIZ/ajuda.txt" || falhou "cronvel --help não lista os comandos"
"$BIN/cronvel" demo --home "$RAIZ/demo" --ini "$RAIZ/demo/CRONVEL.INI" >/dev/null || falhou "cronvel demo"
"$BIN/cronvel" empresa listar --home "$RAIZ/demo" --ini "$RAIZ/demo/CRONVEL.INI" >"$RAIZ/empresas.txt" \
    || falhou "cronvel empresa listar"
grep -q "^001" "$RAIZ/empresas.txt" || falhou "a demonstração não criou a empresa 001"
echo "  cronvel demo: $(cat "$RAIZ/empresas.txt")"
status=0
"$BIN/mdalvex" >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || falhou "mdalvex sem argumentos saiu com $status (esperado 2: o uso)"

# Run by a user who cannot write into the programs' folder, cronvel behaves as installed: its program
# folder is the user's own, made on the first start.
if [ "$(id -u)" = "0" ] && id nobody >/dev/null 2>&1; then
    CASA="$RAIZ/casa"
    mkdir -p "$CASA"
    chown nobody "$CASA"
    runuser -u nobody -- env HOME="$CASA" XDG_DATA_HOME="$CASA/dados" XDG_CONFIG_HOME="$CASA/config" \
        QT_QPA_PLATFORM=offscreen "$BIN/cronvel" empresa listar >/dev/null || falhou "cronvel como usuário comum"
    [ -f "$CASA/dados/cronvel/cronvel.db" ] && [ -f "$CASA/dados/cronvel/DADOS/E000/cronvel.db" ] \
        || falhou "a pasta do usuário não foi criada em \$XDG_DATA_HOME/cronvel"
    echo "  usuário comum: pasta do programa criada em \$XDG_DATA_HOME/cronvel"
fi
echo "Pacote pronto: $PACOTE"
