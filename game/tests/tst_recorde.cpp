/*
 * Tests Recorde against an INI file in a fresh temporary folder. An unused file gives a best of 0,
 * and only a strictly higher score becomes the record. That record is still there for a later
 * Recorde on the same file. A smaller score from an instance opened earlier does not overwrite a
 * record written by another instance. A stored value that is not a number, or is negative, counts
 * as no record.
 */
#include "game/recorde.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using cronvel::jogo::Recorde;

namespace {

class RecordeDoJogo : public ::testing::Test {
protected:
    // Each test gets its own empty folder, so no record carries over from one test to the next.
    QTemporaryDir pasta;
    QString arquivo() const { return pasta.filePath("Cronvel.conf"); }
    std::unique_ptr<QSettings> ajustes() const {
        // Each call gives a separate QSettings on the same file, the way a second window would
        // open it.
        return std::make_unique<QSettings>(arquivo(), QSettings::IniFormat);
    }
};

} // namespace

TEST_F(RecordeDoJogo, semRecordeGuardadoComecaDoZero) {
    Recorde recorde(ajustes());
    EXPECT_EQ(recorde.melhor(), 0);
    EXPECT_FALSE(recorde.registrar(0)); // a game without points sets no record
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(RecordeDoJogo, soUmPlacarMaiorViraRecordeEFicaGuardado) {
    {
        Recorde recorde(ajustes());
        EXPECT_TRUE(recorde.registrar(120));
        EXPECT_FALSE(recorde.registrar(90));
        EXPECT_FALSE(recorde.registrar(120));
        EXPECT_EQ(recorde.melhor(), 120);
    }
    Recorde depois(ajustes());
    EXPECT_EQ(depois.melhor(), 120);
    EXPECT_TRUE(depois.registrar(121));
    EXPECT_EQ(Recorde(ajustes()).melhor(), 121);
}

TEST_F(RecordeDoJogo, recordeDeOutraJanelaNaoEApagado) {
    Recorde primeira(ajustes());
    Recorde segunda(ajustes());
    EXPECT_TRUE(segunda.registrar(500));
    // The first window, opened before, must not write its smaller score over it.
    EXPECT_FALSE(primeira.registrar(300));
    EXPECT_EQ(primeira.melhor(), 500);
    EXPECT_EQ(Recorde(ajustes()).melhor(), 500);
}

TEST_F(RecordeDoJogo, valorEstragadoContaComoNenhumRecorde) {
    // Both values read as 0: "muito" is not a number and "-40" is negative. The 10 written over
    // them must then be read back by a new instance.
    for (const char* valor : {"muito", "-40"}) {
        SCOPED_TRACE(valor);
        ajustes()->setValue("QuebraTijolos/Recorde", valor);
        Recorde recorde(ajustes());
        EXPECT_EQ(recorde.melhor(), 0);
        EXPECT_TRUE(recorde.registrar(10));
        EXPECT_EQ(Recorde(ajustes()).melhor(), 10);
    }
}
