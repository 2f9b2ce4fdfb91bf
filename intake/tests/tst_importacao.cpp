/*
 * Tests the punch-clock import end to end on a test company: each test writes a collector file
 * into the program folder, imports it with a fixed clock, and then checks the rows in PONTOS and
 * ORIGINAIS, the copy written to the REGANT folder and the renamed source file left behind. The
 * fixed clock makes the copy name and the renamed file name predictable. The failure cases check
 * that a bad line, a missing folder, a full disk or an unreadable setting leaves the database, the
 * source bytes and REGANT unchanged. A second fixture covers ImportaTMD through LOG_USER, PONTOS
 * and ORIGINAIS.
 */
#include "empresateste.h"
#include "intake/importacao.h"

#include "core/fechamento.h"
#include "core/pastaprograma.h"

#include <QDir>
#include <QFile>

using namespace cronvel;
using namespace cronvel::intake;

namespace {

/// The collectors' default line: date, time, the 14 badge digits, clock number and direction.
QString linhaPadrao(const QString& data, const QString& hora, const QString& cracha) {
    // For example, ("05/03/2024", "07:58", "00000000000123") gives "05/03/2024 07:58
    // 00000000000123 01 0".
    return data + QLatin1Char(' ') + hora + QLatin1Char(' ') + cracha + QStringLiteral(" 01 0");
}

// The file is read as Latin-1 and split only on CRLF, and the empty element after a final CRLF is
// dropped. A missing file yields the single entry "<ausente>", which differs from every expected
// content used in these tests.
QStringList lerTexto(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<ausente>")};
    QStringList r = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

// From this moment the copy is named 2403051430.res and the source is renamed ZB_050324143015.TXT,
// as the tests below expect.
const QDateTime cincoDeMarco(QDate(2024, 3, 5), QTime(14, 30, 15));

/// The original marks as "MATRICULA DIA HORA ORIGEM ARQUIVO RELOGIO".
QStringList originais(const storage::Banco& banco) {
    QStringList r;
    // Rows are ordered by rowid so the list follows insertion order. The trim removes the trailing
    // space left when RELOGIO is empty, as it is for file imports.
    const auto lidas = banco.consulta("ORIGINAIS", "SELECT * FROM ORIGINAIS ORDER BY rowid");
    for (const auto& o : lidas.valor())
        r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(o.texto("MATRICULA"), o.data("DIA").toString(Qt::ISODate), o.texto("HORABATIDA"),
                      o.texto("ORIGEM"), o.texto("ARQUIVO"), o.texto("RELOGIO"))
                 .trimmed();
    return r;
}

// This is the author passed to fecharPeriodo when a test closes a period.
const Autor supervisor{QStringLiteral("Supervisor"), QStringLiteral("ana"), QStringLiteral("estacao1")};

class Importacao : public teste::EmpresaTeste {
protected:
    // Only matrículas 00123 and 12345 exist, so any other badge, such as one ending in 99999, is
    // unknown.
    void SetUp() override {
        EmpresaTeste::SetUp();
        funcionario(QStringLiteral("ANA"), QStringLiteral("00123"));
        funcionario(QStringLiteral("BRUNO"), QStringLiteral("12345"));
    }

    // Each call builds a fresh importer on the fixture's session and scripted dialog, and replaces
    // its clock so that time-derived names stay fixed.
    Resultado<ContagemImportacao> importar(const QString& caminho, OrigemColeta origem,
                                           const QDateTime& momento = cincoDeMarco) {
        ImportadorPontos importador(*sessao, dialogo);
        importador.definirRelogio([momento] { return momento; });
        return importador.ImportaRegistros(caminho, origem);
    }

    QString regant(const QString& nome) { return QDir(pasta::regant(programa.pasta())).filePath(nome); }
    // Both cases are listed, so the result shows whether the source was renamed or left in place.
    QStringList restantes() { return QDir(programa.pasta()).entryList({QStringLiteral("*.TXT"), QStringLiteral("*.txt")}); }
};

// The start position is 1-based and the cut is clipped at the end of the text: ("abcdef", 2, 3)
// takes characters 2 to 4, giving "bcd". Start 5 with length 9 stops at "ef". A start past the
// end, or a length of 0, gives an empty text, and start 0 behaves like start 1.
TEST(CorteDeCampos, PosicoesUmABaseCortadasNoFimDaLinha) {
    EXPECT_EQ(cortar(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(cortar(QStringLiteral("abcdef"), 5, 9), QStringLiteral("ef"));
    EXPECT_EQ(cortar(QStringLiteral("abc"), 4, 2), QString());
    EXPECT_EQ(cortar(QStringLiteral("abc"), 0, 2), QStringLiteral("ab"));
    EXPECT_EQ(cortar(QStringLiteral("abc"), 1, 0), QString());
}

// Both four-digit and two-digit years are accepted, with 24 read as 2024. A day that does not
// exist, empty parts and non-digits are refused.
TEST(DataColetada, AceitaSoDiasDoCalendario) {
    EXPECT_EQ(lerDataColetada(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
    EXPECT_EQ(lerDataColetada(QStringLiteral("05/03/24")), QDate(2024, 3, 5));
    EXPECT_FALSE(lerDataColetada(QStringLiteral("30/02/2024")));
    EXPECT_FALSE(lerDataColetada(QStringLiteral("//")));
    EXPECT_FALSE(lerDataColetada(QStringLiteral("0a/03/2024")));
}

// The badge 00000000000123 becomes matrícula 00123. The copy line "05/03/24 07:58 00123" is 8 + 1
// + 5 + 1 + 5 = 20 characters. The source is gone, and only its renamed file remains.
TEST_F(Importacao, LinhaDalvexPadraoGravaPontoECopiaRegant) {
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"),
                                     {linhaPadrao("05/03/2024", "07:58", "00000000000123")});
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(r->ignorados, 0);
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 07:58"});
    EXPECT_EQ(r->copiaRegant, regant("2403051430.res"));
    EXPECT_EQ(lerTexto(r->copiaRegant), QStringList{"05/03/24 07:58 00123"});
    EXPECT_EQ(lerTexto(r->copiaRegant).first().size(), 20);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(restantes(), QStringList{"ZB_050324143015.TXT"});
}

TEST_F(Importacao, NomeDoArquivoSemDiferencaDeCaixa) {
    escrever(QStringLiteral("RegistrosDX.txt"), {linhaPadrao("05/03/2024", "07:58", "00000000000123")});
    // arquivoDalvex finds "RegistrosDX.txt" even though the case differs from the usual name.
    const auto r = importar(arquivoDalvex(programa.pasta()), OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(restantes(), QStringList{"ZB_050324143015.TXT"});
}

// With TIPOIMPORTA = 1, the badge 00002345000001 has digit 14 = "1" and digits 5 to 8 = "2345",
// which join to give matrícula 12345.
TEST_F(Importacao, TipoImportaPadraoMontaMatriculaDoDigito14EDos5a8) {
    config().ini().escreverInteiro(QStringLiteral("CONFIG"), QStringLiteral("TIPOIMPORTA"), 1);
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"),
                                     {linhaPadrao("05/03/2024", "17:02", "00002345000001")});
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(linhas(), QStringList{"12345 2024-03-05 17:02"});
    EXPECT_EQ(lerTexto(r->copiaRegant), QStringList{"05/03/24 17:02 12345"});
}

TEST_F(Importacao, LinhasRecusadasContamComoIgnoradas) {
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"),
                                     {linhaPadrao("05/03/2024", "07:58", "00000000099999"), // unknown employee
                                      linhaPadrao("31/02/2024", "07:58", "00000000000123"), // no such day
                                      QString(),                                           // blank line
                                      linhaPadrao("06/03/2024", "xx:yy", "00000000000123")});
    // The unknown badge is ignored for PONTOS but still goes to the copy. The 31/02 line is in
    // neither, and the blank line only adds to ignorados. Of the four lines, 1 is imported and 3
    // are ignored.
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(r->ignorados, 3);
    // A time that is not a time is stored as read; an empty one is refused.
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-06 xx:yy"});
    EXPECT_EQ(lerTexto(r->copiaRegant),
              (QStringList{"05/03/24 07:58 99999", "06/03/24 xx:yy 00123"}));
}

// regra labels the trace, hoje is the import day handed to the clock, linha is one short line with
// no year, and esperado is the full date it must become.
struct CasoZumbelCurto {
    const char* regra;
    QDate hoje;
    const char* linha;
    QDate esperado;
};

class ZumbelCurto : public Importacao, public ::testing::WithParamInterface<CasoZumbelCurto> {};

TEST_P(ZumbelCurto, AnoDaLinhaVemDoMesCorrente) {
    const CasoZumbelCurto& caso = GetParam();
    SCOPED_TRACE(caso.regra);
    // tipozb = 1 selects the short "dd/MM hh:mm badge" line, so the year must come from the import
    // day.
    config().ini().escreverInteiro(QStringLiteral("CONFIG"), QStringLiteral("tipozb"), 1);
    const QString arquivo = escrever(QStringLiteral("REGISTROSZB.TXT"), {QString::fromLatin1(caso.linha)});
    const auto r = importar(arquivo, OrigemColeta::Zumbel, QDateTime(caso.hoje, QTime(9, 0)));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(linhas(), QStringList{"00123 " + caso.esperado.toString(Qt::ISODate) + " 18:01"});
}

// A December line read on 2024-01-10 falls in 2023, a January line read that day stays in 2024,
// and a May line read on 2024-06-01 stays in 2024.
INSTANTIATE_TEST_SUITE_P(
    Casos, ZumbelCurto,
    ::testing::Values(
        CasoZumbelCurto{"dezembro lido em janeiro e do ano anterior", QDate(2024, 1, 10), "28/12 18:01 00000000000123",
                        QDate(2023, 12, 28)},
        CasoZumbelCurto{"janeiro lido em janeiro e do ano corrente", QDate(2024, 1, 10), "02/01 18:01 00000000000123",
                        QDate(2024, 1, 2)},
        CasoZumbelCurto{"mes anterior ao corrente e do ano corrente", QDate(2024, 6, 1), "31/05 18:01 00000000000123",
                        QDate(2024, 5, 31)}));

TEST_F(Importacao, ZumbelLongoComDataInvalidaNaoDeixaLinhaNaCopia) {
    // These are long lines: the default line plus " 01". Day 32 only drops that one line, unlike
    // the non-numeric year in FalhaNoMeio, which stops the whole import.
    const QString arquivo = escrever(QStringLiteral("REGISTROSZB.TXT"),
                                     {linhaPadrao("05/03/2024", "07:58", "00000000000123") + " 01",
                                      linhaPadrao("32/03/2024", "07:58", "00000000000123") + " 01"});
    const auto r = importar(arquivo, OrigemColeta::Zumbel);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(r->ignorados, 1);
    EXPECT_EQ(lerTexto(r->copiaRegant), QStringList{"05/03/24 07:58 00123"});
}

TEST_F(Importacao, ArquivoVazioCriaCopiaVaziaEERenomeado) {
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"), {});
    // An empty file reads no position, so even an unreadable one does not stop it.
    config().ini().escreverTexto(QStringLiteral("CONFIGDX"), QStringLiteral("POSMAT"), QStringLiteral("x"));
    // Even with no lines the copy file is created, empty, and the source is still renamed.
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados + r->ignorados, 0);
    ASSERT_TRUE(QFile::exists(r->copiaRegant));
    EXPECT_EQ(QFileInfo(r->copiaRegant).size(), 0);
    EXPECT_EQ(restantes(), QStringList{"ZB_050324143015.TXT"});
}

// conteudo holds raw bytes, so line endings reach the importer exactly as written. ignorados
// counts only the blank lines each case contains.
struct CasoFimDeLinha {
    const char* regra;
    QByteArray conteudo;
    int ignorados;
};

class FimDeLinha : public Importacao, public ::testing::WithParamInterface<CasoFimDeLinha> {};

TEST_P(FimDeLinha, CadaLinhaUmaVez) {
    SCOPED_TRACE(GetParam().regra);
    // The file is written with QFile rather than escrever so that its line endings stay as given.
    const QString arquivo = QDir(programa.pasta()).filePath(QStringLiteral("REGISTROSDX.TXT"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().conteudo);
    }
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 2);
    EXPECT_EQ(r->ignorados, GetParam().ignorados);
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 07:58", "12345 2024-03-05 12:00"}));
    // Whatever endings the source used, the copy splits into exactly two lines on CRLF.
    EXPECT_EQ(lerTexto(r->copiaRegant), (QStringList{"05/03/24 07:58 00123", "05/03/24 12:00 12345"}));
}

// The cases are: LF only; no break after the last line; an empty CRLF line counting once; CR only;
// a CR followed by CRLF making one empty line; and a non-ASCII byte after the badge fields, which
// is ignored.
INSTANTIATE_TEST_SUITE_P(
    Casos, FimDeLinha,
    ::testing::Values(
        CasoFimDeLinha{"so LF",
                       "05/03/2024 07:58 00000000000123 01 0\n"
                       "05/03/2024 12:00 00000000012345 01 0\n",
                       0},
        CasoFimDeLinha{"ultima linha sem quebra",
                       "05/03/2024 07:58 00000000000123 01 0\r\n05/03/2024 12:00 00000000012345 01 0", 0},
        CasoFimDeLinha{"linha so com CR conta como vazia",
                       "05/03/2024 07:58 00000000000123 01 0\r\n\r\n05/03/2024 12:00 00000000012345 01 0\r\n",
                       1},
        CasoFimDeLinha{"so CR, como nos arquivos de maquinas antigas",
                       "05/03/2024 07:58 00000000000123 01 0\r"
                       "05/03/2024 12:00 00000000012345 01 0\r",
                       0},
        CasoFimDeLinha{"CR, LF e CR LF misturados, com uma linha vazia entre CR e LF",
                       "05/03/2024 07:58 00000000000123 01 0\r\r\n"
                       "05/03/2024 12:00 00000000012345 01 0\n",
                       1},
        CasoFimDeLinha{"Latin-1 depois da matricula nao atrapalha",
                       "05/03/2024 07:58 00000000000123 01 0 \xC7\r\n"
                       "05/03/2024 12:00 00000000012345 01 0\r\n",
                       0}));

// A missing file is not an error: the result is ok with arquivoEncontrado false, no copy is
// written and no message is shown.
TEST_F(Importacao, ArquivoAusenteNaoMudaNada) {
    const auto r = importar(QDir(programa.pasta()).filePath("REGISTROSDX.TXT"), OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r->arquivoEncontrado);
    EXPECT_TRUE(QDir(pasta::regant(programa.pasta())).isEmpty());
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
}

// The same punches are imported twice in the same second. Nothing is deduplicated, so PONTOS holds
// four rows. The second copy becomes 2403051430-1.res and the second rename ZB_050324143015_1.TXT.
TEST_F(Importacao, MesmoArquivoDuasVezesDobraOsPontosEMantemAsDuasCopias) {
    const QStringList conteudo{linhaPadrao("05/03/2024", "07:58", "00000000000123"),
                               linhaPadrao("05/03/2024", "12:00", "00000000012345")};
    ASSERT_TRUE(importar(escrever(QStringLiteral("REGISTROSDX.TXT"), conteudo), OrigemColeta::Dalvex).ok());
    // Again in the same minute and second: neither the copy nor the renamed file of the first run is lost.
    const auto r = importar(escrever(QStringLiteral("REGISTROSDX.TXT"), conteudo), OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-05 07:58", "12345 2024-03-05 12:00", "00123 2024-03-05 07:58",
                                     "12345 2024-03-05 12:00"}));
    // The second copy of the minute takes a suffix instead of replacing or growing the first.
    EXPECT_EQ(r->copiaRegant, regant("2403051430-1.res"));
    EXPECT_EQ(lerTexto(regant("2403051430.res")).size(), 2);
    EXPECT_EQ(lerTexto(r->copiaRegant).size(), 2);
    EXPECT_EQ(restantes(), (QStringList{"ZB_050324143015.TXT", "ZB_050324143015_1.TXT"}));
}

