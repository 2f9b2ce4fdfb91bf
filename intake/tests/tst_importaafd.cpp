/*
 * Tests the AFD importer end to end. It builds AFD texts in memory with CRC-16 Modbus suffixes,
 * writes them into the program folder and runs ImportadorAfd on a test company session with a
 * fixed clock. It then checks the returned counts, the PONTOS lines, the REGANT copy, the kept
 * legal file, and the RELOGIOS, ORIGINAIS and PENDAFD tables. Before each test the fixture sets
 * the company CNPJ and registers ANA by CPF and BRUNO by PIS. Helper functions assemble the
 * header, punches, adjustments and trailer into one file.
 */
#include "empresateste.h"
#include "intake/importaafd.h"

#include "core/fechamento.h"
#include "core/pastaprograma.h"
#include "legal/digitos.h"

#include <QDir>
#include <QFile>

using namespace cronvel;
using namespace cronvel::intake;

namespace {

// kCnpj must equal the CNPJ set in SetUp, or the importer refuses the file as coming from another
// employer.
const QByteArray kCnpj = "11222333000181";
const QByteArray kCpfAna = "52998224725";
const QByteArray kPisBruno = "12056412545";
// This CPF has no registered person until one test registers CARLA with it, so until then its
// punch counts as an unknown person.
const QByteArray kCpfDesconhecido = "01234567890";
const QByteArray kRelogio = "00004004330001234";

// Appends the CRC of every byte of the record, written as hex text. A record built without it, or
// changed after it was added, is counted as damaged.
QByteArray comCrc(const QByteArray& r) {
    return r + crcEmHex(crc16Modbus(r.constData(), r.size()));
}

// The first ten characters put nine zeros in the NSR field and type 1 at index 9, the index afd
// reads to tell record types apart. Then come the employer CNPJ, a filler, the company name padded
// to 150 characters, the clock id, two period dates and the file's generation moment.
QByteArray cabecalho(const QByteArray& cnpj = kCnpj) {
    return comCrc("0000000001"
                  "1" +
                  cnpj + QByteArray(14, '0') + QByteArray("EMPRESA TESTE").leftJustified(150, ' ') +
                  kRelogio +
                  "2026-11-01"
                  "2026-11-30"
                  "2026-12-01T08:00:00-0300"
                  "003"
                  "1" +
                  QByteArray(14, '1') + QByteArray("MODELO").leftJustified(30, ' '));
}

// A punch of a REP-C, 671 layout: "2026-11-03" "07:58", person field of 12 characters.
QByteArray marcacao(int nsr, const QByteArray& data, const QByteArray& hora, const QByteArray& pessoa) {
    // Builds a nine-digit zero-padded NSR, type 3 at index 9, the date, "T", the time with seconds
    // 00 and a fixed offset, and then the person field. For example, nsr 4 starts the record with
    // "0000000043".
    return comCrc(QByteArray::number(nsr).rightJustified(9, '0') + "3" + data + "T" + hora + ":00-0300" +
                  pessoa);
}

// Every record whose index 9 is '3' counts as a punch, and every other type goes to tipo4. For
// primeiroArquivo this gives four punches, the damaged one included, and one adjustment. The
// trailer writes them as 000000004 and 000000001.
QByteArray afd(const QList<QByteArray>& registros, const QByteArray& cnpj = kCnpj) {
    int tipo3 = 0, tipo4 = 0;
    for (const QByteArray& r : registros)
        (r.at(9) == '3' ? tipo3 : tipo4) += 1;
    QByteArray texto = cabecalho(cnpj) + "\r\n";
    for (const QByteArray& r : registros)
        texto += r + "\r\n";
    texto += "999999999" + QByteArray(9, '0') + QByteArray::number(tipo3).rightJustified(9, '0') +
             QByteArray::number(tipo4).rightJustified(9, '0') + QByteArray(27, '0') + "9\r\n";
    // A line of 100 'S' characters follows the trailer, after the records the importer reads.
    texto += QByteArray(100, 'S') + "\r\n";
    return texto;
}

// A type 4 record with two date-times and Ana's CPF. The first test expects it to be counted in
// outrosTipos, not as a punch.
QByteArray ajuste(int nsr) {
    return comCrc(QByteArray::number(nsr).rightJustified(9, '0') + "4" + "2026-11-03T08:00:00-0300" +
                  "2026-11-03T08:05:00-0300" + kCpfAna);
}

// The fixed import moment. The first test expects the REGANT copy to be named from it as
// "2612010900.res" (yy MM dd hh mm) and ULTIMAIMPORTACAO to equal it.
const QDateTime primeiroDeDezembro(QDate(2026, 12, 1), QTime(9, 0));

class ImportacaoAfd : public teste::EmpresaTeste {
protected:
    void SetUp() override {
        EmpresaTeste::SetUp();
        // Given in the formatted form. The importer must compare it with the bare kCnpj digits
        // found in the header.
        definirCnpjDaEmpresa(QStringLiteral("11.222.333/0001-81"));
        pessoa(QStringLiteral("ANA"), QStringLiteral("00001"), QStringLiteral("529.982.247-25"));
        pessoa(QStringLiteral("BRUNO"), QStringLiteral("00002"), QString::fromLatin1(kPisBruno));
    }

