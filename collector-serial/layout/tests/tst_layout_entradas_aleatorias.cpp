// Random bytes as layout files and as normal-layout lines: every input is either read or refused
// with a message, and whatever is read formats without going out of bounds.
#include "layout.h"
#include "qstring_gtest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace cronvel::layout;

namespace {

// Random bytes, with a bias towards the characters the formats are built from.
QByteArray bytesAleatorios(std::mt19937& gerador, int maximo) {
    // The characters that headers, bracketed numbers, CampoN lines and normal-layout lines are
    // built from. Newline appears three times so that random input is split into many lines.
    static const QByteArray alfabeto = "[]=PTC0123456789@/ :\r\n\n\n";
    std::uniform_int_distribution<int> tamanho(0, maximo);
    std::uniform_int_distribution<int> byte(0, 255);
    // 70% of the bytes come from the alphabet and the rest are uniform over all 256 values.
    std::bernoulli_distribution doAlfabeto(0.7);
    std::uniform_int_distribution<int> indice(0, static_cast<int>(alfabeto.size()) - 1);
    QByteArray bytes;
    const int n = tamanho(gerador);
    for (int i = 0; i < n; ++i)
        bytes += doAlfabeto(gerador) ? alfabeto[indice(gerador)] : static_cast<char>(byte(gerador));
    return bytes;
}

// A valid layout file with some of its bytes replaced.
QByteArray layoutAlterado(std::mt19937& gerador) {
    // Starting from a valid file makes many mutated inputs still parse, so the accepted branch is
    // exercised, not only the refusals.
    QByteArray texto = textoLayout(layoutInicializado(FormaLayout::NoveItens)).toUtf8();
    std::uniform_int_distribution<int> posicao(0, static_cast<int>(texto.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 4; ++i)
        texto[posicao(gerador)] = static_cast<char>(byte(gerador));
    return texto;
}

TEST(EntradasAleatorias, arquivosDeLayoutSaoLidosOuRecusadosComMensagem) {
    // A fixed seed makes every run produce the same inputs, so a failing round can be reproduced.
    std::mt19937 gerador(20071205);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("aleatorio.ldx");
    int lidos = 0;
    int recusados = 0;
    for (int rodada = 0; rodada < 3000; ++rodada) {
        // Even rounds use pure random bytes and odd rounds use a mutated valid file.
        const QByteArray conteudo = rodada % 2 ? layoutAlterado(gerador) : bytesAleatorios(gerador, 400);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        for (FormaLayout forma : {FormaLayout::NoveItens, FormaLayout::SeteItens}) {
            Layout layout = layoutInicializado(forma);
            const Layout antes = layout;
            const Resultado r = LerLayout(caminho, layout);
            if (r.ok()) {
                ++lidos;
                ASSERT_EQ(layout.itens.size(), antes.itens.size());
                // Whatever was accepted is pushed through formatting, preview and automatic
                // adjustment, which must finish without going out of bounds for any values the
                // reader allowed.
                FormatarLinha(TRegistros{"2007", "00000000000139", "", "01", "05", "12", "08", "30", 1},
                              layout);
                textoPrevisao(layout);
                AjusteAutomatico(layout, Matricula, rodada % 3 == 0);
            } else {
                ++recusados;
                ASSERT_TRUE(r.erro.startsWith("Arquivo de Lay Out inválido: aleatorio.ldx\nLinha "))
                    << r.erro.toStdString();
                // The same guarantee as in the unit tests, here under random input: a refused file
                // leaves the layout unchanged.
                ASSERT_EQ(layout, antes) << "arquivo recusado nao muda o layout";
            }
        }
    }
    // Both counters must be above zero, which shows the inputs reached both the accepted and the
    // refused paths.
    EXPECT_GT(lidos, 0);
    EXPECT_GT(recusados, 0);
}

TEST(EntradasAleatorias, linhasQueNaoSaoDoPadraoNormalSaoRecusadas) {
    std::mt19937 gerador(1245);
    const Layout layout = layoutInicializado(FormaLayout::NoveItens);
    for (int rodada = 0; rodada < 5000; ++rodada) {
        // fromLatin1 maps every byte to one character, so any byte sequence becomes a line.
        QString linha = QString::fromLatin1(bytesAleatorios(gerador, 60));
        if (rodada % 2)
            linha.prepend("05/12/2007 08:30 ");
        TRegistros registro;
        if (LerLinhaNormal(linha, registro)) {
            // 35 is the width of the default nine-item layout: its last item, Acesso, sits at
            // position 35 with size 1.
            ASSERT_EQ(FormatarLinha(registro, layout).size(), 35);
        } else {
            // A refused line leaves the record with day "00", and that record formats to an empty
            // line.
            ASSERT_EQ(registro.dia, "00");
            ASSERT_TRUE(FormatarLinha(registro, layout).isEmpty());
        }
    }
}

} // namespace
