/*
 * Checks that abrirPortasParalelas returns null and explains why for each bad device list, each
 * case traced under its rule name, and that the default list is the first two parallel ports.
 */
#include "lpt1_2_lib.h"

#include <gtest/gtest.h>

using namespace cronvel::cartucho;

TEST(Lpt12Lib, AberturaQueFalhaDizPorque) {
    struct Caso {
        const char* regra;
        QStringList dispositivos;
        const char* motivo;
    };
    const Caso casos[] = {
        {"dispositivo inexistente", {"/nao/existe/parport0"}, "Failed opening /nao/existe/parport0"},
        {"arquivo que nao e porta paralela", {"/dev/null"}, "Failed claiming /dev/null"},
        {"a primeira porta e obrigatoria", {"/nao/existe/parport0", "/dev/null"}, "Failed opening"},
        {"nenhum dispositivo", {}, "No parallel port"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QString erro;
        EXPECT_EQ(abrirPortasParalelas(caso.dispositivos, &erro), nullptr);
        // A prefix match, so the third case only shows that the first port's opening failure is
        // the one reported.
        EXPECT_TRUE(erro.startsWith(QLatin1String(caso.motivo))) << erro.toStdString();
    }
}

TEST(Lpt12Lib, PortasPadraoSaoAsDuasPrimeiras) {
    EXPECT_EQ(dispositivosParalelosPadrao(), (QStringList{"/dev/parport0", "/dev/parport1"}));
}
