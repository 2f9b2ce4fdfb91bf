// Writes a badge key file with a random key: gerar_chave <arquivo> <semente> <12|8>.
#include "descriptografia.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>

using namespace cronvel::coletor;

namespace {

// Every byte comes from a Mersenne Twister seeded with `semente`, so the same seed always produces
// the same key.
Chave chaveAleatoria(quint32 semente, int digitosUteis) {
    std::mt19937 gerador(semente);
    std::uniform_int_distribution<int> byte(0, 255);
    Chave chave;
    for (quint8& b : chave.bytes)
        b = static_cast<quint8>(byte(gerador));
    // Bytes 0 to 9 are replaced by the values 0 to 9, shuffled by the same generator.
    std::iota(chave.bytes.begin(), chave.bytes.begin() + 10, quint8{0});
    std::shuffle(chave.bytes.begin(), chave.bytes.begin() + 10, gerador);
    // Bytes 24 and 25 get two different values in 1..digitosUteis+2; for 8 digits, that range is
    // 1..10.
    std::uniform_int_distribution<int> posicao(1, digitosUteis + 2);
    chave.bytes[24] = static_cast<quint8>(posicao(gerador));
    do {
        chave.bytes[25] = static_cast<quint8>(posicao(gerador));
    } while (chave.bytes[25] == chave.bytes[24]);
    chave.bytes[26] = static_cast<quint8>(digitosUteis);
    return chave;
}

} // namespace

int main(int argc, char** argv) {
    // Any argument count other than three arguments gives 0, which leads to the usage message.
    const int digitosUteis = argc == 4 ? std::atoi(argv[3]) : 0;
    if (digitosUteis != 12 && digitosUteis != 8) {
        std::fprintf(stderr, "uso: %s <arquivo> <semente> <12|8>\n", argv[0]);
        return 2;
    }
    // A non-numeric seed becomes 0, with no error reported.
    const auto semente = static_cast<quint32>(std::strtoul(argv[2], nullptr, 10));
    QFile arquivo(QString::fromLocal8Bit(argv[1]));
    const QByteArray conteudo = montarArquivoChave(chaveAleatoria(semente, digitosUteis), semente);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size()) {
        std::fprintf(stderr, "não foi possível gravar %s\n", argv[1]);
        return 1;
    }
    return 0;
}