// preparar breaks something after the source has been written. It receives the configuration and
// the program folder.
struct CasoFalha {
    const char* regra;
    std::function<void(Configuracao&, const QString& pastaPrograma)> preparar;
};

class FalhaNoMeio : public Importacao, public ::testing::WithParamInterface<CasoFalha> {};

// The punch of 2024-03-01 already exists and must be the only row afterwards. The failure must
// show exactly one error, leave the source bytes equal to antes, leave it unrenamed and write no
// copy.
TEST_P(FalhaNoMeio, NadaMuda) {
    SCOPED_TRACE(GetParam().regra);
    ponto(QStringLiteral("00123"), QDate(2024, 3, 1), QStringLiteral("08:00"));
    const QStringList conteudo{linhaPadrao("05/03/2024", "07:58", "00000000000123"),
                               linhaPadrao("05/03/2024", "12:00", "00000000012345")};
    const QString arquivo = escrever(QStringLiteral("REGISTROSZB.TXT"), conteudo);
    GetParam().preparar(config(), programa.pasta());
    const QStringList antes = lerTexto(arquivo);
    const auto r = importar(arquivo, OrigemColeta::Zumbel);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(dialogo.erros().size(), 1);
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-01 08:00"});
    EXPECT_EQ(lerTexto(arquivo), antes);
    EXPECT_EQ(restantes(), QStringList{"REGISTROSZB.TXT"});
    EXPECT_FALSE(QFile::exists(regant("2403051430.res")));
}