    // Edits Cgc on the first EMPRESA row, then drops the session and opens a new one for the same
    // company code so the session works with the new CNPJ. The ASSERT macros return only from this
    // helper, not from the test.
    void definirCnpjDaEmpresa(const QString& cnpj) {
        auto programaBanco = sessao->bancoPrograma();
        const auto empresas = programaBanco->consulta(QStringLiteral("EMPRESA"),
                                                      QStringLiteral("SELECT rowid, * FROM EMPRESA"));
        ASSERT_TRUE(empresas.ok() && !empresas.valor().isEmpty());
        const QString codigo = empresas.valor().first().texto(QStringLiteral("Codigo"));
        ASSERT_TRUE(programaBanco
                        ->editar(QStringLiteral("EMPRESA"), empresas.valor().first().rowid(),
                                 {{QStringLiteral("Cgc"), cnpj}})
                        .ok());
        sessao.reset();
        auto aberta = abrirSessao(programa.caminhos(), codigo);
        ASSERT_TRUE(aberta.ok()) << aberta.erro().toStdString();
        sessao = std::move(aberta.valor());
    }

    // Inserts an active ARQUIVO row. Ana's CPF is stored formatted and Bruno's PIS unformatted, so
    // the tests cover matching both forms against the bare digits in the AFD.
    void pessoa(const QString& nome, const QString& matricula, const QString& piscpf) {
        ASSERT_TRUE(banco()
                        .inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), nome},
                                                             {QStringLiteral("DES_DOCTO"), matricula},
                                                             {QStringLiteral("PISCPF"), piscpf},
                                                             {QStringLiteral("ATIVO"), true}})
                        .ok());
    }

    // WriteOnly truncates, so writing "b.txt" again replaces its content. A failed open is only
    // flagged by EXPECT_TRUE and the path is still returned. The file closes when f goes out of
    // scope, before the import reads it.
    QString gravar(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = QDir(programa.pasta()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // Creates a new importer for each call, with its clock fixed to momento. Later imports in a
    // test pass later moments so their results can be told apart.
    Resultado<ContagemAfd> importar(const QString& caminho, const QDateTime& momento = primeiroDeDezembro) {
        ImportadorAfd importador(*sessao, dialogo);
        importador.definirRelogio([momento] { return momento; });
        return importador.importar(caminho);
    }

    storage::Registro relogio() {
        const auto r = banco().consulta(QStringLiteral("RELOGIOS"), QStringLiteral("SELECT * FROM RELOGIOS"));
        EXPECT_TRUE(r.ok() && r.valor().size() == 1);
        // Returns an empty Registro when there is not exactly one clock, so the checks that follow
        // fail instead of reading a missing row.
        return r && r.valor().size() == 1 ? r.valor().first() : storage::Registro();
    }

    // The first file of the clock: ANA by CPF, BRUNO by PIS, an unknown person, a damaged record and
    // a clock adjustment.
    QByteArray primeiroArquivo() {
        QByteArray danificado = marcacao(4, "2026-11-03", "12:00", "0" + kCpfAna);
        // Index 20 is the "T" after the date, so the type at index 9 stays 3 while the stored CRC
        // no longer matches. The conditional makes sure the byte really changes.
        danificado[20] = danificado[20] == '1' ? '2' : '1';
        // NSR 1 is Ana by CPF, NSR 2 is Bruno by PIS padded to 12 characters with a space, NSR 3
        // is the unknown person, NSR 4 is damaged and NSR 5 is the adjustment.
        return afd({marcacao(1, "2026-11-03", "07:58", "0" + kCpfAna),
                    marcacao(2, "2026-11-03", "08:01", kPisBruno + " "),
                    marcacao(3, "2026-11-03", "08:05", "0" + kCpfDesconhecido), danificado, ajuste(5)});
    }
};

QStringList lerLinhasCrLf(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<ausente>")};
    QStringList r = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // Drops the empty strings, such as the one left after the final CRLF. A missing file yields a
    // marker line so the comparison fails visibly.
    r.removeAll(QString());
    return r;
}

} // namespace

