/*
 * Tests how punch treatments, meaning disregarded and inserted times, appear in printed output:
 * the mirror, the time card, the occurrence and overtime summaries, and the trail report in PDF
 * and CSV. Fixtures fill a temporary company database with a schedule, employees, original and
 * current punches, and trail rows. Checks read either the band texts of each Documento or the PDF
 * text extracted with pdftotext. Order matters: SetUp inserts data, tratar records the treatments,
 * and espelho or cartao then run the calculation. Calling them before tratar therefore gives the
 * untreated baseline.
 */
#include "calc/cartao.h"
#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/tratamentos.h"
#include "reports/cartao.h"
#include "reports/espelho.h"
#include "reports/reltratamentos.h"
#include "reports/renderizador.h"
#include "reports/resumos.h"
#include "testsupport/empresatemporaria.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::relatorios;
using storage::Registro;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}

/// Painting a PDF needs the fonts of a GUI application; one, offscreen, for the whole program.
void garantirAplicacao() {
    // An application that already exists is reused, since Qt allows only one per process.
    if (QGuiApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv, so they must outlive it; static locals
    // make the application live until program exit and be built only once.
    static int argc = 1;
    static char nome[] = "tst_tratamentosimpressos";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication aplicacao(argc, argv);
}

/// The text of `documento` written to a PDF, as pdftotext lays it out, with ligatures undone and runs of
/// blanks made one.
QString textoDoPdf(const Documento& documento, const QTemporaryDir& pasta, const QString& nome) {
    garantirAplicacao();
    const QString arquivo = pasta.filePath(nome);
    // A failed print yields an empty string, which every caller catches with
    // ASSERT_FALSE(isEmpty).
    if (!imprimirPdf(documento, arquivo))
        return {};
    QProcess p;
    p.start(s("pdftotext"), {s("-layout"), arquivo, s("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // Compatibility normalisation turns ligature glyphs into plain letters. Collapsing blank runs
    // lets the expected strings use single spaces whatever column padding -layout produced.
    return QString::fromUtf8(p.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(s("[ \t]+")), s(" "));
}

/// The texts of every band of a document, band after band.
QStringList textos(const Documento& doc) {
    QStringList t;
    // Pages are flattened in order, so a match here does not say on which page a text stands.
    for (const Pagina& p : doc.paginas)
        for (const Faixa& f : p.faixas)
            t << f.textos();
    return t;
}

// The only day with punches in these fixtures; a Monday.
const QDate segunda(2007, 3, 5);

/// ANA PAULA (00001) on the day shift 08:00-12:00/13:00-17:00 from Monday to Friday. On Monday 5 March
/// 2007 the clock gave 08:00, 12:00, 13:00 and 17:00; a person disregarded 13:00 and inserted 13:05.
/// BRUNO (00002) has the same schedule and punches that nobody treated.
class Tratados : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        // Both employees use schedule "001"; each weekday from Monday to Friday gets the same four
        // marks.
        Registro horario = calc::horarioPadrao(s("001"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), calc::parametrosPadrao(s("001"))).ok());
        for (const auto& [nome, matricula] : {std::pair{"ANA PAULA", "00001"}, std::pair{"BRUNO", "00002"}})
            ASSERT_TRUE(banco
                            ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                             {s("DES_DOCTO"), s(matricula)},
                                                             {s("FAIXAHORARIO"), s("001")},
                                                             {s("PARAMETRO"), s("001")},
                                                             {s("ATIVO"), true}})
                            .ok());
        // ORIGINAIS holds the clock's punches for both employees. PONTOS holds the current
        // punches: the same for 00002, and 13:05 in place of 13:00 for 00001, matching what tratar
        // records.
        for (const char* hora : {"08:00", "12:00", "13:00", "17:00"}) {
            marcar(s("ORIGINAIS"), "00001", hora);
            marcar(s("ORIGINAIS"), "00002", hora);
            marcar(s("PONTOS"), "00002", hora);
        }
        for (const char* hora : {"08:00", "12:00", "13:05", "17:00"})
            marcar(s("PONTOS"), "00001", hora);
    }

    void marcar(const QString& tabela, const char* matricula, const char* hora) {
        ASSERT_TRUE(banco
                        ->inserir(tabela, Registro{{s("MATRICULA"), s(matricula)},
                                                   {s("DIA"), segunda},
                                                   {s("HORABATIDA"), s(hora)}})
                        .ok());
    }

    // Records two trail entries for 00001 on that Monday, disregarding 13:00 with a reason and
    // inserting 13:05, under one author.
    void tratar() {
        ASSERT_TRUE(registrarTratamentos(
            *banco, Autor{s("Supervisor"), s("ana"), s("rh-01")},
            {{s("00001"), segunda, s("13:00"), {}, TipoTratamento::Desconsiderada, s("Marcação indevida")},
             {s("00001"), segunda, {}, s("13:05"), TipoTratamento::Inserida, s("Esquecimento")}}));
    }

    /// The monthly mirror of the week of the treated day, as the report window prints it.
    Documento espelho() {
        DialogoRoteiro dialogo;
        // The run covers Monday to Friday of that week with every day selected.
        calc::OpcoesExecucao opcoes{s("05/03/2007"), s("09/03/2007"), {}, calc::todosOsDias()};
        // The run writes into the session's temporary database, and lerDadosEspelho reads it back
        // from the same session.
        const auto execucao = calc::executarRelatorio(*banco, *empresa.sessao().bancoTemp(), opcoes, dialogo);
        EXPECT_TRUE(execucao.concluido());
        auto dados = lerDadosEspelho(empresa.sessao(), execucao);
        EXPECT_TRUE(dados.ok());
        return montarEspelho(dados.valor(), OpcoesEspelho{}, ApresentacaoEspelho{});
    }

    /// The time card of the same week.
    Documento cartao() {
        DialogoRoteiro dialogo;
        // The same week is run through the card calculation, and its result is turned into a
        // Documento with the same session.
        const auto execucao = calc::executarCartao(*banco, *empresa.sessao().bancoTemp(),
                                                   {s("05/03/2007"), s("09/03/2007"), {}}, dialogo);
        EXPECT_TRUE(execucao.concluido);
        return montarCartaoDaExecucao(empresa.sessao(), execucao);
    }

    // Supplies the database, the session and its temporary database; banco is taken from it in
    // SetUp, so every test must pass the validity assertion first.
    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    QTemporaryDir pasta;
};

} // namespace

