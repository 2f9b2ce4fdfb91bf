/*
 * Tests for the program's INI file as read and written through Configuracao. Each test uses a
 * temporary CRONVEL.INI and a fixed "today" of 12 December 2026. They cover the defaults when
 * there is no file, case-insensitive sections and keys, flags written as 1 and 0, and the
 * remembered period stored as dd/MM/yyyy.
 */
#include "core/configuracao.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;

namespace {

// The temporary directory goes away with the fixture. escrever overwrites the whole file, and lido
// yields an empty string when the file cannot be opened.
class Ini : public ::testing::Test {
protected:
    QString caminho() const { return dir.path() + "/CRONVEL.INI"; }
    void escrever(const QByteArray& texto) {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QString lido() const {
        QFile f(caminho());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    const QDate hoje{2026, 12, 12};
};

} // namespace

TEST_F(Ini, PrimeiraExecucaoSemArquivoUsaOsPadroes) {
    Configuracao c(caminho(), "/opt/cronvel", hoje);
    // The default remembered period ends today and starts one month earlier: 12 December 2026
    // gives 12 November 2026.
    EXPECT_EQ(c.periodoLembrado().inicio, QDate(2026, 11, 12));
    EXPECT_EQ(c.periodoLembrado().fim, hoje);
    // Folder defaults are built under the program folder passed to the constructor, here
    // /opt/cronvel.
    EXPECT_EQ(c.imagens(), "/opt/cronvel/FOTOS");
    EXPECT_TRUE(c.instalador());
    EXPECT_TRUE(c.limitaCasas());
    EXPECT_EQ(c.tipoImporta(), 0);
    EXPECT_EQ(c.tipoZb(), 2);
    EXPECT_EQ(c.numRdx(), "1");
    EXPECT_EQ(c.tipoComDx(), 2);
    EXPECT_EQ(c.unidade(), "C");
    EXPECT_TRUE(c.usarProgKovra());
    EXPECT_FALSE(c.driverInstalado());
    EXPECT_TRUE(c.backupAtivo());
    EXPECT_EQ(c.backupCaminho(), "/opt/cronvel/BACKUP");
    EXPECT_FALSE(c.info1());
    EXPECT_EQ(c.coordenada("POSNOME"), "1");
    EXPECT_TRUE(c.mensagemRelatorio().startsWith("Reconheço para os devidos fins"));
    const PosicoesDx p = c.posicoesDx();
    EXPECT_EQ(QStringList({p.posMat, p.tamMat, p.posDia, p.tamDia, p.posMes, p.tamMes, p.posAno, p.tamAno,
                           p.posHor, p.tamHor, p.posMin, p.tamMin}),
              QStringList({"27", "5", "1", "2", "4", "2", "7", "4", "12", "2", "15", "2"}));
    EXPECT_EQ(c.relogioCartao().mensagem, "*    CRONVEL   *");
    EXPECT_TRUE(c.relogioCartao().teclado);
    EXPECT_FALSE(QFile::exists(caminho())); // reading writes nothing
}

TEST_F(Ini, SecoesEChavesSemDistincaoDeCaixa) {
    escrever("[Config]\nTipoImporta = 3\n[config]\nTIPOZB=1\n\n[base]\nimagens=/dados/fotos\n");
    Configuracao c(caminho(), "/opt/cronvel", hoje);
    EXPECT_EQ(c.tipoImporta(), 3);
    // Two spellings of one section: the first wins, as the profile functions read it.
    EXPECT_EQ(c.tipoZb(), 2);
    EXPECT_EQ(c.imagens(), "/dados/fotos");
    // The third argument is the images folder, which imagens() reports immediately after the
    // write.
    c.gravarBase("D", "E", "/outra");
    EXPECT_EQ(c.imagens(), "/outra");
    EXPECT_TRUE(lido().contains("imagens=/outra")); // the key keeps the spelling of the file
    EXPECT_FALSE(lido().contains("\nIMAGENS="));
}

TEST_F(Ini, FlagsSaoGravadasComoUmEZero) {
    escrever("[CONFIG]\nLIMITACASAS=0\n[BACKUP]\nATIVO=7\n[MENSAGENS]\nINFO1=sim\n");
    Configuracao c(caminho(), "/p", hoje);
    EXPECT_FALSE(c.limitaCasas());
    // ATIVO=7 still counts as on, and INFO1=sim falls back to the default off.
    EXPECT_TRUE(c.backupAtivo());         // any integer other than 0
    EXPECT_FALSE(c.info1());              // not a number: the default
    c.definirInstalador(false);
    EXPECT_TRUE(lido().contains("INSTALADOR=0"));
    // A fresh Configuracao reads the file again, which shows the flag was written and not only
    // kept in memory.
    EXPECT_FALSE(Configuracao(caminho(), "/p", hoje).instalador());
    c.definirInstalador(true);
    EXPECT_TRUE(lido().contains("INSTALADOR=1"));
    EXPECT_TRUE(lido().contains("LIMITACASAS=0")); // other keys stay
}

TEST_F(Ini, PeriodoLembradoEGravadoEmDataBrasileira) {
    Configuracao c(caminho(), "/p", hoje);
    c.gravarPeriodoLembrado({QDate(2026, 1, 1), QDate(2026, 1, 31)});
    EXPECT_TRUE(lido().contains("[DATAS]\nDATAINICIO=01/01/2026\nDATAFIM=31/01/2026"));
    Configuracao outra(caminho(), "/p", hoje);
    EXPECT_EQ(outra.periodoLembrado().inicio, QDate(2026, 1, 1));
    EXPECT_EQ(outra.periodoLembrado().fim, QDate(2026, 1, 31));

    // The lowercase section and mixed-case key are still found. 31/02/2026 is not a real date, so
    // the start falls back to today minus one month.
    escrever("[datas]\nDataInicio=31/02/2026\n");
    Configuracao invalida(caminho(), "/p", hoje);
    EXPECT_EQ(invalida.periodoLembrado().inicio, QDate(2026, 11, 12)); // not a date: the default
}
