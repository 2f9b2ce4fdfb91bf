// The journey file of a small company: a certified clock whose AFD was imported, a clock of ours, an
// inserted and a disregarded mark, two schedules, an absence, the weekly rest it costs and the hour bank.

#include "legal/aej/geracao.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/tratamentos.h"
#include "intake/importaafd.h"
#include "legal/afd.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <ctime>

#include <gtest/gtest.h>

using namespace cronvel;
using storage::Registro;

namespace {

// Decodes a UTF-8 literal into a QString; every text in the test passes through it, so accented
// names and reasons keep their letters.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

// kCnpj is the employer number the AFD is written under and reappears in the certificate subject.
// kRelogio is the certified clock's identification: it becomes the first 02 record and part of the
// AFD's file name.
const QString kCnpj = s("11222333000181");
const QString kRelogio = s("00004004330001234");
// Three consecutive days, 2 to 4 November 2026, Monday to Wednesday; the file covers all three.
// Wednesday gets no marks at all, which is what produces the absences and the bank's day off.
const QDate kSeg(2026, 11, 2), kTer(2026, 11, 3), kQua(2026, 11, 4);

// Gives an empty array when the file can't be opened, so checks against a missing file fail
// instead of throwing.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `empresaDados` is a local copy of the employer row; the tests change it between setup and
// generation without touching the stored row.
class AejEmpresa : public ::testing::Test {
protected:
    // Runs once before any test. tzset makes the C library reread TZ, so local-time conversions
    // later in this process use the zone just set.
    static void SetUpTestSuite() {
        // The marks are wall-clock times of the workstation's zone: Brasília time here, whatever the
        // machine's.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    // Each test starts from its own temporary company, whose employer data is set here. Then come
    // two schedules, a parameter set, two employees and the program identification. The accented
    // company name is what the encoding checks of the first test look for, and the punctuated CNPJ
    // is expected back as bare digits in record 01.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        Empresas empresas(empresa.sessao().bancoPrograma(), empresa.sessao().pastaPrograma());
        auto dados = empresas.buscar(empresa.codigo());
        ASSERT_TRUE(dados.has_value());
        dados->razao = s("CONFECÇÕES SÃO JOÃO LTDA");
        dados->cgc = s("11.222.333/0001-81");
        ASSERT_TRUE(empresas.alterar(*dados).ok());
        // Reread after alterar so the copy holds what was stored, not only the local edit.
        empresaDados = *empresas.buscar(empresa.codigo());

        // Schedule 001 has an interval (four marks) and 002 a single block; each comes to 480
        // minutes, the value records 04 carry.
        horario(s("001"), {"08:00", "12:00", "13:00", "17:00"});
        horario(s("002"), {"14:00", "22:00", "", ""});
        // DSR is switched on in parameter set 001, which every employee gets; the expected 07
        // records include the weekly rest lost after an absence.
        Registro p = calc::parametrosPadrao(s("001"));
        p.define(s("DSR"), true);
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), p).ok());
        funcionario(s("00001"), s("ANA PAIXÃO"), s("529.982.247-25"), s("001"));
        // This name holds the file's field separator; the expected record 03 shows it written as a
        // space, so a name cannot split a line into extra fields.
        funcionario(s("00002"), s("BRUNO|LIMA"), s("111.444.777-35"), s("002"));

        // The identification stored here is what record 08 carries: name, version, a CNPJ, a
        // developer name and a contact.
        ASSERT_TRUE(aej::gravarPrograma(*empresa.sessao().bancoPrograma(),
                                        {s("Cronvel"), s("2.1.2"), s("11.444.777/0001-61"),
                                         s("KOVRA SISTEMAS LTDA"), s("suporte@kovra.example")})
                        .ok());
    }

    // Writes the same four marks into each weekday from Monday to Friday; an empty string leaves a
    // pair unused, as in schedule 002.
    void horario(const QString& codigo, const std::array<const char*, 4>& marcas) {
        Registro h = calc::horarioPadrao(codigo);
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia)
            for (int i = 0; i < 4; ++i)
                h.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), h).ok());
    }

    // Inserts an active employee whose registration is DES_DOCTO. PISCPF is given with
    // punctuation, and records 03 show only its digits.
    void funcionario(const QString& matricula, const QString& nome, const QString& cpf,
                     const QString& horario) {
        ASSERT_TRUE(banco
                        ->inserir(s("ARQUIVO"), {{s("NOM_USER"), nome},
                                                 {s("DES_DOCTO"), matricula},
                                                 {s("PISCPF"), cpf},
                                                 {s("FAIXAHORARIO"), horario},
                                                 {s("PARAMETRO"), s("001")},
                                                 {s("ATIVO"), true}})
                        .ok());
    }

    /// The certified clock's file, imported as the operator would.
    void importarAfd() {
        EscritorAfd671 afd(kCnpj, s("CONFECCOES SAO JOAO LTDA"), kRelogio);
        // Turns "HH:MM" into minutes since midnight ("17:01" gives 17*60+1 = 1021) and writes each
        // mark with a -0300 offset under the given CPF.
        const auto bater = [&afd](const QDate& dia, const QStringList& horas, const char* cpf) {
            for (const QString& h : horas)
                afd.marcacao(dia, h.left(2).toInt() * 60 + h.mid(3).toInt(), s("-0300"), s(cpf));
        };
        // Employee 00001's Monday has a fifth mark, 17:01, that is later disregarded. Tuesday
        // lacks the 13:00 return, which is later inserted.
        bater(kSeg, {s("08:00"), s("12:00"), s("13:00"), s("17:00"), s("17:01")}, "52998224725");
        bater(kTer, {s("08:00"), s("12:00"), s("17:00")}, "52998224725");
        // 5 + 3 + 2 = 10 marks, the count the import is expected to report.
        bater(kSeg, {s("14:00"), s("22:00")}, "11144477735");
        const QString caminho = QDir(empresa.programa().pasta()).filePath(s("AFD00004004330001234REP_C.txt"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The AFD covers Monday and Tuesday; the generation time passed is 5 November at 08:00.
        f.write(afd.texto(kSeg, kTer, QDateTime(QDate(2026, 11, 5), QTime(8, 0))));
        f.close();
        DialogoRoteiro dialogo;
        intake::ImportadorAfd importador(empresa.sessao(), dialogo);
        const auto contagem = importador.importar(caminho);
        ASSERT_TRUE(contagem.ok()) << contagem.erro().toStdString();
        ASSERT_EQ(contagem->importados, 10);
    }

    /// Marks of one of our own clocks (a Dalvex collection): originals and the working set.
    void coletarDalvex() {
        // Originals and working marks are written in one transaction, confirmed only after every
        // insert has passed.
        storage::Transacao t(*banco);
        // Marks of this origin have no certified clock. The expected file lists them under the
        // second 02 record, whose identification is identificacaoSemAcordo's value.
        LoteOriginais lote(*banco, {s("dalvex"), s("REGISTROSDX.TXT"), {}});
        // Employee 00002's Tuesday comes only from this collection; its records 05 carry clock 2.
        for (const char* hora : {"14:02", "22:00"}) {
            ASSERT_TRUE(lote.inserir(s("00002"), kTer, s(hora)).ok());
            ASSERT_TRUE(
                banco
                    ->inserir(s("PONTOS"),
                              {{s("MATRICULA"), s("00002")}, {s("DIA"), kTer}, {s("HORABATIDA"), s(hora)}})
                    .ok());
        }
        ASSERT_TRUE(t.confirmar());
    }

    /// A person's treatment of a day: PONTOS changed from `antes` to `depois`, with its trail.
    void tratar(const QDate& dia, const QStringList& antes, const QStringList& depois,
                const QString& motivo) {
        // The trail written by registrarTratamentos gives the disregarded and inserted marks their
        // reasons in records 05. The DELETE names registration 00001 literally, so this helper
        // only treats that employee.
        storage::Transacao t(*banco);
        ASSERT_TRUE(banco
                        ->executa(s("PONTOS"), s("DELETE FROM PONTOS WHERE MATRICULA = '00001' AND DIA = :d"),
                                  {{s("d"), dia}})
                        .ok());
        for (const QString& h : depois)
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"),
                                      {{s("MATRICULA"), s("00001")}, {s("DIA"), dia}, {s("HORABATIDA"), h}})
                            .ok());
        ASSERT_TRUE(registrarTratamentos(*banco, Autor::local(NivelOperador::Supervisor),
                                         tratamentosDoDia(s("00001"), dia, antes, depois, motivo))
                        .ok());
        ASSERT_TRUE(t.confirmar());
    }

    // The `antes` lists of the treatments below are exactly the marks the import gave employee
    // 00001, so the import must run first.
    void montarCenario() {
        importarAfd();
        coletarDalvex();
        tratar(kSeg, {s("08:00"), s("12:00"), s("13:00"), s("17:00"), s("17:01")},
               {s("08:00"), s("12:00"), s("13:00"), s("17:00")}, s("Marcação em duplicidade"));
        tratar(kTer, {s("08:00"), s("12:00"), s("17:00")}, {s("08:00"), s("12:00"), s("13:00"), s("17:00")},
               s("Esqueceu de marcar o retorno do intervalo"));
        // The hour bank: half an hour credited to ANA on Monday, a compensation day off for BRUNO on
        // Wednesday.
        ASSERT_TRUE(banco
                        ->inserir(s("DIABANCO"),
                                  {{s("MATRICULA"), s("00001")}, {s("DATA"), kSeg}, {s("CREDITO"), 30}})
                        .ok());
        // FOLGA of 480 minutes covers the whole eight-hour Wednesday of schedule 002. It yields
        // two 07 records for 00002 and no absence.
        ASSERT_TRUE(
            banco
                ->inserir(s("DIABANCO"), {{s("MATRICULA"), s("00002")}, {s("DATA"), kQua}, {s("FOLGA"), 480}})
                .ok());
    }

    // Always covers kSeg to kQua and writes to AEJ.txt; without a certificate the file is left
    // unsigned.
    Resultado<aej::AejGerado> gerar(const std::optional<aej::Certificado>& certificado = std::nullopt) {
        return aej::gerarAej(*banco, *empresa.sessao().bancoPrograma(), empresaDados, kSeg, kQua, arquivo(),
                             certificado);
    }

    QString arquivo() { return QDir(empresa.programa().pasta()).filePath(s("AEJ.txt")); }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    Empresa empresaDados;
};