TEST_F(Tratados, espelhoEmPdfMostraIncluidaDesconsideradasELegenda) {
    tratar();
    const QString texto = textoDoPdf(espelho(), pasta, s("espelho.pdf"));
    ASSERT_FALSE(texto.isEmpty());
    // The inserted time carries an "i" after it, and the disregarded time goes on its own line
    // with its reason.
    EXPECT_TRUE(texto.contains(s("08:00 - 12:00 - 13:05i - 17:00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(s("Desconsideradas: 13:00 (Marcação indevida)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(legendaTratamentos())) << texto.toStdString();
    // BRUNO's untreated day keeps its plain punches.
    EXPECT_TRUE(texto.contains(s("08:00 - 12:00 - 13:00 - 17:00"))) << texto.toStdString();
}

TEST_F(Tratados, cartaoEmPdfMostraIncluidaDesconsideradasELegenda) {
    tratar();
    const QString texto = textoDoPdf(cartao(), pasta, s("cartao.pdf"));
    ASSERT_FALSE(texto.isEmpty());
    // The card prints the date and the punches in columns, so after blank collapsing they read as
    // single-spaced.
    EXPECT_TRUE(texto.contains(s("05/03/2007 08:00 12:00 13:05i 17:00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(s("Desconsideradas: 13:00 (Marcação indevida)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(legendaTratamentos())) << texto.toStdString();
}

/// The disregarded line follows its day line; the legend is on every page of a document that shows a
/// treatment and on no page of one that does not.
TEST_F(Tratados, linhaDasDesconsideradasSobODiaELegendaSoComTratamento) {
    // Baseline before tratar: neither report may show the legend or a disregarded line.
    const Documento semTratamento = espelho();
    EXPECT_FALSE(textos(semTratamento).contains(legendaTratamentos()));
    for (const QString& t : textos(semTratamento))
        EXPECT_FALSE(t.startsWith(s("Desconsideradas"))) << t.toStdString();
    const Documento cartaoSem = cartao();
    EXPECT_FALSE(textos(cartaoSem).contains(legendaTratamentos()));

    // The same builds run the calculation again, now over the treated punches.
    tratar();
    for (const Documento& doc : {espelho(), cartao()}) {
        SCOPED_TRACE(doc.titulo.toStdString());
        // Each employee gets its own page, so the legend check below covers a page without
        // treatments too.
        ASSERT_GE(doc.paginas.size(), 2); // one page per employee
        for (const Pagina& p : doc.paginas) {
            QStringList daPagina;
            for (const Faixa& f : p.faixas)
                daPagina << f.textos();
            EXPECT_TRUE(daPagina.contains(legendaTratamentos())) << "página " << p.numero;
        }
        const QList<Faixa> detalhes = doc.faixas(Faixa::Tipo::Detalhe);
        // linha keeps the last match and stays -1 when none is found, so ASSERT_GT also guarantees
        // a band before it.
        qsizetype linha = -1;
        for (qsizetype i = 0; i < detalhes.size(); ++i)
            if (detalhes[i].textos().contains(s("Desconsideradas: 13:00 (Marcação indevida)")))
                linha = i;
        ASSERT_GT(linha, 0);
        // The band just before the disregarded line must be the treated day's row.
        EXPECT_TRUE(detalhes[linha - 1].textos().first().startsWith(s("05/03/2007")));
        // one disregarded line in the document: BRUNO's day has none
        int quantas = 0;
        for (const Faixa& f : detalhes)
            quantas += f.textos().first().startsWith(s("Desconsideradas"));
        EXPECT_EQ(quantas, 1);
    }
}

/// The occurrences and the non-authorised overtime print the run's punch text: the mark of an inserted
/// time is explained at the end, and only when a day shows one (a weekday name with an "i" is no mark).
TEST(ResumosComMarcaInserida, legendaSoQuandoUmDiaMostraAMarca) {
    const QString legenda = s("i = marcação incluída pelo empregador.");
    calc::DiaOcorrencia dia{s("00001"), segunda,      s(" - 08:00 - 12:00 - 13:00 - 19:00"), 2 / 24.0, 0, 0,
                            0,          {s("Extras")}};
    // The ponto text here is a weekday name containing an "i"; the unmarked round shows that this
    // alone does not bring the legend.
    calc::DiaOcorrencia quinta{s("00001"), QDate(2007, 3, 8), s("Quinta"), 0,
                               0,          8 / 24.0,          0,           {s("Horas de Falta")}};
    const QDateTime agora(QDate(2007, 4, 1), QTime(8, 0));
    // The unmarked round must run first, because the marked round changes dia for good.
    for (const bool marcada : {false, true}) {
        SCOPED_TRACE(marcada ? "com 13:00i" : "sem marca");
        if (marcada)
            dia.ponto = s(" - 08:00 - 12:00 - 13:00i - 19:00");
        // An empty header and an empty name map are enough to build both documents.
        const Documento ocorrencias = montarOcorrencias({}, {dia, quinta}, {}, false, agora);
        const Documento extras = montarExtrasNaoAutorizadas({}, s("Período"), {dia}, {}, agora);
        EXPECT_EQ(textos(ocorrencias).contains(legenda), marcada);
        EXPECT_EQ(textos(extras).contains(legenda), marcada);
        // The punch text is printed as given in both rounds.
        EXPECT_EQ(textos(ocorrencias).contains(dia.ponto), true);
    }
}

TEST(TextoDesconsideradas, horasComMotivoSeparadasPorPontoEVirgula) {
    // An empty day and a day with only insertions both give an empty text. A blank reason prints
    // the time without parentheses, and entries are joined by "; ".
    EXPECT_EQ(textoDesconsideradas({}), QString());
    DiaTratado dia;
    dia.inseridas << s("13:05");
    EXPECT_EQ(textoDesconsideradas(dia), QString()) << "só inclusões: nada a listar";
    dia.desconsideradas = {{s("12:01"), s("Marcação indevida")}, {s("13:00"), s("  ")}};
    EXPECT_EQ(textoDesconsideradas(dia), s("Desconsideradas: 12:01 (Marcação indevida); 13:00"));
}

/// The trail report of March 2007 over a small trail: rows of the period only, by day, employee and
/// moment; names from the register; the kind in words; closings included.
class RelatorioTratamentos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        ASSERT_TRUE(banco
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s("ANA PAULA")},
                                                         {s("DES_DOCTO"), s("00001")},
                                                         {s("ATIVO"), true}})
                        .ok());
        // Rows are kept or dropped by DIA, not by DATAHORA. The closing row stamped in the next
        // month is listed because its day is in the period, while the last row, stamped inside the
        // period, is left out because its day precedes it. Matricula 00009 has no register entry,
        // so its name stays blank.
        const struct {
            const char* quando;
            const char* nivel;
            const char* usuario;
            const char* estacao;
            const char* matricula;
            QDate dia;
            const char* antes;
            const char* depois;
            const char* tipo;
            const char* motivo;
        } linhas[] = {
            {"2007-04-01T10:00:00", "Supervisor", "ana", "rh-01", "", QDate(2007, 3, 31), "", "", "F", ""},
            {"2007-03-06T09:15:00", "Supervisor", "ana", "rh-01", "00001", segunda, "13:00", "", "D",
             "Marcação indevida; relógio"},
            {"2007-03-06T09:15:00", "Supervisor", "ana", "rh-01", "00001", segunda, "", "13:05", "I",
             "Esquecimento"},
            {"2007-03-06T09:20:00", "Operador", "joao", "rh-02", "00009", QDate(2007, 3, 2), "08:05", "08:00",
             "A", "Ajuste"},
            {"2007-04-02T08:00:00", "Supervisor", "ana", "rh-01", "00001", QDate(2007, 4, 1), "", "12:00",
             "P", ""},
            {"2007-03-01T08:00:00", "Supervisor", "ana", "rh-01", "00001", QDate(2007, 2, 28), "", "12:00",
             "I", "x"},
        };
        for (const auto& l : linhas)
            ASSERT_TRUE(
                banco
                    ->inserir(s("TRATAMENTOS"),
                              Registro{{s("DATAHORA"), QDateTime::fromString(s(l.quando), Qt::ISODate)},
                                       {s("NIVEL"), s(l.nivel)},
                                       {s("USUARIO"), s(l.usuario)},
                                       {s("ESTACAO"), s(l.estacao)},
                                       {s("MATRICULA"), s(l.matricula)},
                                       {s("DIA"), l.dia},
                                       {s("ANTES"), s(l.antes)},
                                       {s("DEPOIS"), s(l.depois)},
                                       {s("TIPO"), s(l.tipo)},
                                       {s("MOTIVO"), s(l.motivo)}})
                    .ok());
    }

    QList<LinhaTratamento> marco() {
        // The period is the whole month, so four of the six rows fall inside it.
        const auto linhas = lerTratamentos(*banco, QDate(2007, 3, 1), QDate(2007, 3, 31));
        EXPECT_TRUE(linhas.ok()) << linhas.erro().toStdString();
        // On failure the error is reported and an empty list is returned, so the test goes on to a
        // visible mismatch.
        return linhas ? linhas.valor() : QList<LinhaTratamento>{};
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
};