// The first case appends a third line with year "20x4" after two good lines, so their punches must
// not stay either. The second case deletes the REGANT folder, so the copy cannot be written.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaNoMeio,
    ::testing::Values(
        CasoFalha{"ano nao numerico numa linha longa",
                  [](Configuracao&, const QString& pastaPrograma) {
                      QFile f(QDir(pastaPrograma).filePath("REGISTROSZB.TXT"));
                      f.open(QIODevice::Append);
                      f.write("05/03/20x4 13:00 00000000000123 01\r\n");
                  }},
        CasoFalha{"pasta REGANT ausente",
                  [](Configuracao&, const QString& pastaPrograma) {
                      QDir(pasta::regant(pastaPrograma)).removeRecursively();
                  }}));

TEST_F(Importacao, DiscoCheioDizACausaENaoMudaNada) {
    if (banco().motor() != storage::TipoMotor::SQLite)
        GTEST_SKIP() << "the server's disk is not this test's to fill";
    ponto(QStringLiteral("00123"), QDate(2024, 3, 1), QStringLiteral("08:00"));
    QStringList conteudo;
    for (int i = 0; i < 3000; ++i)
        conteudo << linhaPadrao("05/03/2024", "07:58", "00000000000123");
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"), conteudo);
    // The database may not grow past its present size: the engine reports a full disk.
    const auto paginas = banco().consulta(QStringLiteral("PONTOS"), QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(paginas.ok() && !paginas.valor().isEmpty());
    // If page_count is 10, the limit becomes 11, leaving room for one more page, far less than
    // 3000 punches need.
    const int limite = paginas.valor().first().valor(QStringLiteral("page_count")).toInt() + 1;
    ASSERT_TRUE(banco().executa(QStringLiteral("PONTOS"), QStringLiteral("PRAGMA max_page_count = %1").arg(limite)).ok());

    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_FALSE(r.ok());
    // The error must name the cause, and PONTOS, the source name and REGANT must all stay as
    // before.
    EXPECT_TRUE(r.erro().contains(QStringLiteral("Não há espaço livre no disco"))) << r.erro().toStdString();
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-01 08:00"});
    EXPECT_EQ(restantes(), QStringList{"REGISTROSDX.TXT"});
    EXPECT_TRUE(QDir(pasta::regant(programa.pasta())).isEmpty());
}

TEST_F(Importacao, BytesDeArquivoBinarioAparecemEscapadosECortados) {
    const QString arquivo = QDir(programa.pasta()).filePath(QStringLiteral("REGISTROSZB.TXT"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is "05/03/" followed by 4 NUL bytes and 200 bytes of 0x01.
        f.write(QByteArray("05/03/") + QByteArray(4, '\0') + QByteArray(200, '\x01'));
    }
    const auto r = importar(arquivo, OrigemColeta::Zumbel);
    ASSERT_FALSE(r.ok());
    // NUL bytes must show as the text \x00, no raw NUL may remain, and the message must stay under
    // 120 characters, so the 200 trailing bytes are cut.
    EXPECT_TRUE(r.erro().contains(QStringLiteral("\\x00\\x00\\x00\\x00"))) << r.erro().toStdString();
    EXPECT_FALSE(r.erro().contains(QChar(0)));
    EXPECT_LT(r.erro().size(), 120);
}

TEST_F(Importacao, PosicaoDalvexNaoNumericaNaoMudaNada) {
    const QStringList conteudo{linhaPadrao("05/03/2024", "07:58", "00000000000123")};
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"), conteudo);
    // A non-numeric TAMMIN must stop the import before anything is written, and the error must
    // name the key.
    config().ini().escreverTexto(QStringLiteral("CONFIGDX"), QStringLiteral("TAMMIN"), QStringLiteral("dois"));
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.erro().contains(QStringLiteral("TAMMIN"))) << r.erro().toStdString();
    EXPECT_EQ(contar(QStringLiteral("PONTOS")), 0);
    EXPECT_EQ(lerTexto(arquivo), conteudo);
    EXPECT_TRUE(QDir(pasta::regant(programa.pasta())).isEmpty());
}

TEST_F(Importacao, MarcacoesViramOriginaisEAsDoPeriodoFechadoSoFicamNelas) {
    // With this call 2024-03-03 is closed and 2024-03-04 stays open.
    ASSERT_TRUE(fecharPeriodo(banco(), QDate(2024, 3, 3), supervisor, QDate(2024, 3, 5)));
    const QString arquivo = escrever(QStringLiteral("REGISTROSDX.TXT"),
                                     {linhaPadrao("03/03/2024", "07:58", "00000000000123"),
                                      linhaPadrao("04/03/2024", "08:01", "00000000000123"),
                                      linhaPadrao("04/03/2024", "08:02", "00000000099999")});
    const auto r = importar(arquivo, OrigemColeta::Dalvex);
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 1);
    // The two ignored lines are the punch on the closed day and the unknown badge 99999.
    EXPECT_EQ(r->ignorados, 2);
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-04 08:01"});
    // The punch of the closed day is refused from PONTOS but kept; the unknown badge is no one's mark.
    EXPECT_EQ(originais(banco()), (QStringList{"00123 2024-03-03 07:58 dalvex REGISTROSDX.TXT",
                                               "00123 2024-03-04 08:01 dalvex REGISTROSDX.TXT"}));
    // The closed day produces one warning, holding the count 1 and the date.
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList{mensagemMarcacoesEmPeriodoFechado(1, QDate(2024, 3, 3))});
}

