/*
 * Table-driven tests for the strict Brazilian readers of dates and times. dd/MM/yyyy, hh:mm and
 * their combination must match exactly, with two-digit fields, four-digit years, ASCII digits and
 * real calendar values. lerHoraDigitada accepts the looser forms typed into a punch field.
 * Formatting must round-trip what was read, and the quick periods must cover whole calendar
 * months.
 */
#include "core/datas.h"
#include "core/periodos.h"

#include <gtest/gtest.h>

using namespace cronvel;

TEST(Datas, LeituraDeData) {
    const struct {
        const char* regra;
        const char* texto;
        QDate esperada; // invalid: refused
    } casos[] = {
        {"data comum", "05/03/2024", QDate(2024, 3, 5)},
        {"29 de fevereiro em ano bissexto", "29/02/2024", QDate(2024, 2, 29)},
        {"29 de fevereiro fora de ano bissexto", "29/02/2023", {}},
        {"dia 31 em mês de 30 dias", "31/04/2024", {}},
        {"mês 13", "01/13/2024", {}},
        {"dia zero", "00/01/2024", {}},
        {"ano zero", "01/01/0000", {}},
        {"dia com um dígito", "5/03/2024", {}},
        {"ano com dois dígitos", "05/03/24", {}},
        {"campo da máscara vazio", "//", {}},
        {"campo da máscara incompleto", "05/03/", {}},
        {"separador errado", "05-03-2024", {}},
        {"espaço no lugar de dígito", "05/03/202 ", {}},
        {"sinal no lugar de dígito", "+5/03/2024", {}},
        {"dígito não ASCII", "０5/03/2024", {}},
        {"texto a mais", "05/03/20241", {}},
        {"vazio", "", {}},
    };
    // An invalid expected date marks a case that must be refused. ASSERT_TRUE stops the case
    // before an empty optional could be dereferenced.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const auto lida = lerData(QString::fromUtf8(caso.texto));
        if (caso.esperada.isValid()) {
            ASSERT_TRUE(lida.has_value());
            EXPECT_EQ(*lida, caso.esperada);
        } else {
            EXPECT_FALSE(lida.has_value());
        }
    }
}

TEST(Datas, LeituraDeHora) {
    const struct {
        const char* regra;
        const char* texto;
        QTime esperada;
    } casos[] = {
        {"meia-noite", "00:00", QTime(0, 0)},
        {"último minuto do dia", "23:59", QTime(23, 59)},
        {"hora comum", "08:05", QTime(8, 5)},
        {"24 horas não é hora do dia", "24:00", {}},
        {"minuto 60", "12:60", {}},
        {"sem zero à esquerda", "8:05", {}},
        {"separador errado", "08.05", {}},
        {"campo da máscara vazio", ":", {}},
        {"segundos", "08:05:00", {}},
        {"negativa", "-1:00", {}},
    };
    // A default QTime is invalid, so every case without an expected time must be refused. That
    // includes 24:00 and anything with seconds.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const auto lida = lerHora(QString::fromUtf8(caso.texto));
        if (caso.esperada.isValid()) {
            ASSERT_TRUE(lida.has_value());
            EXPECT_EQ(*lida, caso.esperada);
        } else {
            EXPECT_FALSE(lida.has_value());
        }
    }
}