/// Every record of the file, field by field, against the layout of annex VI.
TEST_F(AejEmpresa, arquivoLinhaALinhaConformeOLeiaute) {
    montarCenario();
    // Without a certificate, assinatura stays empty and the message tells the operator the file
    // was not signed.
    const auto gerado = gerar();
    ASSERT_TRUE(gerado.ok()) << gerado.erro().toStdString();
    EXPECT_TRUE(gerado->assinatura.isEmpty());
    EXPECT_TRUE(aej::mensagemAejGerado(gerado.valor()).contains(s("NÃO foi assinado")));
    const QByteArray bytes = ler(arquivo());

    // ISO-8859-1 bytes, every line ended by CR LF, no blank line, no other line break.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean every LF is preceded by CR and every CR is followed by LF.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));
    EXPECT_TRUE(bytes.contains("CONFEC\xC7\xD5"
                               "ES S\xC3O JO\xC3O LTDA"));
    EXPECT_FALSE(bytes.contains("\xC3\x87")); // no UTF-8
    // Splitting on LF leaves an empty element after the final CRLF, which is removed; chop(1) then
    // drops each line's CR.
    QList<QByteArray> linhas = bytes.split('\n');
    linhas.removeLast();
    for (QByteArray& l : linhas)
        l.chop(1);

    ASSERT_GE(linhas.size(), 1);
    // The header has ten fields. Field 8 is the generation time: 24 characters with seconds always
    // 00. It is replaced by GERACAO so the rest compares exactly.
    const QList<QByteArray> cabecalho = linhas.first().split('|');
    ASSERT_EQ(cabecalho.size(), 10);
    EXPECT_EQ(cabecalho[8].size(), 24);
    EXPECT_TRUE(QRegularExpression(s("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:00[+-]\\d{4}$"))
                    .match(QString::fromLatin1(cabecalho[8]))
                    .hasMatch());
    linhas.first().replace(cabecalho[8], "GERACAO");

    // A schedule's code in records 04 and 05 is its own code followed by each pair's entry and
    // exit as HHMM, pairs joined by '-'.
    const QByteArray horarioAna = "001-08001200-13001700";
    const QByteArray horarioBruno = "002-14002200";
    // Records come in type order. Marks are grouped by link, then time. Field 3 of 05 is the
    // clock's number from records 02, or empty for an inserted mark. The schedule appears only on
    // a day's first entry.
    const QList<QByteArray> esperado{
        "01|1|11222333000181|||CONFEC\xC7\xD5"
        "ES S\xC3O JO\xC3O LTDA|2026-11-02|2026-11-04|GERACAO|001",
        // The certified clock of the AFD, and the row our Dalvex collection got in the register.
        "02|1|1|00004004330001234",
        "02|2|2|99999999999999999",
        "03|1|52998224725|ANA PAIX\xC3O",
        "03|2|11144477735|BRUNO LIMA",
        "04|" + horarioAna + "|480|0800|1200|1300|1700",
        "04|" + horarioBruno + "|480|1400|2200",
        "05|1|2026-11-02T08:00:00-0300|1|E|1|O|" + horarioAna + "|",
        "05|1|2026-11-02T12:00:00-0300|1|S|1|O||",
        "05|1|2026-11-02T13:00:00-0300|1|E|2|O||",
        "05|1|2026-11-02T17:00:00-0300|1|S|2|O||",
        "05|1|2026-11-02T17:01:00-0300|1|D|3|O||Marca\xE7\xE3o em duplicidade",
        "05|1|2026-11-03T08:00:00-0300|1|E|1|O|" + horarioAna + "|",
        "05|1|2026-11-03T12:00:00-0300|1|S|1|O||",
        "05|1|2026-11-03T13:00:00-0300||E|2|I||Esqueceu de marcar o retorno do intervalo",
        "05|1|2026-11-03T17:00:00-0300|1|S|2|O||",
        "05|2|2026-11-02T14:00:00-0300|1|E|1|O|" + horarioBruno + "|",
        "05|2|2026-11-02T22:00:00-0300|1|S|1|O||",
        "05|2|2026-11-03T14:02:00-0300|2|E|1|O|" + horarioBruno + "|",
        "05|2|2026-11-03T22:00:00-0300|2|S|1|O||",
        // ANA: the bank's credit; the unexcused absence of Wednesday and the weekly rest it costs.
        "07|1|3|2026-11-02|30|1",
        "07|1|1|2026-11-04||",
        "07|1|2|2026-11-04||",
        // BRUNO's Wednesday is a day off paid from the bank: no absence.
        "07|2|4|2026-11-04||",
        "07|2|3|2026-11-04|480|2",
        "08|Cronvel|2.1.2|1|11444777000161|KOVRA SISTEMAS LTDA|suporte@kovra.example",
        "99|1|2|2|2|13|0|5|1",
    };
    EXPECT_EQ(linhas, esperado);

    // The counts of record 99 are those of the lines, and every reference of 05 is declared before.
    QMap<QByteArray, int> tipos;
    QSet<QByteArray> reps, vinculos, horarios;
    for (const QByteArray& l : std::as_const(linhas)) {
        const QList<QByteArray> c = l.split('|');
        ++tipos[c[0]];
        if (c[0] == "02")
            reps.insert(c[1]);
        else if (c[0] == "03")
            vinculos.insert(c[1]);
        else if (c[0] == "04")
            horarios.insert(c[1]);
        else if (c[0] == "05") {
            ASSERT_EQ(c.size(), 9) << l.constData();
            EXPECT_TRUE(vinculos.contains(c[1]));
            // An empty clock field is accepted only when the origin field is not "O"; otherwise
            // the clock must have been declared in a 02.
            EXPECT_TRUE(c[3].isEmpty() ? c[6] != "O" : reps.contains(c[3])) << l.constData();
            // The schedule field is filled exactly on the entry of pair 1.
            EXPECT_EQ(c[7].isEmpty(), !(c[4] == "E" && c[5] == "1")) << l.constData();
            EXPECT_TRUE(c[7].isEmpty() || horarios.contains(c[7]));
            // A reason is present exactly for disregarded (D) or inserted (I) marks, and never
            // exceeds 150 characters.
            EXPECT_EQ(!c[8].isEmpty(), c[4] == "D" || c[6] == "I") << l.constData();
            EXPECT_LE(c[8].size(), 150);
        }
    }
    // Fields 1 to 8 of record 99 count types 01 to 08 in order; here 06 counts zero because no
    // person has two links.
    const QList<QByteArray> contagem = linhas.last().split('|');
    int k = 1;
    for (const char* tipo : {"01", "02", "03", "04", "05", "06", "07", "08"})
        EXPECT_EQ(contagem[k++].toInt(), tipos.value(tipo)) << tipo;

    // The clock of our own collection stays in the register, where the operator can complete it.
    const auto relogios = banco->consulta(s("RELOGIOS"), s("SELECT * FROM RELOGIOS WHERE ORIGEM = 'dalvex'"));
    ASSERT_TRUE(relogios.ok() && relogios->size() == 1);
    EXPECT_EQ(relogios->first().texto(s("DESCRICAO")), s("Relógio Dalvex"));
    EXPECT_EQ(relogios->first().texto(s("TIPO")), s("REP-A"));
}

