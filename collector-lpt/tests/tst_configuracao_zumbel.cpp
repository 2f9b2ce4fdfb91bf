/*
 * Checks how Zumbel settings are restored from and saved to an INI-format QSettings, which
 * parallel ports are detected from device files in a directory, and how port numbers map to names.
 * Each case writes into a fresh temporary file, so no state carries over between cases.
 */
#include "configuracao_zumbel.h"
#include "mensagens_zumbel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace cronvel::cartucho;

TEST(ConfiguracaoZumbel, RestaurarParaNoPrimeiroValorQueFalta) {
    struct Caso {
        const char* regra;
        std::function<void(QSettings&)> gravar;
        ConfiguracaoZumbel esperado;
        QString motivo;
    };
    // Only ports 1 and 3 count as present, so a stored port 2 or 0 must be rejected.
    const QList<int> presentes{1, 3};
    const Caso casos[] = {
        {"primeiro uso: nada", [](QSettings&) {}, {}, {}},
        {"tudo presente",
         [](QSettings& s) {
             s.setValue("Porta_Paralela", 3);
             s.setValue("ArquivoSaida", "/tmp/a.txt");
             s.setValue("ArqPersonal", "/tmp/b.lzb");
         },
         {3, "/tmp/a.txt", "/tmp/b.lzb"},
         {}},
        {"porta ausente: o resto nao se restaura",
         [](QSettings& s) {
             // A port stored but not in the present list, even 0, yields all defaults plus
             // portaIndisponivel with that number; the later keys are then ignored. An empty file
             // instead yields defaults with no reason at all.
             s.setValue("Porta_Paralela", 2);
             s.setValue("ArquivoSaida", "/tmp/a.txt");
             s.setValue("ArqPersonal", "/tmp/b.lzb");
         },
         {},
         texto::portaIndisponivel(2)},
        {"porta 0 (nenhuma) conta como ausente",
         [](QSettings& s) {
             s.setValue("Porta_Paralela", 0);
             s.setValue("ArquivoSaida", "/tmp/a.txt");
         },
         {},
         texto::portaIndisponivel(0)},
        {"sem saida: layout nao se restaura",
         [](QSettings& s) {
             // A missing output file stops restoration after the port: the port is kept but the
             // stored layout path is dropped.
             s.setValue("Porta_Paralela", 1);
             s.setValue("ArqPersonal", "/tmp/b.lzb");
         },
         {1, {}, {}},
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QTemporaryDir pasta;
        QSettings s(pasta.filePath("Zumbel.conf"), QSettings::IniFormat);
        caso.gravar(s);
        // A fresh reason per case, so an empty expected reason proves nothing was written into it.
        QString motivo;
        const ConfiguracaoZumbel c = restaurarConfiguracao(s, presentes, &motivo);
        EXPECT_EQ(c.porta, caso.esperado.porta);
        EXPECT_EQ(c.arquivoSaida, caso.esperado.arquivoSaida);
        EXPECT_EQ(c.arquivoLayout, caso.esperado.arquivoLayout);
        EXPECT_EQ(motivo, caso.motivo);
    }
}

TEST(ConfiguracaoZumbel, SalvarERestaurar) {
    QTemporaryDir pasta;
    {
        // The inner block destroys this QSettings, which writes it to disk, so the second object
        // reads back what was saved; the non-ASCII path checks that it survives the round trip.
        QSettings s(pasta.filePath("Zumbel.conf"), QSettings::IniFormat);
        salvarConfiguracao(s, {1, "/x/saída.txt", "/x/p.lzb"});
    }
    QSettings s(pasta.filePath("Zumbel.conf"), QSettings::IniFormat);
    EXPECT_EQ(s.value("Porta_Paralela").toInt(), 1);
    // Called without a reason pointer; port 1 is present, so both paths come back.
    const ConfiguracaoZumbel c = restaurarConfiguracao(s, {1});
    EXPECT_EQ(c.arquivoSaida, QStringLiteral("/x/saída.txt"));
    EXPECT_EQ(c.arquivoLayout, QStringLiteral("/x/p.lzb"));
}

TEST(ConfiguracaoZumbel, PortasPresentes) {
    QTemporaryDir pasta;
    // parportN maps to port N+1: parport0, parport2, parport4 and parport7 give 1, 3, 5 and 8,
    // while parport8 and lp1 add nothing.
    for (const char* nome : {"parport0", "parport2", "parport7", "parport8", "lp1"}) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(pasta.path()).mkdir("parport4"); // opens with an error other than "no such file"
    EXPECT_EQ(portasParalelasPresentes(pasta.path()), (QList<int>{1, 3, 5, 8}));
    // A directory that does not exist yields no ports rather than failing.
    EXPECT_TRUE(portasParalelasPresentes(pasta.filePath("nada")).isEmpty());
}

TEST(ConfiguracaoZumbel, NomesDasPortas) {
    struct Caso {
        const char* nome;
        int numero;
    };
    // A name without a digit, or with a non-digit suffix, gives 0.
    const Caso casos[] = {{"LPT1", 1}, {"LPT8", 8}, {"LPT", 0}, {"LPTx", 0}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(numeroDaPorta(QString::fromLatin1(caso.nome)), caso.numero);
    }
    EXPECT_EQ(nomePorta(2), QStringLiteral("LPT2"));
}
