/*
 * Tests recovery of punch lines from copies kept in the program's regant folder, using a temporary
 * company whose ARQUIVO lists document numbers 00101 and 00102. It covers which file names count
 * as copies and how they are labelled, and the rule that counts each line as valid, invalid or
 * ignored. It also covers what closed periods and ORIGINAIS do with recovered lines, repeated
 * recovery, missing files and deleting copies. PONTOS and ORIGINAIS are read back in insertion
 * order to check what each recovery wrote.
 */
#include "backup/recuperacao.h"
#include "core/fechamento.h"
#include "core/pastaprograma.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Lets GoogleTest print QString values in failure messages.
inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << texto.toStdString();
}

using namespace cronvel;
using namespace cronvel::backup;

namespace {

// Creates the parent folder first and truncates any earlier content. A failed open ends only this
// helper with a fatal failure, not the calling test body.
void escrever(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

class RecuperacaoTest : public ::testing::Test {
protected:
    teste::EmpresaTemporaria empresa;

    // Each test starts with these two registered numbers; recovery ignores any line carrying
    // another number.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        for (const auto& [nome, numero] : {std::pair{"ANA", "00101"}, std::pair{"BRUNO", "00102"}})
            ASSERT_TRUE(empresa.banco()
                            ->inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), nome},
                                                                  {QStringLiteral("DES_DOCTO"), numero}})
                            .ok());
    }
    QString regant() { return pasta::regant(empresa.programa().pasta()); }
    // Lists PONTOS by rowid as "number yyyy-MM-dd time", so repeats and insertion order both show.
    QStringList pontos() {
        QStringList p;
        const auto linhas = empresa.banco()->consulta(
            QStringLiteral("PONTOS"), QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS "
                                                     "ORDER BY rowid"));
        for (const auto& r : linhas.valor())
            p << r.texto("MATRICULA") + ' ' + r.data("DIA").toString("yyyy-MM-dd") + ' ' +
                     r.texto("HORABATIDA");
        return p;
    }
};

} // namespace

// Copy names are yyMMddHHmm with an optional -N suffix and the .res extension. 2402301200 names no
// real date, and copia.res and the .txt file are not copies, so three copies are listed, in date
// order.
TEST_F(RecuperacaoTest, ListaAsCopiasCujoNomeDaDataEHora) {
    escrever(regant() + "/2403051430.res", "");
    escrever(regant() + "/2403051430-1.res", "");
    escrever(regant() + "/2312312359.res", "");
    escrever(regant() + "/2402301200.res", ""); // 30 February: no date
    escrever(regant() + "/copia.res", "");
    escrever(regant() + "/2403051431.txt", "");
    const auto copias = listarCopias(regant());
    ASSERT_TRUE(copias) << copias.erro().toStdString();
    ASSERT_EQ(copias->size(), 3);
    EXPECT_EQ(copias->at(0).texto, "Registros coletados em 31/12/2023 às 23:59");
    EXPECT_EQ(copias->at(1).texto, "Registros coletados em 05/03/2024 às 14:30");
    EXPECT_EQ(copias->at(1).arquivo, regant() + "/2403051430.res");
    // The second copy of a minute is listed apart, with its own file.
    EXPECT_EQ(copias->at(2).texto, "Registros coletados em 05/03/2024 às 14:30 (2)");
    EXPECT_EQ(copias->at(2).arquivo, regant() + "/2403051430-1.res");
}

// The error text gives the folder path and a hint, separated by a blank line.
TEST_F(RecuperacaoTest, PastaInexistenteDaAMensagemDeCaminho) {
    const QString pasta = empresa.programa().pasta() + "/NAOHA";
    const auto copias = listarCopias(pasta);
    ASSERT_FALSE(copias);
    EXPECT_EQ(copias.erro(),
              "Caminho não encontrado: " + pasta + "\n\nVerifique se esse diretório realmente existe.");
}