TEST_F(ImportacaoAfd, ImportaPorPisOuCpfComCopiaRegantEGuardaOArquivo) {
    const QByteArray conteudo = primeiroArquivo();
    const QString arquivo = gravar(QStringLiteral("AFD00004004330001234112223330001810REP_C.txt"), conteudo);
    const auto r = importar(arquivo);
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 2);
    EXPECT_EQ(r->jaImportados, 0);
    EXPECT_EQ(r->pessoaDesconhecida, 1);
    EXPECT_EQ(r->danificados, 1);
    EXPECT_EQ(r->outrosTipos, 1);
    // The unknown CPF is reported masked down to its last three digits, together with its punch
    // count.
    EXPECT_EQ(r->desconhecidas, QStringList{"CPF ********890 (1 marcação)"});
    EXPECT_EQ(linhas(), QStringList({"00001 2026-11-03 07:58", "00002 2026-11-03 08:01"}));

    // REGANT lines use dd/MM/yy hh:mm followed by the registration number, while PONTOS lines put
    // the registration number first with a four-digit year.
    EXPECT_EQ(lerLinhasCrLf(r->copiaRegant), QStringList({"03/11/26 07:58 00001", "03/11/26 08:01 00002"}));
    EXPECT_EQ(QFileInfo(r->copiaRegant).fileName(), QStringLiteral("2612010900.res"));
    // The legal file is kept as it was, and the operator's file stays where it was.
    EXPECT_EQ(r->guardado, QDir(pastaAfd(programa.pasta(), sessao->codigoEmpresa()))
                               .filePath(QStringLiteral("AFD00004004330001234112223330001810REP_C.txt")));
    QFile guardado(r->guardado);
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardado.readAll(), conteudo);
    EXPECT_TRUE(QFile::exists(arquivo));
    // No "*.parcial" file may remain in the AFD folder after a successful import.
    EXPECT_TRUE(QDir(pastaAfd(programa.pasta(), sessao->codigoEmpresa()))
                    .entryList({QStringLiteral("*.parcial")}, QDir::Files)
                    .isEmpty());

    EXPECT_TRUE(r->relogioNovo);
    const storage::Registro c = relogio();
    EXPECT_EQ(c.texto(QStringLiteral("CODIGO")), QStringLiteral("001"));
    EXPECT_EQ(c.texto(QStringLiteral("TIPO")), QStringLiteral("REP-C"));
    EXPECT_EQ(c.texto(QStringLiteral("IDENTIFICACAO")), QString::fromLatin1(kRelogio));
    EXPECT_EQ(c.texto(QStringLiteral("CNPJCPF")), QString::fromLatin1(kCnpj));
    EXPECT_EQ(c.texto(QStringLiteral("FUSO")), QStringLiteral("-0300"));
    // 3, not 5: the unknown person's punch advances the last NSR, but the damaged NSR 4 and the
    // adjustment at NSR 5 do not.
    EXPECT_EQ(c.inteiro(QStringLiteral("ULTIMONSR")), 3);
    EXPECT_EQ(c.dataHora(QStringLiteral("ULTIMAIMPORTACAO")), primeiroDeDezembro);
}