// Typed punches follow these rules. One or two digits are the hour alone ("8" gives 08:00). Three
// digits split as h:mm ("815" gives 08:15), and four split as hh:mm. Blanks or underscores left by
// the input mask count as missing minutes, but a half-typed minute such as "18:3_" is refused.
TEST(Datas, LeituraDeHoraDigitadaNumaBatida) {
    const struct {
        const char* regra;
        const char* texto;
        QTime esperada;
    } casos[] = {
        {"com dois pontos", "18:00", QTime(18, 0)},
        {"quatro dígitos", "1800", QTime(18, 0)},
        {"só a hora", "18", QTime(18, 0)},
        {"só a hora, um dígito", "8", QTime(8, 0)},
        {"três dígitos", "815", QTime(8, 15)},
        {"máscara preenchida até a hora", "18:__", QTime(18, 0)},
        {"máscara com brancos", "18:  ", QTime(18, 0)},
        {"hora de um dígito com minutos fica de fora, como em hh:mm", "8:05", {}},
        {"máscara cheia", "1715", QTime(17, 15)},
        {"minuto pela metade", "18:3_", {}},
        {"vazio", "", {}},
        {"máscara vazia", "__:__", {}},
        {"hora 24", "2400", {}},
        {"minuto 60", "1760", {}},
        {"hora 25", "25", {}},
        {"cinco dígitos", "18000", {}},
        {"letras", "18h", {}},
        {"dígitos de outra escrita", "١٨", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const auto lida = lerHoraDigitada(QString::fromUtf8(caso.texto));
        if (caso.esperada.isValid()) {
            ASSERT_TRUE(lida.has_value());
            EXPECT_EQ(*lida, caso.esperada);
        } else {
            EXPECT_FALSE(lida.has_value());
        }
    }
}

TEST(Datas, LeituraDeDataHora) {
    const struct {
        const char* regra;
        const char* texto;
        QDateTime esperada;
    } casos[] = {
        {"data e hora", "31/12/2025 23:59", QDateTime(QDate(2025, 12, 31), QTime(23, 59))},
        {"data inválida", "31/11/2025 10:00", {}},
        {"hora inválida", "30/11/2025 25:00", {}},
        {"dois espaços", "30/11/2025  10:00", {}},
        {"sem espaço", "30/11/2025-10:00", {}},
        {"só a data", "30/11/2025", {}},
    };
    // Date and time must be joined by exactly one space, and each part must be valid by itself.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        const auto lida = lerDataHora(QString::fromUtf8(caso.texto));
        if (caso.esperada.isValid()) {
            ASSERT_TRUE(lida.has_value());
            EXPECT_EQ(*lida, caso.esperada);
        } else {
            EXPECT_FALSE(lida.has_value());
        }
    }
}

TEST(Datas, TextoVoltaAoQueFoiLido) {
    // Invalid values format as an empty string. The loop re-reads and re-formats dates in 1900 and
    // 2100, two non-leap century years, so 28 February must survive the round trip unchanged.
    EXPECT_EQ(textoData(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(textoHora(QTime(7, 4)), "07:04");
    EXPECT_EQ(textoDataHora(QDateTime(QDate(2024, 3, 5), QTime(7, 4))), "05/03/2024 07:04");
    EXPECT_EQ(textoData(QDate()), "");
    EXPECT_EQ(textoHora(QTime()), "");
    for (const char* texto : {"01/01/1900", "28/02/2100", "15/08/2026"})
        EXPECT_EQ(textoData(*lerData(QString::fromLatin1(texto))), texto);
}

TEST(Periodos, MesPassadoEEsteMes) {
    const struct {
        const char* regra;
        PeriodoRapido escolha;
        QDate hoje;
        QDate inicio;
        QDate fim;
    } casos[] = {
        {"mês passado de dezembro", PeriodoRapido::MesPassado, QDate(2026, 12, 13), QDate(2026, 11, 1), QDate(2026, 11, 30)},
        {"mês passado de janeiro é dezembro do ano anterior", PeriodoRapido::MesPassado, QDate(2027, 1, 31),
         QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {"fevereiro bissexto", PeriodoRapido::MesPassado, QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {"este mês, do primeiro ao último dia", PeriodoRapido::EsteMes, QDate(2026, 2, 10), QDate(2026, 2, 1),
         QDate(2026, 2, 28)},
    };
    // MesPassado gives the first and last day of the month before hoje, rolling January back into
    // December of the year before. EsteMes covers the whole current month, even the days after
    // hoje: 10 February 2026 gives 1 to 28 February.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const Periodo p = periodoRapido(c.escolha, c.hoje);
        EXPECT_EQ(p.inicio, c.inicio);
        EXPECT_EQ(p.fim, c.fim);
    }
    EXPECT_EQ(rotuloPeriodoRapido(PeriodoRapido::MesPassado), "Mês passado");
    EXPECT_EQ(rotuloPeriodoRapido(PeriodoRapido::EsteMes), "Este mês");
}