/// Refusals leave no file behind: an employer without a valid CNPJ/CPF, an employee without a CPF.
TEST_F(AejEmpresa, recusasNaoDeixamArquivo) {
    montarCenario();
    // Each case changes one input, then expects an error containing `trecho` and no file at the
    // output path.
    struct Caso {
        const char* regra;
        std::function<void()> preparar;
        const char* trecho;
    } casos[] = {
        {"empregador sem CNPJ/CPF válido", [this] { empresaDados.cgc = s("11.222.333/0001-00"); },
         "CNPJ/CPF da empresa"},
        {"funcionário sem CPF",
         [this] {
             ASSERT_TRUE(
                 banco->executa(s("ARQUIVO"), s("UPDATE ARQUIVO SET PISCPF = '' WHERE DES_DOCTO = '00002'"))
                     .ok());
         },
         "não tem um CPF válido"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        caso.preparar();
        const auto gerado = gerar();
        ASSERT_FALSE(gerado.ok());
        EXPECT_TRUE(gerado.erro().contains(s(caso.trecho))) << gerado.erro().toStdString();
        EXPECT_FALSE(QFile::exists(arquivo()));
    }
}

/// A CPF employer, the optional CAEPF and CNO, and a person with two links: record 06 names each link.
TEST_F(AejEmpresa, empregadorPessoaFisicaComCaepfEVinculosDaMesmaPessoa) {
    montarCenario();
    // A CPF employer changes field 1 of record 01 to 2 and field 2 to the CPF's digits; CAEPF and
    // CNO fill fields 3 and 4.
    empresaDados.cgc = s("529.982.247-25");
    empresaDados.caepf = s("12345678901234");
    empresaDados.cno = s("123456789012");
    // Registration 00003 shares 00001's CPF, so record 06 names links 1 and 3. It has no marks in
    // the period, which yields the 07 record checked below.
    funcionario(s("00003"), s("ANA PAIXÃO DA SILVA"), s("52998224725"), s("001"));
    ASSERT_TRUE(gerar().ok());
    const QByteArray bytes = ler(arquivo());
    EXPECT_TRUE(bytes.startsWith("01|2|52998224725|12345678901234|123456789012|"));
    EXPECT_TRUE(bytes.contains("\r\n06|1|00001\r\n06|3|00003\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n07|3|2|2026-11-02||\r\n")); // the new link never came
}

/// A night shift's exit after midnight closes the journey of the day before: an exit of pair 1, and the
/// next entry is the first of its own day, with the schedule.
TEST_F(AejEmpresa, jornadaNoturnaAtravessaAMeiaNoite) {
    montarCenario();
    // Schedule 003 runs from 22:00 to 06:00 across midnight; record 04 still gives 480 minutes.
    horario(s("003"), {"22:00", "06:00", "", ""});
    funcionario(s("00003"), s("CARLA NOITE"), s("390.533.447-05"), s("003"));
    storage::Transacao t(*banco);
    LoteOriginais lote(*banco, {s("dalvex"), s("REGISTROSDX.TXT"), {}});
    // These marks come from the collection's origin, so records 05 show clock 2.
    for (const auto& [dia, hora] :
         {std::pair{kSeg, "22:00"}, {kTer, "06:00"}, {kTer, "22:01"}, {kQua, "06:02"}}) {
        ASSERT_TRUE(lote.inserir(s("00003"), dia, s(hora)).ok());
        ASSERT_TRUE(banco
                        ->inserir(s("PONTOS"),
                                  {{s("MATRICULA"), s("00003")}, {s("DIA"), dia}, {s("HORABATIDA"), s(hora)}})
                        .ok());
    }
    ASSERT_TRUE(t.confirmar());
    ASSERT_TRUE(gerar().ok());
    const QByteArray bytes = ler(arquivo());
    EXPECT_TRUE(bytes.contains("\r\n04|003-22000600|480|2200|0600\r\n"));
    // Tuesday 06:00 is the exit of pair 1 of Monday's journey, and Tuesday 22:01 starts a new day,
    // carrying the schedule again.
    EXPECT_TRUE(bytes.contains("\r\n05|3|2026-11-02T22:00:00-0300|2|E|1|O|003-22000600|\r\n"
                               "05|3|2026-11-03T06:00:00-0300|2|S|1|O||\r\n"
                               "05|3|2026-11-03T22:01:00-0300|2|E|1|O|003-22000600|\r\n"
                               "05|3|2026-11-04T06:02:00-0300|2|S|1|O||\r\n"))
        << bytes.constData();
}

/// The detached signature verifies with the openssl program against the certificate made here, and fails
/// once the file is changed; a wrong password writes nothing.
TEST_F(AejEmpresa, assinaturaDestacadaVerificaComOpenssl) {
    // The test depends on the openssl program being on the PATH.
    const QString openssl = QStandardPaths::findExecutable(s("openssl"));
    ASSERT_FALSE(openssl.isEmpty()) << "openssl (Debian package openssl) is needed";
    montarCenario();
    const QDir pasta(empresa.programa().pasta());
    // Gives openssl's exit code, or -1 when the process did not exit normally; each run waits at
    // most 60 seconds.
    const auto rodar = [&openssl](const QStringList& argumentos) {
        QProcess p;
        p.start(openssl, argumentos);
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // A self-signed RSA certificate valid for two days, whose subject carries the employer's name
    // and CNPJ.
    ASSERT_EQ(rodar({s("req"), s("-x509"), s("-newkey"), s("rsa:2048"), s("-nodes"), s("-keyout"),
                     pasta.filePath(s("chave.pem")), s("-out"), pasta.filePath(s("cert.pem")), s("-days"),
                     s("2"), s("-subj"), s("/CN=CONFECCOES SAO JOAO LTDA:11222333000181")}),
              0);
    // Packs key and certificate into a password-protected PKCS#12 file, the form gerarAej's
    // Certificado points to.
    ASSERT_EQ(rodar({s("pkcs12"), s("-export"), s("-inkey"), pasta.filePath(s("chave.pem")), s("-in"),
                     pasta.filePath(s("cert.pem")), s("-out"), pasta.filePath(s("a1.pfx")), s("-passout"),
                     s("pass:segredo")}),
              0);

    // A wrong password must fail with "Senha incorreta" before any file is written.
    const auto errada = gerar(aej::Certificado{pasta.filePath(s("a1.pfx")), s("outra")});
    ASSERT_FALSE(errada.ok());
    EXPECT_TRUE(errada.erro().contains(s("Senha incorreta")));
    EXPECT_FALSE(QFile::exists(arquivo()));

    const auto gerado = gerar(aej::Certificado{pasta.filePath(s("a1.pfx")), s("segredo")});
    ASSERT_TRUE(gerado.ok()) << gerado.erro().toStdString();
    EXPECT_EQ(gerado->assinatura, arquivo() + s(".p7s"));
    // The signed file ends with a trailer line after record 99; the signature itself is in the
    // separate .p7s file.
    EXPECT_TRUE(ler(arquivo()).endsWith("\r\n99|1|2|2|2|13|0|5|1\r\nASSINATURA_DIGITAL_EM_ARQUIVO_P7S\r\n"));
    // Verifies the detached DER signature against the file as separate content. -binary keeps the
    // CRLF line ends untouched, and the self-signed certificate is trusted as its own CA.
    const QStringList verificar{s("cms"),
                                s("-verify"),
                                s("-binary"),
                                s("-inform"),
                                s("DER"),
                                s("-in"),
                                gerado->assinatura,
                                s("-content"),
                                arquivo(),
                                s("-CAfile"),
                                pasta.filePath(s("cert.pem")),
                                s("-purpose"),
                                s("any"),
                                s("-out"),
                                pasta.filePath(s("conteudo.txt"))};
    EXPECT_EQ(rodar(verificar), 0);
    // The content openssl reports as signed must equal the file byte for byte.
    EXPECT_EQ(ler(pasta.filePath(s("conteudo.txt"))), ler(arquivo()));

    // Appending one record changes the content, so the same verification must now fail.
    QFile f(arquivo());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("05|1|2026-11-04T08:00:00-0300|1|E|1|O||\r\n");
    f.close();
    EXPECT_NE(rodar(verificar), 0);
}

} // namespace
