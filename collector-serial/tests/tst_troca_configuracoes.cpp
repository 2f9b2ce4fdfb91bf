/*
 * Tests the exchange files for a clock's settings. It covers the file name builders, the
 * date-and-time line and its round trip, and the operation and siren parsers. It also checks the
 * bytes each sends to the clock and how date and time are read back from a clock reply.
 */
#include "troca_configuracoes.h"

#include <gtest/gtest.h>

using namespace cronvel::coletor;

namespace {

// Builds quantidadeHorarios CRLF lines: `primeira` first, then lines numbered from 02 with fixed
// times.
QString linhasOperacao(const QString& primeira) {
    QString texto = primeira + QStringLiteral("\r\n");
    for (int i = 2; i <= quantidadeHorarios; ++i)
        texto += QStringLiteral("%1 08:00 12:00 03\r\n").arg(i, 2, 10, QLatin1Char('0'));
    return texto;
}

QString linhasSirene(const QString& primeira) {
    QString texto = primeira + QStringLiteral("\r\n");
    for (int i = 2; i <= quantidadeHorarios; ++i)
        texto += QStringLiteral("%1 12:00 010 01\r\n").arg(i, 2, 10, QLatin1Char('0'));
    return texto;
}

TEST(ArquivosDeTroca, NomesComTresDigitos) {
    // Numbers are padded to three digits, and 1234 keeps all four.
    EXPECT_EQ(nomeArquivoDataHora(7), QStringLiteral("007DataHora.txt"));
    EXPECT_EQ(nomeArquivoOperacao(12), QStringLiteral("012Operacao.txt"));
    EXPECT_EQ(nomeArquivoSirene(1234), QStringLiteral("1234Sirene.txt"));
}

TEST(ArquivosDeTroca, DataHoraIdaEVolta) {
    // Field order follows the text: day, month, year, hour, minute, then the start and the end of
    // daylight saving time, each as day, month, year and hour.
    const DataHoraRelogio d{5, 12, 7, 8, 30, 15, 10, 6, 0, 18, 2, 7, 0};
    const QString texto = textoDataHora(d);
    EXPECT_EQ(texto, QStringLiteral("05/12/07 08:30 15/10/06 00 18/02/07 00\r\n"));
    // Without the CRLF the line is 38 characters long.
    EXPECT_EQ(texto.trimmed().size(), 38);
    EXPECT_EQ(lerTextoDataHora(texto), d);
}

TEST(ArquivosDeTroca, ArquivosMalFormadosSaoRecusados) {
    struct Caso {
        const char* regra;
        bool lido;
    } casos[] = {
        {"vazio", lerTextoDataHora(QString()).has_value()},
        {"linha curta", lerTextoDataHora(QStringLiteral("05/12/07 08:30")).has_value()},
        {"campo nao numerico", lerTextoDataHora(QStringLiteral("05/1x/07 08:30 00/00/00 00 00/00/00 00")).has_value()},
        {"data que nao existe", lerTextoDataHora(QStringLiteral("31/02/07 08:30 00/00/00 00 00/00/00 00")).has_value()},
        {"operacao com 49 linhas", lerTextoOperacao(linhasOperacao("01 08:00 12:00 03").section('\n', 1)).has_value()},
        {"operacao com sinal", lerTextoOperacao(linhasOperacao("01 -8:00 12:00 03")).has_value()},
        {"sirene curta", lerTextoSirene(linhasSirene("01 12:00 10 01")).has_value()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_FALSE(caso.lido);
    }
    EXPECT_TRUE(lerTextoOperacao(linhasOperacao("01 08:00 12:00 03")).has_value());
}

TEST(ArquivosDeTroca, LimitesDoQueSeEnviaAoRelogio) {
    // Both 25:70 and 24:99 go as 23:59 (0x17 0x3b).
    const auto operacoes = lerTextoOperacao(linhasOperacao("01 25:70 24:99 30"));
    ASSERT_TRUE(operacoes);
    EXPECT_EQ(payloadBlocoOperacao(*operacoes, 0).left(6).toHex(), QByteArray("00" "00" "17" "3b" "17" "3b"));
    const auto sirenes = lerTextoSirene(linhasSirene("01 23:59 090 26"));
    ASSERT_TRUE(sirenes);
    // In the siren block, 23:59 is sent unchanged, 90 goes as 0x3c (60) and 26 as 0x1a. The block
    // with index 9 starts with 9.
    EXPECT_EQ(payloadBlocoSirene(*sirenes, 0).left(5).toHex(), QByteArray("00" "1a" "17" "3b" "3c"));
    EXPECT_EQ(payloadBlocoSirene(*sirenes, 9).at(0), 9);
}

// Daylight saving time is on only when its start comes strictly before its end, comparing the date
// first and then the hour. The eight bytes from offset 6 are zero exactly when it is off.
TEST(ArquivosDeTroca, HorarioDeVerao) {
    struct Caso {
        const char* regra;
        DataHoraRelogio d;
        bool ligado;
    } casos[] = {
        {"de 15/10/06 a 18/02/07", {1, 1, 7, 0, 0, 15, 10, 6, 0, 18, 2, 7, 0}, true},
        {"de 18/02/07 a 15/10/06", {1, 1, 7, 0, 0, 18, 2, 7, 0, 15, 10, 6, 0}, false},
        {"mesma data, hora menor", {1, 1, 7, 0, 0, 18, 2, 7, 1, 18, 2, 7, 3}, true},
        {"mesma data, mesma hora", {1, 1, 7, 0, 0, 18, 2, 7, 3, 18, 2, 7, 3}, false},
        {"zeros de um relogio sem verao", {1, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        EXPECT_EQ(horarioVeraoLigado(caso.d), caso.ligado);
        EXPECT_EQ(payloadDataHora(caso.d).mid(6) == QByteArray(8, '\0'), !caso.ligado);
    }
}

TEST(ArquivosDeTroca, PayloadDeDataEHora) {
    // 5 December 2007 was a Wednesday (3); 25:70 goes as 23:59.
    const QByteArray p = payloadDataHora({5, 12, 7, 25, 70, 15, 10, 6, 30, 18, 2, 7, 0});
    // The bytes are 5/12/07 with 25:70 as 23:59, weekday 3, the start 15/10/06 with hour 30 as 23,
    // and the end 18/02/07 at 0.
    EXPECT_EQ(p.toHex(), QByteArray("050c07173b03" "0f0a0617" "12020700"));
}

TEST(ArquivosDeTroca, RespostaDeDataEHora) {
    // After the four header bytes come six bytes of date, time and weekday, so byte 10 is the
    // first daylight-saving byte, the start day.
    QByteArray r = QByteArray::fromHex("f101900e" "050c07081e03" "0000000000000000" "00f2");
    EXPECT_EQ(textoDataHora(dataHoraDaResposta(r)), QStringLiteral("05/12/07 08:30 00/00/00 00 00/00/00 00\r\n"));
    r[10] = 15;
    EXPECT_EQ(dataHoraDaResposta(r).veraoInicioDia, 15);
}

} // namespace