// importar writes the lines as PONTOS.TMD and runs ImportaTMD. log formats each LOG_USER row as
// "[clock] date time memory type flag".
class ImportacaoTmd : public teste::EmpresaTeste {
protected:
    Resultado<ContagemTmd> importar(const QStringList& conteudo) {
        return ImportadorPontos(*sessao, dialogo).ImportaTMD(escrever(QStringLiteral("PONTOS.TMD"), conteudo));
    }
    QStringList log() {
        QStringList r;
        const auto lidas = banco().consulta("LOG_USER", "SELECT * FROM LOG_USER ORDER BY rowid");
        for (const auto& l : lidas.valor())
            r << QStringLiteral("[%1] %2 %3 %4 %5 %6")
                     .arg(l.texto("NR_RELOGIO"), l.data("DTA_LOG").toString(Qt::ISODate), l.texto("HOR_LOG"),
                          l.texto("MEMORIA"))
                     .arg(l.inteiro("NUM_TIPO_LOG"))
                     .arg(l.flag("COD_USER"));
        return r;
    }
};

// Punch line: kind, year 2-5, month 6-7, day 8-9, hour 10-11, minute 12-13, seconds, blank,
// record type 17-18, blank, badge 20-31.
const QString punchAntes = QStringLiteral("020240305075830 01 000000654321");
// "H" followed by 25 spaces puts the clock number 0007 at positions 27 to 30. A header sets the
// clock for the punches after it.
const QString cabecalho = QStringLiteral("H") + QString(25, QLatin1Char(' ')) + QStringLiteral("0007");
const QString punchDepois = QStringLiteral("020240305120100 02 000000999999");