TEST_F(ImportacaoAfd, OriginaisGuardamRelogioENsrEPeriodoFechadoFicaForaDosPontos) {
    // Closes the period through the date of the first punch below. That punch is refused from
    // PONTOS but still kept in ORIGINAIS with the clock id and its NSR.
    ASSERT_TRUE(fecharPeriodo(banco(), QDate(2026, 11, 2), {"Supervisor", "ana", "estacao1"}, QDate(2026, 12, 1)));
    const auto r = importar(gravar(QStringLiteral("AFD00004004330001234.txt"),
                                   afd({marcacao(1, "2026-11-02", "17:58", "0" + kCpfAna),
                                        marcacao(2, "2026-11-03", "08:01", kPisBruno + " ")})));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(r->emPeriodoFechado, 1);
    EXPECT_TRUE(textoStatusAfd(r.valor()).contains("Recusados por período fechado: 1"));
    EXPECT_TRUE(r->avisos.contains(mensagemMarcacoesEmPeriodoFechado(1, QDate(2026, 11, 2))));
    EXPECT_EQ(linhas(), QStringList{"00002 2026-11-03 08:01"});
    const auto originais = banco().consulta("ORIGINAIS", "SELECT * FROM ORIGINAIS ORDER BY NSR").valor();
    ASSERT_EQ(originais.size(), 2);
    EXPECT_EQ(originais[0].texto("MATRICULA"), "00001");
    EXPECT_EQ(originais[0].texto("ORIGEM"), "afd");
    EXPECT_EQ(originais[0].texto("RELOGIO"), QString::fromLatin1(kRelogio));
    EXPECT_EQ(originais[0].inteiro("NSR"), 1);
    EXPECT_EQ(originais[1].inteiro("NSR"), 2);
    // The same file again adds nothing, neither to PONTOS nor to the originals.
    const auto de_novo = importar(gravar(QStringLiteral("AFD00004004330001234.txt"),
                                         afd({marcacao(1, "2026-11-02", "17:58", "0" + kCpfAna),
                                              marcacao(2, "2026-11-03", "08:01", kPisBruno + " ")})));
    ASSERT_TRUE(de_novo.ok()) << de_novo.erro().toStdString();
    // Reimporting the same NSRs adds no second row to ORIGINAIS, even for the punch refused by the
    // closed period.
    EXPECT_EQ(contar("ORIGINAIS"), 2);
    EXPECT_EQ(contar("PONTOS"), 1);
}

TEST_F(ImportacaoAfd, ReimportarNadaAcrescentaEPessoaCadastradaDepoisEntra) {
    const QString arquivo = gravar(QStringLiteral("pontos.txt"), primeiroArquivo());
    ASSERT_TRUE(importar(arquivo).ok());
    const QStringList antes = linhas();

    const auto outra = importar(arquivo, primeiroDeDezembro.addSecs(3600));
    ASSERT_TRUE(outra.ok()) << outra.erro().toStdString();
    EXPECT_EQ(outra->importados, 0);
    // The two punches already stored are counted as jaImportados. The unknown one is counted again
    // as pessoaDesconhecida and stays as the single PENDAFD row.
    EXPECT_EQ(outra->jaImportados, 2);
    EXPECT_EQ(outra->pessoaDesconhecida, 1);
    EXPECT_FALSE(outra->relogioNovo);
    EXPECT_EQ(linhas(), antes);
    EXPECT_EQ(contar(QStringLiteral("PENDAFD")), 1);

    // The operator registers the unknown person and imports the same file once more.
    pessoa(QStringLiteral("CARLA"), QStringLiteral("00003"), QString::fromLatin1(kCpfDesconhecido));
    const auto depois = importar(arquivo, primeiroDeDezembro.addSecs(7200));
    ASSERT_TRUE(depois.ok()) << depois.erro().toStdString();
    // The pending punch is imported once its person exists. PENDAFD empties and the new REGANT
    // copy holds only that one line.
    EXPECT_EQ(depois->importados, 1);
    EXPECT_EQ(depois->jaImportados, 2);
    EXPECT_EQ(depois->pessoaDesconhecida, 0);
    EXPECT_EQ(linhas(), antes + QStringList{"00003 2026-11-03 08:05"});
    EXPECT_EQ(contar(QStringLiteral("PENDAFD")), 0);
    EXPECT_EQ(lerLinhasCrLf(depois->copiaRegant), QStringList{"03/11/26 08:05 00003"});
}

TEST_F(ImportacaoAfd, ArquivoMaisNovoAcrescentaSoOsNsrNovos) {
    ASSERT_TRUE(importar(gravar(QStringLiteral("a.txt"), primeiroArquivo())).ok());
    // The first file ended at NSR 3. Here NSR 2 counts as already imported, NSR 3 is reported
    // again as unknown, and NSRs 6 and 7 are imported. Ana's field starts with "9" and Bruno's PIS
    // with "0", and both are still matched.
    const auto r = importar(
        gravar(QStringLiteral("b.txt"), afd({marcacao(2, "2026-11-03", "08:01", kPisBruno + " "),
                                             marcacao(3, "2026-11-03", "08:05", "0" + kCpfDesconhecido),
                                             marcacao(6, "2026-11-04", "07:59", "9" + kCpfAna),
                                             marcacao(7, "2026-11-04", "08:02", "0" + kPisBruno)})),
        primeiroDeDezembro.addDays(1));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 2);
    EXPECT_EQ(r->jaImportados, 1);
    EXPECT_EQ(r->pessoaDesconhecida, 1);
    // mid(2) skips the two lines left by the first file.
    EXPECT_EQ(linhas().mid(2), QStringList({"00001 2026-11-04 07:59", "00002 2026-11-04 08:02"}));
    EXPECT_EQ(relogio().inteiro(QStringLiteral("ULTIMONSR")), 7);
}