TEST_F(RelatorioTratamentos, csvByteAByte) {
    const QByteArray esperado =
        "DIA;MATRICULA;NOME;ANTES;DEPOIS;TIPO;MOTIVO;NIVEL;USUARIO;ESTACAO;DATAHORA\n"
        "02/03/2007;00009;;08:05;08:00;Altera\xc3\xa7\xc3\xa3o;Ajuste;Operador;joao;rh-02;06/03/2007 "
        "09:20:00\n"
        "05/03/2007;00001;ANA PAULA;13:00;;Desconsidera\xc3\xa7\xc3\xa3o;Marca\xc3\xa7\xc3\xa3o indevida, "
        "rel\xc3\xb3gio;"
        "Supervisor;ana;rh-01;06/03/2007 09:15:00\n"
        "05/03/2007;00001;ANA PAULA;;13:05;Inclus\xc3\xa3o;Esquecimento;Supervisor;ana;rh-01;06/03/2007 "
        "09:15:00\n"
        "31/03/2007;;;;;Fechamento;;Supervisor;ana;rh-01;01/04/2007 10:00:00\n";
    // Rows come sorted by day with a semicolon separator and seconds in the moment column. The
    // semicolon inside a reason is written as a comma, as the third expected row shows.
    EXPECT_EQ(textoCsvTratamentos(marco()).toUtf8(), esperado);
    // An empty list still gives the header line.
    EXPECT_EQ(textoCsvTratamentos({}),
              s("DIA;MATRICULA;NOME;ANTES;DEPOIS;TIPO;MOTIVO;NIVEL;USUARIO;ESTACAO;DATAHORA\n"));
}