TEST_F(RecuperacaoTest, CadaLinhaContadaPelaSuaRegra) {
    struct Caso {
        const char* regra;
        const char* linha;
        int validos, invalidos, ignorados;
        const char* ponto;
    };
    // Lines read as day/month/two-digit year, time and number. A good date with an unknown number
    // is ignored, while a registered number with an impossible date or hour is invalid. Lines too
    // short to carry a number are ignored.
    const Caso casos[] = {
        {"funcionário cadastrado entra", "05/03/24 07:58 00101", 1, 0, 0, "00101 2024-03-05 07:58"},
        {"número fora de ARQUIVO é ignorado, não inválido", "05/03/24 07:58 00999", 0, 0, 1, nullptr},
        {"data impossível é inválida", "31/02/24 07:58 00102", 0, 1, 0, nullptr},
        {"hora impossível é inválida", "05/03/24 27:58 00102", 0, 1, 0, nullptr},
        {"linha curta não tem número cadastrado", "05/03/24", 0, 0, 1, nullptr},
        {"linha vazia é ignorada", "", 0, 0, 1, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // PONTOS is emptied for each case so pontos() shows only that line's result.
        ASSERT_TRUE(empresa.banco()->executa("PONTOS", "DELETE FROM PONTOS").ok());
        const QString arquivo = regant() + "/2403051430.res";
        escrever(arquivo, QByteArray(c.linha) + "\r\n");
        const auto r = recuperarCopia(*empresa.banco(), arquivo);
        ASSERT_TRUE(r) << r.erro().toStdString();
        ASSERT_TRUE(r.valor().has_value());
        EXPECT_EQ(r.valor()->validos, c.validos);
        EXPECT_EQ(r.valor()->invalidos, c.invalidos);
        EXPECT_EQ(r.valor()->ignorados, c.ignorados);
        EXPECT_EQ(pontos(), c.ponto ? QStringList{c.ponto} : QStringList{});
    }
}

TEST_F(RecuperacaoTest, OriginaisPerdidosVoltamUmaVezEPeriodoFechadoFicaForaDosPontos) {
    ASSERT_TRUE(empresa.banco()
                    ->inserir("ORIGINAIS", {{"MATRICULA", "00101"}, {"DIA", QDate(2024, 3, 5)},
                                            {"HORABATIDA", "07:58"}, {"ORIGEM", "dalvex"}})
                    .ok());
    ASSERT_TRUE(fecharPeriodo(*empresa.banco(), QDate(2024, 3, 5), {"Supervisor", "ana", "estacao1"},
                              QDate(2024, 3, 10)));
    // With the period closed as above, both 5 March lines are refused as closed-period lines on
    // each run, while the 6 March line is valid each time.
    const QString arquivo = regant() + "/2403061430.res";
    escrever(arquivo, "05/03/24 07:58 00101\r\n05/03/24 12:00 00101\r\n06/03/24 08:00 00102\r\n");
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = recuperarCopia(*empresa.banco(), arquivo);
        ASSERT_TRUE(r) << r.erro().toStdString();
        EXPECT_EQ(r.valor()->validos, 1);
        EXPECT_EQ(r.valor()->emPeriodoFechado, 2);
        EXPECT_TRUE(r.valor()->linhas().contains("Registros recusados por período fechado: 2"));
    }
    // PONTOS gets the 6 March punch once per run.
    EXPECT_EQ(pontos(), (QStringList{"00102 2024-03-06 08:00", "00102 2024-03-06 08:00"}));
    const auto originais = empresa.banco()->consulta(
        "ORIGINAIS", "SELECT MATRICULA, HORABATIDA, ORIGEM FROM ORIGINAIS ORDER BY rowid");
    QStringList lidos;
    for (const auto& o : originais.valor())
        lidos << o.texto("MATRICULA") + ' ' + o.texto("HORABATIDA") + ' ' + o.texto("ORIGEM");
    // ORIGINAIS still takes refused lines. The 12:00 line is added with origin recuperacao, while
    // the 07:58 line already present is not added again, and the second run adds nothing.
    EXPECT_EQ(lidos, (QStringList{"00101 07:58 dalvex", "00101 12:00 recuperacao", "00102 08:00 recuperacao"}));
}

TEST_F(RecuperacaoTest, RecuperarDuasVezesDobraOsPontosEOResultadoTemSeteLinhas) {
    const QString arquivo = regant() + "/2403051430.res";
    escrever(arquivo, "05/03/24 07:58 00101\r\n05/03/24 12:01 00102\r\n05/03/24 12:02 00500\r\n");
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(recuperarCopia(*empresa.banco(), arquivo));
    // Recovery does not look for earlier copies in PONTOS, so each run appends the valid lines
    // again. 00500 is not registered and counts as ignored.
    EXPECT_EQ(pontos(), (QStringList{"00101 2024-03-05 07:58", "00102 2024-03-05 12:01",
                                     "00101 2024-03-05 07:58", "00102 2024-03-05 12:01"}));
    const auto r = recuperarCopia(*empresa.banco(), arquivo);
    // The result lines are a header with the quoted path, three counts, then a blank line, a row
    // of 67 asterisks and another blank line.
    EXPECT_EQ(r.valor()->linhas(),
              (QStringList{"Arquivo \"" + arquivo + "\"", "Registros válidos: 2", "Registros inválidos: 0",
                           "Registros ignorados: 1", "", QString(67, '*'), ""}));
}

TEST_F(RecuperacaoTest, ArquivoAusenteNaoFazNadaEApagarContaOsApagados) {
    // A missing copy is a success with no result, not an error.
    EXPECT_FALSE(recuperarCopia(*empresa.banco(), regant() + "/2401010000.res").valor().has_value());
    escrever(regant() + "/2403051430.res", "x");
    escrever(regant() + "/2403051431.res", "x");
    // Only files actually removed are counted, and the second path was never written.
    EXPECT_EQ(apagarCopias({regant() + "/2403051430.res", regant() + "/2401010000.res"}), 1);
    EXPECT_FALSE(QFile::exists(regant() + "/2403051430.res"));
    EXPECT_TRUE(QFile::exists(regant() + "/2403051431.res"));
    EXPECT_EQ(linhaApagados(1), "Arquivos apagados: 1");
}