// Each case runs after a successful first import. A refusal must report one error through dialogo
// and leave PONTOS, the clock's last NSR and import moment, PENDAFD, the kept AFD files and the
// REGANT copies untouched.
TEST_F(ImportacaoAfd, ArquivosRecusadosNaoGravamNada) {
    struct Caso {
        const char* regra;
        QByteArray conteudo;
        QStringList trechos; ///< what the refusal must name
    };
    const Caso casos[] = {
        {"numeração recomeçada num relógio substituído",
         afd({marcacao(1, "2026-12-05", "07:58", "0" + kCpfAna),
              marcacao(2, "2026-12-05", "12:00", "0" + kCpfAna)}),
         {"recomeçou a numeração", "NSR 1", "cadastre o relógio substituto"}},
        {"empregador de outro CNPJ",
         afd({marcacao(6, "2026-11-05", "07:58", "0" + kCpfAna)}, "99888777000100"),
         {"99.888.777/0001-00", "11.222.333/0001-81"}},
        {"arquivo sem cabeçalho",
         "000000006"
         "3"
         "05112026"
         "0758"
         "0" +
             kPisBruno + "\r\n",
         {"cabeçalho"}},
    };
    ASSERT_TRUE(importar(gravar(QStringLiteral("a.txt"), primeiroArquivo())).ok());
    const QStringList antes = linhas();
    const storage::Registro relogioAntes = relogio();
    const QStringList guardados =
        QDir(pastaAfd(programa.pasta(), sessao->codigoEmpresa())).entryList(QDir::Files);
    const QStringList copias = QDir(pasta::regant(programa.pasta())).entryList(QDir::Files);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // Clears the dialog between cases so each case sees only its own error.
        dialogo.limpar();
        const auto r = importar(gravar(QStringLiteral("b.txt"), c.conteudo), primeiroDeDezembro.addDays(10));
        ASSERT_FALSE(r.ok());
        for (const QString& trecho : c.trechos)
            EXPECT_TRUE(r.erro().contains(trecho)) << r.erro().toStdString();
        EXPECT_EQ(dialogo.erros(), QStringList{r.erro()});
        EXPECT_EQ(linhas(), antes);
        EXPECT_EQ(relogio().inteiro(QStringLiteral("ULTIMONSR")),
                  relogioAntes.inteiro(QStringLiteral("ULTIMONSR")));
        EXPECT_EQ(relogio().dataHora(QStringLiteral("ULTIMAIMPORTACAO")),
                  relogioAntes.dataHora(QStringLiteral("ULTIMAIMPORTACAO")));
        EXPECT_EQ(contar(QStringLiteral("PENDAFD")), 1);
        EXPECT_EQ(QDir(pastaAfd(programa.pasta(), sessao->codigoEmpresa())).entryList(QDir::Files),
                  guardados);
        EXPECT_EQ(QDir(pasta::regant(programa.pasta())).entryList(QDir::Files), copias);
    }
}

TEST_F(ImportacaoAfd, CpfDeDezDigitosComDigitoDePisEncontraOFuncionario) {
    // Builds a person field from the first ten digits of Ana's CPF plus a PIS check digit computed
    // by digitoPis over those ten digits. The importer is expected to still find Ana.
    const QByteArray campo =
        "8" + kCpfAna.left(10) + QByteArray::number(digitoPis(QString::fromLatin1(kCpfAna.left(10))));
    const auto r =
        importar(gravar(QStringLiteral("a.txt"), afd({marcacao(1, "2026-11-03", "07:58", campo)})));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 1);
    EXPECT_EQ(linhas(), QStringList{"00001 2026-11-03 07:58"});
}

TEST_F(ImportacaoAfd, RegistrosForaDeOrdemSaoTodosImportados) {
    // NSR 2 comes before NSR 1 in the file. Both are imported, and the last NSR stored is the
    // highest one, 2, not the last one read.
    const auto r =
        importar(gravar(QStringLiteral("a.txt"), afd({marcacao(2, "2026-11-03", "12:00", "0" + kCpfAna),
                                                      marcacao(1, "2026-11-03", "07:58", "0" + kCpfAna)})));
    ASSERT_TRUE(r.ok()) << r.erro().toStdString();
    EXPECT_EQ(r->importados, 2);
    EXPECT_EQ(r->jaImportados, 0);
    EXPECT_EQ(relogio().inteiro(QStringLiteral("ULTIMONSR")), 2);
}