TEST_F(RelatorioTratamentos, pdfLidoDeVolta) {
    QTemporaryDir pasta;
    // The count line "Tratamentos: 4" counts only the rows in the period. The 00009 row prints no
    // name, and the closing row shows no employee or times.
    const Documento doc = montarTratamentos(empresa.sessao().cabecalho(), s("01/03/2007"), s("31/03/2007"),
                                            marco(), QDateTime(QDate(2007, 4, 3), QTime(8, 0)));
    const QString texto = textoDoPdf(doc, pasta, s("tratamentos.pdf"));
    ASSERT_FALSE(texto.isEmpty());
    for (const char* esperado :
         {"Tratamentos de marcações", "Período: 01/03/2007 a 31/03/2007", "03/04/2007 08:00", "Dia",
          "Matrícula", "Nome", "Antes", "Depois", "Tipo", "Motivo", "Nível", "Usuário", "Estação", "Em",
          "05/03/2007 00001 ANA PAULA 13:00 Desconsideração Marcação indevida; relógio Supervisor ana rh-01 "
          "06/03/2007 09:15",
          "05/03/2007 00001 ANA PAULA 13:05 Inclusão Esquecimento Supervisor ana rh-01 06/03/2007 09:15",
          "02/03/2007 00009 08:05 08:00 Alteração Ajuste Operador joao rh-02 06/03/2007 09:20",
          "31/03/2007 Fechamento Supervisor ana rh-01 01/04/2007 10:00", "Tratamentos: 4"})
        EXPECT_TRUE(texto.contains(s(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(s("Pré-assinalação"))) << "a linha de abril fica fora";

    // A period without rows prints a message instead of a table.
    const Documento vazio = montarTratamentos(empresa.sessao().cabecalho(), s("01/01/2007"), s("31/01/2007"),
                                              {}, QDateTime(QDate(2007, 4, 3), QTime(8, 0)));
    EXPECT_TRUE(
        textoDoPdf(vazio, pasta, s("vazio.pdf")).contains(s("Nenhum tratamento de marcação no período.")));
}

TEST(RelatorioTratamentosTextos, tipoPorExtensoEPeriodo) {
    const struct {
        const char* letra;
        const char* palavra;
    } tipos[] = {{"I", "Inclusão"},   {"D", "Desconsideração"}, {"A", "Alteração"}, {"P", "Pré-assinalação"},
                 {"F", "Fechamento"}, {"R", "Reabertura"},      {"X", "X"}};
    for (const auto& t : tipos)
        EXPECT_EQ(textoTipoTratamento(s(t.letra)), s(t.palavra)) << t.letra;

    const struct {
        const char* regra;
        const char* inicio;
        const char* fim;
        const char* erro;
    } periodos[] = {
        {"período válido de um dia", "05/03/2007", "05/03/2007", ""},
        {"mais de um ano é aceito: a trilha é barata", "01/01/2001", "31/12/2007", ""},
        {"início em branco", "", "05/03/2007", "Período incompleto !"},
        {"data que não existe", "31/02/2007", "05/03/2007", "Período incompleto !"},
        {"fim antes do início", "06/03/2007", "05/03/2007", "Período final menor que período inicial!"},
    };
    for (const auto& p : periodos) {
        SCOPED_TRACE(p.regra);
        // A blank or impossible date gives "Período incompleto !" and an end before the start
        // gives its own message; spans longer than a year pass.
        const auto periodo = lerPeriodoTratamentos(s(p.inicio), s(p.fim));
        // An empty expected error means the period must be accepted.
        EXPECT_EQ(periodo.ok(), *p.erro == 0);
        if (!periodo) {
            EXPECT_EQ(periodo.erro(), s(p.erro));
        }
    }
}
