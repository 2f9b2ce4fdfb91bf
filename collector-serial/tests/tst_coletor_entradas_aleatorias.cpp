// Random bytes as raw dumps and key files: each is converted or refused with a known notice, and
// every line written has the shape of the default layout.
#include "conversor_registros.h"
#include "descriptografia.h"
#include "qstring_gtest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace cronvel::coletor;
using namespace cronvel::layout;

namespace {

// Uniform bytes from 0 to 255 drawn from the caller's generator, so a fixed seed repeats every
// round.
QByteArray bytesAleatorios(std::mt19937& gerador, int tamanho) {
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray bytes(tamanho, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(gerador));
    return bytes;
}

// A record that passes the filter most of the time, so that conversion paths are reached.
QByteArray registroQuaseValido(std::mt19937& gerador) {
    QByteArray r = bytesAleatorios(gerador, 11);
    std::uniform_int_distribution<int> digito(0, 9);
    // Masking byte 0 with 0xE3 clears bits 2 to 4 and keeps the exit flag bit; for example, 0xFF
    // becomes 0xE3.
    r[0] = static_cast<char>(r[0] & 0xE3);
    // The low nibble becomes 1 plus the low three bits, a month from 1 to 8, while the high nibble
    // keeps the day's low bits.
    r[1] = static_cast<char>((r[1] & 0xF0) | (1 + (r[1] & 0x07)));
    // Limits the minute to 0 to 63.
    r[3] = static_cast<char>(r[3] & 0x3F);
    // Each badge byte holds two decimal digits, so the badge always unpacks to 14 digits.
    for (int i = 4; i < 11; ++i)
        r[i] = static_cast<char>((digito(gerador) << 4) | digito(gerador));
    return r;
}

// Rounds cycle through three shapes: random bytes whose length is a multiple of 3 up to 90,
// near-valid records, and fully random 11-byte records. The last two shapes end with one extra
// byte, in the place of the dump's clock byte. Every notice must be one of the known texts, and at
// least one dump must convert.
TEST(EntradasAleatorias, dumpsSaoConvertidosOuRecusados) {
    std::mt19937 gerador(5957);
    QTemporaryDir pasta;
    ConfiguracaoConversao configuracao;
    configuracao.arquivoSaida = pasta.filePath("registrosDX.txt");
    configuracao.arquivoLayout = pasta.filePath("LayOut Dalvex.ldx");
    ASSERT_TRUE(SalvarLayout(configuracao.arquivoLayout, layoutInicializado(FormaLayout::NoveItens)).ok());
    const QStringList avisosConhecidos{"Dados inválidos ou insuficientes no arquivo BRX",
                                       "Falha ao converter", "Registro INVÁLIDO!"};
    const QString dump = pasta.filePath("aleatorio.brx");
    std::uniform_int_distribution<int> quantidade(0, 30);
    int convertidos = 0;
    for (int rodada = 0; rodada < 400; ++rodada) {
        QByteArray conteudo;
        if (rodada % 3 == 0) {
            conteudo = bytesAleatorios(gerador, quantidade(gerador) * 3);
        } else {
            for (int n = quantidade(gerador); n > 0; --n)
                conteudo += rodada % 3 == 1 ? registroQuaseValido(gerador) : bytesAleatorios(gerador, 11);
            conteudo += bytesAleatorios(gerador, 1);
        }
        QFile f(dump);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();

        MostrarGravado mostrar;
        ConversorRegistros conversor(configuracao, mostrar);
        if (conversor.converterDump(dump))
            ++convertidos;
        for (const MostrarGravado::Aviso& aviso : mostrar.avisos)
            ASSERT_TRUE(avisosConhecidos.contains(aviso.texto)) << aviso.texto.toStdString();
    }
    EXPECT_GT(convertidos, 0);

    QFile saida(configuracao.arquivoSaida);
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    // Each line holds a date with a 20xx year, a time, a 14-digit badge, and two digits followed
    // by E or S; the \r remains because lines are split on \n only.
    const QRegularExpression forma(R"(^\d\d/\d\d/20\d\d [0-2]\d:[0-6]\d \d{14} \d\d[ES]\r$)");
    int linhas = 0;
    for (const QByteArray& linha : saida.readAll().split('\n')) {
        if (linha.isEmpty())
            continue;
        ++linhas;
        ASSERT_TRUE(forma.match(QString::fromUtf8(linha)).hasMatch()) << linha.toStdString();
    }
    EXPECT_GT(linhas, 0);
}

// The key's first ten bytes are a permutation of 0 to 9. Each round builds a key file, overwrites
// three random bytes and sometimes truncates it. Accepted keys must be valid and must map a random
// badge to digits that scramble back to it, and both acceptance and refusal must occur.
TEST(EntradasAleatorias, arquivosDeChaveAlteradosSaoLidosOuRecusados) {
    std::mt19937 gerador(729);
    Chave original;
    const std::array<quint8, 10> permutacao{3, 7, 0, 9, 1, 5, 8, 2, 6, 4};
    std::copy(permutacao.begin(), permutacao.end(), original.bytes.begin());
    original.bytes[24] = 2;
    original.bytes[25] = 9;
    original.bytes[26] = 12;
    std::uniform_int_distribution<int> posicao(0, tamanhoArquivoChave - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> corte(0, 40);
    std::uniform_int_distribution<int> digito(0, 9);
    int validas = 0;
    int recusadas = 0;
    for (int rodada = 0; rodada < 5000; ++rodada) {
        QByteArray conteudo = montarArquivoChave(original, static_cast<quint32>(rodada));
        for (int n = 0; n < 3; ++n)
            conteudo[posicao(gerador)] = static_cast<char>(byte(gerador));
        // This takes two draws: the first is below 4 in 4 of 41 cases, and only then is a second
        // draw of 0 to 40 bytes chopped.
        conteudo.chop(corte(gerador) < 4 ? corte(gerador) : 0);
        const auto chave = chaveDoConteudo(conteudo);
        if (!chave) {
            ++recusadas;
            continue;
        }
        ++validas;
        ASSERT_TRUE(chave->valida());
        Digitos d{};
        for (int& x : d)
            x = digito(gerador);
        if (const auto clara = descriptografar(*chave, d)) {
            for (int x : *clara)
                ASSERT_TRUE(x >= 0 && x <= 9);
            // With 8 payload digits the first four badge digits are not read.
            const Digitos ida = criptografar(*chave, *clara);
            const int inicio = chave->digitosUteis() == 8 ? 4 : 0;
            ASSERT_TRUE(std::equal(ida.begin() + inicio, ida.end(), d.begin() + inicio))
                << "a matricula aceita volta pela ida";
        }
    }
    EXPECT_GT(validas, 0);
    EXPECT_GT(recusadas, 0);
}

} // namespace