// The punch before any header is logged with an empty clock, and the one after the header with
// 0007. The blank, T and C lines are skipped. Memory 654321 is ANA's third argument, so she gets
// the PONTOS row, while 999999 is logged but counted invalid.
TEST_F(ImportacaoTmd, RelogioDoUltimoCabecalhoEPontoPelaMemoria) {
    funcionario(QStringLiteral("ANA"), QStringLiteral("00123"), QStringLiteral("654321"));
    const auto r = importar({punchAntes, QString(), cabecalho, QStringLiteral("T ignorada"), QStringLiteral("C ignorada"),
                             punchDepois});
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->validos, 1);
    EXPECT_EQ(r->invalidos, 1);
    EXPECT_EQ(log(), (QStringList{"[] 2024-03-05 07:58 654321 1 0", "[0007] 2024-03-05 12:01 999999 2 0"}));
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 07:58"});
    EXPECT_EQ(notaImportacaoTmd(r.valor()),
              (QStringList{"Pontos Válidos:    1", "Pontos Invalidos: 1"}));
}

TEST_F(ImportacaoTmd, OriginaisComORelogioEPeriodoFechadoRecusado) {
    // The header comes first, so both ORIGINAIS rows carry 0007. The 2024-03-04 17:00 punch falls
    // in the closed period, so it is counted invalid and kept only in ORIGINAIS.
    funcionario(QStringLiteral("ANA"), QStringLiteral("00123"), QStringLiteral("654321"));
    ASSERT_TRUE(fecharPeriodo(banco(), QDate(2024, 3, 4), supervisor, QDate(2024, 3, 10)));
    const auto r = importar({cabecalho, punchAntes, QStringLiteral("020240304170030 01 000000654321")});
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->validos, 1);
    EXPECT_EQ(r->invalidos, 1);
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-05 07:58"});
    EXPECT_EQ(originais(banco()), (QStringList{"00123 2024-03-05 07:58 tmd PONTOS.TMD 0007",
                                               "00123 2024-03-04 17:00 tmd PONTOS.TMD 0007"}));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList{mensagemMarcacoesEmPeriodoFechado(1, QDate(2024, 3, 4))});
}

TEST_F(ImportacaoTmd, LinhaRuimNoMeioNaoMudaNada) {
    funcionario(QStringLiteral("ANA"), QStringLiteral("00123"), QStringLiteral("654321"));
    // The bad lines are month 13 and record type "xx". Each follows a good punch and a header.
    for (const QString& ruim : {QStringLiteral("020241305075830 01 000000654321"),
                                QStringLiteral("020240305075830 xx 000000654321")}) {
        SCOPED_TRACE(ruim.toStdString());
        // The dialog is cleared on every pass so that each one counts only its own error.
        dialogo.limpar();
        EXPECT_FALSE(importar({punchAntes, cabecalho, ruim}).ok());
        EXPECT_EQ(dialogo.erros().size(), 1);
        // All three tables stay empty, so even the good punch read first is not kept.
        EXPECT_EQ(contar(QStringLiteral("PONTOS")), 0);
        EXPECT_EQ(contar(QStringLiteral("LOG_USER")), 0);
        EXPECT_EQ(contar(QStringLiteral("ORIGINAIS")), 0);
    }
}

} // namespace
