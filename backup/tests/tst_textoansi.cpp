/*
 * Checks the Windows-1252 conversion in both directions. Each case in the table must encode to its
 * bytes and decode back to its text. Characters outside the code page must yield no bytes, and all
 * 256 byte values must survive a decode followed by an encode.
 */
#include "backup/textoansi.h"

#include <gtest/gtest.h>

using namespace cronvel;

TEST(TextoAnsi, CodigosDaPagina) {
    struct Caso {
        const char* regra;
        QString texto;
        QByteArray bytes;
    } casos[] = {
        {"ASCII as is", QStringLiteral("Backup do Cronvel"), QByteArray("Backup do Cronvel")},
        {"accented letters in the Latin-1 range", QStringLiteral("Ação É ü"),
         QByteArray("A\xe7\xe3o \xc9 \xfc")},
        {"euro sign and typographic quotes in 0x80-0x9F", QStringLiteral("€ “x” – Ÿ"),
         QByteArray("\x80 \x93x\x94 \x96 \x9f")},
        {"an unassigned byte stands for its C1 control", QString(QChar(0x81)), QByteArray("\x81")},
        {"empty text", QString(), QByteArray()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // value_or turns a missing result into a marker that matches none of the expected byte
        // strings, so a failed conversion shows up as a mismatch instead of a read of an empty
        // optional.
        EXPECT_EQ(paraAnsi(caso.texto).value_or(QByteArray("<none>")), caso.bytes);
        EXPECT_EQ(deAnsi(caso.bytes), caso.texto);
    }
}

TEST(TextoAnsi, ForaDaPaginaNaoTemForma) {
    EXPECT_FALSE(paraAnsi(QStringLiteral("arquivo 数据")).has_value());
    EXPECT_FALSE(paraAnsi(QStringLiteral("Ā")).has_value());
}

TEST(TextoAnsi, TodoByteVoltaIgual) {
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    EXPECT_EQ(paraAnsi(deAnsi(todos)).value_or(QByteArray()), todos);
}
