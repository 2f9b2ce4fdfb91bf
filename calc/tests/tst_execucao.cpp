/*
 * Exercises the report run against a temporary company database. The fixture inserts a weekday
 * schedule, two parameter sets and the employees each test needs, then calls
 * selecionarFuncionarios or executarRelatorio through a scripted dialog. Results are read back
 * from TBTEMP in the session's temporary database and from the texts the dialog recorded. The
 * tests cover selection precedence and its messages, period checks, the per-day and TOTAIS rows
 * with durations stored as fractions of a day, overtime bands under two accumulation types,
 * employees without schedule or parameters, cancellation, and the progress and duration text
 * helpers. Each test gets its own fixture object and so its own EmpresaTemporaria.
 */
#include "calc/duracoes.h"
#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "calc/tbtemp.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::calc;
using storage::Registro;

namespace {

// Turns UTF-8 literals into QString, which keeps accented message texts intact; every field name
// and value below goes through it.
QString s(const char* texto) { return QString::fromUtf8(texto); }

/// A company with the day shift 08:00-12:00/13:00-17:00 (Monday to Friday) as schedule "001", default
/// parameters "001" with type 1 widths 01:00, 01:00, 99:00, and the employees each test adds.
class Execucao : public ::testing::Test {
protected:
    // The validity assertion must come first, because banco is taken from the company and every
    // insert depends on it.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        Registro horario = horarioPadrao(s("001"));
        // The loop relies on Segunda through Sexta being consecutive integers; days outside that
        // range keep whatever horarioPadrao put in the record.
        for (int dia = Segunda; dia <= Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(campoMarcaDia(dia, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        // The two parameter sets differ only in TIPOACUMULOEXTRAS. The totals test below shows
        // that "2" applies the bands to the period total, while "0" applies them to each day.
        parametros(s("001"), s("0"));
        parametros(s("002"), s("2"));
    }

    // With band widths of 01:00, 01:00 and 99:00, the first hour of type 1 overtime falls in band
    // 1, the second in band 2 and the rest in band 3. For example, a day with 1:30 extra gives 60
    // and 30 minutes. A failed ASSERT here only leaves this helper, not the calling test.
    void parametros(const QString& codigo, const QString& acumulo) {
        Registro p = parametrosPadrao(codigo);
        p.define(s("EXTRATIPO1F1"), s("01:00"));
        p.define(s("EXTRATIPO1F2"), s("01:00"));
        p.define(s("EXTRATIPO1F3"), s("99:00"));
        p.define(s("VALOREXTRATIPO1F1"), s("50"));
        p.define(s("TIPOACUMULOEXTRAS"), acumulo);
        ASSERT_TRUE(banco->inserir(s("PARAMETR"), p).ok());
    }

    // Callers fill these fields by position in brace initialisation, so the defaults (active,
    // unselected, no department, schedule and parameters 001) apply only to the trailing fields
    // they leave out.
    struct Novo {
        const char* nome;
        const char* matricula;
        bool ativo = true;
        bool selecionado = false;
        const char* depto = "";
        const char* horario = "001";
        const char* parametro = "001";
    };

    // The matrícula goes in DES_DOCTO. Passing an empty horario or parametro is how the tests
    // build employees without a schedule or parameters.
    void funcionario(const Novo& n) {
        const Registro f{{s("NOM_USER"), s(n.nome)},        {s("DES_DOCTO"), s(n.matricula)},
                         {s("FAIXAHORARIO"), s(n.horario)}, {s("PARAMETRO"), s(n.parametro)},
                         {s("ATIVO"), n.ativo},             {s("SELECIONADO"), n.selecionado},
                         {s("DEPTO"), s(n.depto)}};
        ASSERT_TRUE(banco->inserir(s("ARQUIVO"), f).ok());
    }

    // Inserts one PONTOS row per time, in the given order and with repeats kept, so tests can
    // check that the run sorts and merges them.
    void bater(const char* matricula, const QDate& dia, const QStringList& horas) {
        for (const QString& hora : horas)
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                             {s("DIA"), dia},
                                                             {s("HORABATIDA"), hora}})
                            .ok());
    }

    /// Four employees: ANA 00003 (selected, depto 001), BRUNO 00001 (depto 002), CARLOS 00002
    /// (inactive, selected), DAVI 00004 (selected, depto 002).
    void quatroFuncionarios() {
        funcionario({"ANA", "00003", true, true, "001"});
        funcionario({"BRUNO", "00001", true, false, "002"});
        // CARLOS is selected but inactive, so multi-selection, which takes only active marked
        // employees, leaves him out.
        funcionario({"CARLOS", "00002", false, true, "001"});
        funcionario({"DAVI", "00004", true, true, "002"});
    }

    QList<Registro> tbtemp() {
        // rowid order is the order the run wrote the rows: each employee's day rows, followed by
        // that employee's TOTAIS row.
        const auto linhas = empresa.sessao().bancoTemp()->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP ORDER BY rowid"));
        EXPECT_TRUE(linhas.ok()) << linhas.erro().toStdString();
        // On a failed query the failure is recorded without stopping the test, and callers get an
        // empty list.
        return linhas ? linhas.valor() : QList<Registro>{};
    }

    ExecucaoRelatorio executar(const OpcoesExecucao& opcoes) {
        // The fixture's dialog is shared, so answers scripted before a call are consumed by it and
        // its messages can be read afterwards.
        return executarRelatorio(*banco, *empresa.sessao().bancoTemp(), opcoes, dialogo);
    }

    static QStringList matriculas(const QList<FuncionarioSelecionado>& lista) {
        QStringList m;
        for (const auto& f : lista)
            m << f.dados.matricula;
        return m;
    }

    QStringList mensagens() const {
        QStringList textos;
        for (const auto& m : dialogo.mensagens())
            textos << m.texto;
        return textos;
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    DialogoRoteiro dialogo;
};

// TBTEMP stores durations as fractions of a day. Multiplying by 1440 and rounding gives whole
// minutes; for example, 1/3 of a day gives 480 for an eight-hour day.
int minutos(const Registro& r, const char* campo) { return qRound(r.numero(s(campo)) * 24 * 60); }

// By name the active employees sort as ANA 00003, BRUNO 00001, DAVI 00004; by matrícula they sort
// as 00001, 00003, 00004. The cases pin the precedence: multi-selection beats both a chosen
// employee and a filter, and a chosen employee beats a filter.
TEST_F(Execucao, precedenciaDaSelecao) {
    quatroFuncionarios();
    struct Caso {
        const char* regra;
        SelecaoFuncionarios selecao;
        QStringList esperado;
    };
    // This set-up fills matrícula and a department filter as well, which multi-selection must
    // ignore, so only the active selected ANA and DAVI remain.
    SelecaoFuncionarios multi;
    multi.multiSelecao = true;
    multi.matricula = s("00001");
    multi.filtro = FiltroRelatorio::Depto;
    multi.codigoFiltro = s("001");
    SelecaoFuncionarios multiPorMatricula = multi;
    multiPorMatricula.ordem = OrdemRelatorio::Matricula;
    SelecaoFuncionarios umComFiltro;
    umComFiltro.matricula = s("00001");
    umComFiltro.filtro = FiltroRelatorio::Depto;
    umComFiltro.codigoFiltro = s("001");
    SelecaoFuncionarios filtro;
    filtro.filtro = FiltroRelatorio::Depto;
    filtro.codigoFiltro = s("002");
    // A filter type without a code behaves as no filter at all.
    SelecaoFuncionarios filtroSemCodigo;
    filtroSemCodigo.filtro = FiltroRelatorio::Cargo;
    SelecaoFuncionarios porMatricula;
    porMatricula.ordem = OrdemRelatorio::Matricula;
    const Caso casos[] = {
        {"multi-seleção vence funcionário e filtro; só ativos marcados, por nome", multi, {s("00003"), s("00004")}},
        {"multi-seleção por matrícula", multiPorMatricula, {s("00003"), s("00004")}},
        {"funcionário escolhido vence o filtro", umComFiltro, {s("00001")}},
        {"filtro por departamento entre os ativos, por nome", filtro, {s("00001"), s("00004")}},
        {"tipo de filtro sem código: todos os ativos", filtroSemCodigo, {s("00003"), s("00001"), s("00004")}},
        {"todos os ativos por nome", SelecaoFuncionarios{}, {s("00003"), s("00001"), s("00004")}},
        {"todos os ativos por matrícula", porMatricula, {s("00001"), s("00003"), s("00004")}},
    };
    // The same dialog serves every case; it must stay empty because none of these selections asks
    // a question or warns.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto lista = selecionarFuncionarios(*banco, c.selecao, dialogo);
        ASSERT_TRUE(lista.has_value());
        EXPECT_EQ(matriculas(*lista), c.esperado);
        EXPECT_TRUE(dialogo.mensagens().isEmpty());
    }
}

TEST_F(Execucao, mensagensDaSelecao) {
    quatroFuncionarios();
    // EVA has a schedule but an empty parameter; FABIO has parameters but no schedule. Both are
    // left unselected so only the chosen-employee path reaches them.
    funcionario({"EVA", "00005", true, false, "", "001", ""});
    funcionario({"FABIO", "00006", true, false, "", "", "001"});
    struct Caso {
        const char* regra;
        QString matricula;
        QString filtroDepto;
        std::optional<bool> resposta; ///< answer to the question, when one is expected
        std::optional<bool> incluirInativo;
        QStringList selecionados;     ///< empty: the run ends
        QStringList textos;
    };
    // When incluirInativo is given in advance it replaces the answer. True goes on without asking;
    // false ends the run and still records the question's text.
    const Caso casos[] = {
        {"inativo respondido Não encerra", s("00002"), {}, false, {}, {}, {s("Funcionário INATIVO, exibir relatório?")}},
        {"inativo respondido Sim segue", s("00002"), {}, true, {}, {s("00002")},
         {s("Funcionário INATIVO, exibir relatório?")}},
        {"inativo incluído de antemão segue sem perguntar", s("00002"), {}, {}, true, {s("00002")}, {}},
        {"inativo recusado de antemão diz a pergunta", s("00002"), {}, {}, false, {},
         {s("Funcionário INATIVO, exibir relatório?")}},
        {"escolhido sem parâmetro", s("00005"), {}, {}, {}, {}, {s("Funcionário sem parâmetro associado!")}},
        {"escolhido sem horário", s("00006"), {}, {}, {}, {}, {s("Funcionário sem Horário de Trabalho !")}},
        {"escolhido inexistente", s("99999"), {}, {}, {}, {}, {s("Nenhum funcionário a processar!")}},
        {"filtro sem funcionários", {}, s("777"), {}, {}, {}, {s("Nenhum funcionário a processar!")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        // Clears what the previous case recorded, so mensagens() holds only this case's texts.
        dialogo.limpar();
        if (c.resposta)
            dialogo.responder(*c.resposta);
        SelecaoFuncionarios selecao;
        selecao.matricula = c.matricula;
        if (!c.filtroDepto.isEmpty()) {
            selecao.filtro = FiltroRelatorio::Depto;
            selecao.codigoFiltro = c.filtroDepto;
        }
        selecao.incluirInativo = c.incluirInativo;
        const auto lista = selecionarFuncionarios(*banco, selecao, dialogo);
        // An empty expected list stands for a run that ends, which selecionarFuncionarios signals
        // with an empty optional.
        EXPECT_EQ(lista.has_value(), !c.selecionados.isEmpty());
        if (lista) {
            EXPECT_EQ(matriculas(*lista), c.selecionados);
        }
        EXPECT_EQ(mensagens(), c.textos);
    }
}

TEST_F(Execucao, multiSelecaoSemMarcadosENenhumFuncionario) {
    // ANA keeps the default selecionado = false, so multi-selection finds no marked employee.
    funcionario({"ANA", "00003"});
    SelecaoFuncionarios selecao;
    selecao.ativarMultiSelecao(true);
    EXPECT_FALSE(selecionarFuncionarios(*banco, selecao, dialogo).has_value());
    EXPECT_EQ(mensagens(), QStringList{s("Nenhum funcionário a processar!")});
}

TEST_F(Execucao, ligarMultiSelecaoLimpaFuncionarioEFiltro) {
    SelecaoFuncionarios selecao;
    selecao.matricula = s("00001");
    selecao.filtro = FiltroRelatorio::Setor;
    selecao.codigoFiltro = s("003");
    // Switching multi-selection on drops the chosen employee, the filter type and its code.
    // trocarFiltro to another type then drops only the code.
    selecao.ativarMultiSelecao(true);
    EXPECT_TRUE(selecao.matricula.isEmpty());
    EXPECT_EQ(selecao.filtro, FiltroRelatorio::Nenhum);
    EXPECT_TRUE(selecao.codigoFiltro.isEmpty());
    selecao.trocarFiltro(FiltroRelatorio::Cargo);
    selecao.codigoFiltro = s("001");
    selecao.trocarFiltro(FiltroRelatorio::Depto);
    EXPECT_TRUE(selecao.codigoFiltro.isEmpty());
}

TEST_F(Execucao, periodoRecusado) {
    funcionario({"ANA", "00003"});
    struct Caso {
        const char* inicio;
        const char* fim;
        const char* mensagem;
    };
    // A blank field, a masked empty date and an impossible date such as 31/02 all give the same
    // "incomplete" text. Only an end before the start gets its own message.
    const Caso casos[] = {
        {"", "31/03/2007", "Período incompleto !"},
        {"01/03/2007", "  /  /    ", "Período incompleto !"},
        {"31/02/2007", "31/03/2007", "Período incompleto !"},
        {"02/03/2007", "01/03/2007", "Período final menor que período inicial!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        dialogo.limpar();
        const auto r = executar({s(c.inicio), s(c.fim), {}, todosOsDias()});
        EXPECT_EQ(r.desfecho, Desfecho::Recusado);
        EXPECT_EQ(mensagens(), QStringList{s(c.mensagem)});
    }
}

// BRUNO is inserted first but sorts second by name. One day for two employees gives four rows: a
// day row and a TOTAIS row each.
TEST_F(Execucao, periodoDeUmDiaDaUmaLinhaEOsTotaisPorFuncionario) {
    funcionario({"BRUNO", "00002"});
    funcionario({"ANA", "00001"});
    bater("00001", QDate(2007, 3, 5), {s("08:00"), s("12:00"), s("13:00"), s("17:00")});
    const auto r = executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()});
    ASSERT_EQ(r.desfecho, Desfecho::Concluido);
    const QList<Registro> linhas = tbtemp();
    ASSERT_EQ(linhas.size(), 4);
    struct Esperado {
        const char* matricula;
        QDate data;
        const char* ponto;
        int trabalhado;
        int falta;
    };
    // Punches are printed each preceded by " - ". BRUNO has no punch, so his scheduled 480 minutes
    // (08:00–12:00 and 13:00–17:00) become falta.
    const Esperado esperado[] = {
        {"00001", QDate(2007, 3, 5), " - 08:00 - 12:00 - 13:00 - 17:00", 480, 0},
        {"00001", QDate(), "TOTAIS", 480, 0},
        {"00002", QDate(2007, 3, 5), "Falta", 0, 480},
        {"00002", QDate(), "TOTAIS", 0, 480},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i].texto(s("Matricula")), s(esperado[i].matricula));
        EXPECT_EQ(linhas[i].data(s("Data")), esperado[i].data);
        EXPECT_EQ(linhas[i].texto(s("Ponto")), s(esperado[i].ponto));
        EXPECT_EQ(minutos(linhas[i], "H_trab"), esperado[i].trabalhado);
        EXPECT_EQ(minutos(linhas[i], "H_falta"), esperado[i].falta);
    }
    EXPECT_TRUE(linhas[1].texto(s("Tipo")).isEmpty());
    EXPECT_TRUE(linhas[1].texto(s("HORARIO")).isEmpty());
    // r.totais adds up every employee: ANA's 480 worked minutes and BRUNO's 480 absent minutes.
    EXPECT_EQ(r.totais.trabalhado, 480);
    EXPECT_EQ(r.totais.falta, 480);
    EXPECT_EQ(matriculas(r.funcionarios), (QStringList{s("00001"), s("00002")}));
}

/// A punch stored twice, in any order, is one punch of the day.
TEST_F(Execucao, batidaRepetidaContaUmaVez) {
    funcionario({"ANA", "00001"});
    // Six rows hold four distinct times, out of order; the day row must show them sorted, each
    // once, and the full 480 minutes.
    bater("00001", QDate(2007, 3, 5), {s("12:00"), s("08:00"), s("17:00"), s("12:00"), s("13:00"), s("08:00")});
    const auto r = executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()});
    ASSERT_EQ(r.desfecho, Desfecho::Concluido);
    const QList<Registro> linhas = tbtemp();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].texto(s("Ponto")), s(" - 08:00 - 12:00 - 13:00 - 17:00"));
    EXPECT_EQ(minutos(linhas[0], "H_trab"), 480);
    EXPECT_EQ(minutos(linhas[0], "H_falta"), 0);
}

TEST_F(Execucao, tbtempTemOsCamposDoResultadoNaOrdem) {
    funcionario({"ANA", "00001"});
    // A completed run is needed so TBTEMP exists and has at least one row to read column names
    // from.
    ASSERT_TRUE(executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()}).concluido());
    const auto colunas = empresa.sessao().bancoTemp()->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP LIMIT 1"));
    ASSERT_TRUE(colunas.ok());
    ASSERT_FALSE(colunas->isEmpty());
    const QStringList campos = colunas->first().campos();
    // The 50 columns are laid out as follows: Matricula and four text fields, then durations from
    // H_trab. Index 11 starts nine band columns, index 20 nine more with the "not" suffix, and 29
    // to 46 the eighteen vextra label columns. The last three are H_dsr, H_intervalo and
    // H_interjornada.
    ASSERT_EQ(campos.size(), 50);
    EXPECT_EQ(campos.first(), s("Matricula"));
    EXPECT_EQ(campos.mid(1, 4), (QStringList{s("Data"), s("Tipo"), s("Ponto"), s("HORARIO")}));
    EXPECT_EQ(campos[5], s("H_trab"));
    EXPECT_EQ(campos[11], s("extra1t1"));
    EXPECT_EQ(campos[20], s("extra1t1not"));
    EXPECT_EQ(campos[29], s("vextra1t1"));
    EXPECT_EQ(campos[46], s("vextra3t3not"));
    EXPECT_EQ(campos.mid(47), (QStringList{s("H_dsr"), s("H_intervalo"), s("H_interjornada")}));
}

// Every DayResult field gets a distinct value, so if valoresTbtemp put a value in a column
// different from linhaTbtemp, the comparison below would catch it.
TEST_F(Execucao, valoresDaLinhaSaoOsDaLinhaTbtemp) {
    DayResult r;
    r.matricula = s("00001");
    r.data = QDate(2007, 3, 5);
    r.nota = s("ATESTADO");
    r.ponto = s(" - 08:00");
    r.marcador = QLatin1Char('F');
    r.trabalhado = 61;
    r.extra = 2;
    r.falta = 3;
    r.noturno = 4;
    r.extraNoturno = 5;
    r.faixas[4] = 6;
    r.faixasNoturnas[8] = 7;
    r.dsr = 8;
    r.intervalo = 9;
    r.interjornada = 10;
    // Labels travel through a shared RotulosFaixas and end up in the vextra columns, next to the
    // band values.
    auto rotulos = std::make_shared<RotulosFaixas>();
    rotulos->extra[0] = s("50");
    rotulos->extraNoturna[2] = s("100");
    r.rotulos = rotulos;
    const Registro linha = linhaTbtemp(r);
    const QVariantList valores = valoresTbtemp(r);
    ASSERT_EQ(valores.size(), camposTbtempEspelho().size());
    for (int i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(camposTbtempEspelho()[i].toStdString());
        EXPECT_EQ(valores[i], linha.valor(camposTbtempEspelho()[i]));
    }
}

TEST_F(Execucao, domingoDesmarcadoFicaForaDasLinhasEDosTotais) {
    funcionario({"ANA", "00001"});
    // Sunday 04/03/2007 is a day off: its four hours would be overtime
    bater("00001", QDate(2007, 3, 4), {s("08:00"), s("12:00")});
    bater("00001", QDate(2007, 3, 5), {s("08:00"), s("12:00"), s("13:00"), s("17:00")});
    DiasRelatorio dias = todosOsDias();
    // With Sunday unticked, 04/03 yields neither a row nor any overtime, so the TOTAIS row holds
    // only Monday.
    dias[Domingo] = false;
    const auto r = executar({s("04/03/2007"), s("05/03/2007"), {}, dias});
    ASSERT_TRUE(r.concluido());
    const QList<Registro> linhas = tbtemp();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].data(s("Data")), QDate(2007, 3, 5));
    EXPECT_EQ(linhas[0].texto(s("Ponto")), s(" - 08:00 - 12:00 - 13:00 - 17:00"));
    EXPECT_EQ(minutos(linhas[1], "H_extra"), 0);
    EXPECT_EQ(minutos(linhas[1], "H_trab"), 480);

    dialogo.limpar();
    // The second run replaces TBTEMP's contents: three rows (Sunday, Monday, TOTAIS), not five.
    const auto comDomingo = executar({s("04/03/2007"), s("05/03/2007"), {}, todosOsDias()});
    ASSERT_TRUE(comDomingo.concluido());
    const QList<Registro> todas = tbtemp();
    ASSERT_EQ(todas.size(), 3);
    // The Sunday's 08:00–12:00 on a day off counts as 240 minutes of extra in the TOTAIS row.
    EXPECT_EQ(minutos(todas[2], "H_extra"), 240);
}

TEST_F(Execucao, totaisSomamOsDiasEAsFaixasMensais) {
    funcionario({"DIARIO", "00001"});
    funcionario({"MENSAL", "00002", true, false, "", "001", "002"});
    for (const char* m : {"00001", "00002"}) {
        // Each of the first two days has 9:30 of presence against 8:00 scheduled, so 90 minutes
        // extra. The third day ends at 16:00: 420 worked and 60 absent.
        bater(m, QDate(2007, 3, 5), {s("08:00"), s("12:00"), s("13:00"), s("18:30")});
        bater(m, QDate(2007, 3, 6), {s("08:00"), s("12:00"), s("13:00"), s("18:30")});
        bater(m, QDate(2007, 3, 7), {s("08:00"), s("12:00"), s("13:00"), s("16:00")});
    }
    const auto r = executar({s("05/03/2007"), s("07/03/2007"), {}, todosOsDias()});
    ASSERT_TRUE(r.concluido());
    const QList<Registro> linhas = tbtemp();
    ASSERT_EQ(linhas.size(), 8);
    struct Caso {
        const char* regra;
        int linha;
        int extra, falta, trabalhado, f1, f2, f3;
    };
    // DIARIO uses accumulation 0, so each day's 90 minutes split 60 and 30, and TOTAIS adds up to
    // 120 and 60. MENSAL uses accumulation 2, so day bands are zero and the 180-minute total is
    // split 60/60/60.
    const Caso casos[] = {
        {"diário: dia com 1:30 dividido 1:00 e 0:30", 0, 90, 0, 480, 60, 30, 0},
        {"diário: totais somam dias e faixas", 3, 180, 60, 1380, 120, 60, 0},
        {"mensal: faixas do dia zeradas", 4, 90, 0, 480, 0, 0, 0},
        {"mensal: totais recalculam as faixas sobre o total", 7, 180, 60, 1380, 60, 60, 60},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        const Registro& l = linhas[c.linha];
        EXPECT_EQ(minutos(l, "H_extra"), c.extra);
        EXPECT_EQ(minutos(l, "H_falta"), c.falta);
        EXPECT_EQ(minutos(l, "H_trab"), c.trabalhado);
        EXPECT_EQ(minutos(l, "extra1t1"), c.f1);
        EXPECT_EQ(minutos(l, "extra1t2"), c.f2);
        EXPECT_EQ(minutos(l, "extra1t3"), c.f3);
        // The label "50" comes from VALOREXTRATIPO1F1 and appears on day and TOTAIS rows alike.
        EXPECT_EQ(l.texto(s("vextra1t1")), s("50"));
    }
    EXPECT_EQ(linhas[3].texto(s("Ponto")), s("TOTAIS"));
    EXPECT_EQ(linhas[7].texto(s("Ponto")), s("TOTAIS"));
    // Run totals double one employee's figures: 2 × 180 extra, 2 × 60 absent and 2 × 1380 worked.
    EXPECT_EQ(r.totais.extra, 360);
    EXPECT_EQ(r.totais.falta, 120);
    EXPECT_EQ(r.totais.trabalhado, 2760);
}

TEST_F(Execucao, funcionarioSemHorarioFicaDeForaEAvisaNoFim) {
    funcionario({"ANA", "00001"});
    // An empty schedule code and one that matches no HORATRAB row ("999") are treated the same:
    // the employee is skipped, listed in semHorario, and one warning is shown at the end.
    funcionario({"BRUNO", "00002", true, false, "", ""});
    funcionario({"CARLOS", "00003", true, false, "", "999"});
    const auto r = executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()});
    ASSERT_TRUE(r.concluido());
    EXPECT_EQ(r.semHorario, (QStringList{s("00002"), s("00003")}));
    EXPECT_EQ(mensagens(), QStringList{s("Existe funcionário sem horário de trabalho!")});
    EXPECT_EQ(tbtemp().size(), 2);
}

TEST_F(Execucao, funcionarioSemParametroEncerraSemSaida) {
    funcionario({"ANA", "00001"});
    // Unlike a missing schedule, one employee without parameters refuses the whole run, so even
    // ANA gets no rows.
    funcionario({"BRUNO", "00002", true, false, "", "001", ""});
    const auto r = executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()});
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    EXPECT_EQ(mensagens(), QStringList{s("Existe funcionário sem parâmetro associado!")});
    EXPECT_TRUE(tbtemp().isEmpty());
}

TEST_F(Execucao, cancelarParaAntesDoProximoFuncionarioSemSaida) {
    funcionario({"ANA", "00001"});
    funcionario({"BRUNO", "00002"});
    // a previous run's rows must not survive a cancelled run
    ASSERT_TRUE(executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()}).concluido());
    ASSERT_EQ(tbtemp().size(), 4);
    // The dialog is scripted to cancel once one progress step has gone by. The run ends as
    // Cancelado with no message, and TBTEMP is left empty rather than holding the earlier run's
    // four rows.
    dialogo.cancelarApos(1);
    const auto r = executar({s("05/03/2007"), s("06/03/2007"), {}, todosOsDias()});
    EXPECT_EQ(r.desfecho, Desfecho::Cancelado);
    EXPECT_TRUE(tbtemp().isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST(TextoProgresso, mostraContagemNumeroENome) {
    EXPECT_EQ(textoProgressoExecucao(2, 7, Funcionario{s("00123"), s("FULANO"), {}, {}}),
              s("Número de Funcionários a serem processados: 2/7\n"
                "Processando funcionário nº.: 00123\n"
                "Nome do Funcionário: FULANO"));
}

TEST(TextoDuracao, diasEmHorasEMinutos) {
    struct Caso {
        const char* regra;
        double dias;
        const char* texto;
    };
    const Caso casos[] = {
        {"zero", 0, "000:00"},
        {"meio dia e uma hora e meia", 0.5625, "013:30"},
        {"um dia e meio", 1.5, "036:00"},
        {"arredondamento a 60 minutos soma uma hora", 0.999999, "024:00"},
        {"38 horas e 7 minutos de minutos inteiros", 2287 / 1440.0, "038:07"},
        {"acima de 999 horas com quatro dígitos", 1000 / 24.0, "1000:00"},
        {"negativo", -90 / 1440.0, "-001:30"},
        {"meio minuto arredonda ao par (abaixo)", 0.5 / 1440.0, "000:00"},
        {"um minuto e meio arredonda ao par (acima)", 1.5 / 1440.0, "000:02"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(textoDuracaoDias(c.dias), s(c.texto));
    }
    // The second argument widens the hour field; here five digits give 00036:00.
    EXPECT_EQ(textoDuracaoDias(1.5, 5), s("00036:00"));
}

TEST(TextoDuracao, colunaEDiferenca) {
    // Zero prints as a dash column instead of 000:00.
    EXPECT_EQ(textoColunaDuracao(0), s("    -"));
    EXPECT_EQ(textoColunaDuracao(0.5625), s("013:30"));
    // Both cases match the first argument plus the second minus the third: 120 + 0 − 210 = −90
    // minutes, and 120 + 30 − 60 = 90.
    EXPECT_EQ(textoDiferenca(120 / 1440.0, 0, 210 / 1440.0), s("Diferença (Extras - Faltas): -001:30"));
    EXPECT_EQ(textoDiferenca(120 / 1440.0, 30 / 1440.0, 60 / 1440.0), s("Diferença (Extras - Faltas): 001:30"));
}

} // namespace

/// An inserted punch is printed with "i" in the day's punch text, also when it is of the day after the
/// period and closes the period's last night; the run keeps the treated days for the disregarded
/// originals of the mirror.
TEST_F(Execucao, marcacoesTratadasNoPontoDoDia) {
    funcionario({"ANA", "00001"});
    // Schedule 002 runs 22:00 to 06:00 every day from Domingo to Sabado, so BRUNO's shift on 05/03
    // closes on the morning of 06/03.
    Registro noite = horarioPadrao(s("002"));
    for (int dia = Domingo; dia <= Sabado; ++dia) {
        noite.define(campoMarcaDia(dia, 0), s("22:00"));
        noite.define(campoMarcaDia(dia, 1), s("06:00"));
    }
    ASSERT_TRUE(banco->inserir(s("HORATRAB"), noite).ok());
    funcionario({"BRUNO", "00002", true, false, "", "002"});

    const QDate segunda(2007, 3, 5);
    // ORIGINAIS keeps the punches as first recorded, while PONTOS holds the treated ones. ANA's
    // originals include 12:01 and 13:00, which the treatments below disregard and alter to 13:05.
    for (const char* hora : {"08:00", "12:00", "12:01", "13:00", "17:00"})
        ASSERT_TRUE(banco
                        ->inserir(s("ORIGINAIS"), Registro{{s("MATRICULA"), s("00001")},
                                                           {s("DIA"), segunda},
                                                           {s("HORABATIDA"), s(hora)}})
                        .ok());
    bater("00001", segunda, {s("08:00"), s("12:00"), s("13:05"), s("17:00")});
    ASSERT_TRUE(banco
                    ->inserir(s("ORIGINAIS"), Registro{{s("MATRICULA"), s("00002")},
                                                       {s("DIA"), segunda},
                                                       {s("HORABATIDA"), s("22:00")}})
                    .ok());
    bater("00002", segunda, {s("22:00")});
    bater("00002", segunda.addDays(1), {s("06:00")});
    const Autor autor{s("Supervisor"), s("ana"), s("estacao1")};
    // Three treatments are recorded: a disregarded punch, an altered punch and an inserted punch.
    // The altered 13:05 and the inserted 06:00 are both printed with "i".
    ASSERT_TRUE(registrarTratamentos(
        *banco, autor,
        {{s("00001"), segunda, s("12:01"), {}, TipoTratamento::Desconsiderada, s("Marcação indevida")},
         {s("00001"), segunda, s("13:00"), s("13:05"), TipoTratamento::Alterada, s("Ajuste do intervalo")},
         {s("00002"), segunda.addDays(1), {}, s("06:00"), TipoTratamento::Inserida, s("Esquecimento")}}));

    const auto r = executar({s("05/03/2007"), s("05/03/2007"), {}, todosOsDias()});
    ASSERT_EQ(r.desfecho, Desfecho::Concluido);
    const QList<Registro> linhas = tbtemp();
    // There are two rows per employee. BRUNO's 06:00 of 06/03 lies outside the one-day period but
    // still appears in the 05/03 row.
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0].texto(s("Ponto")), s(" - 08:00 - 12:00 - 13:05i - 17:00"));
    EXPECT_EQ(minutos(linhas[0], "H_trab"), 480)
        << "the mark is only printed: 13:05 is within 13:00's tolerance";
    EXPECT_EQ(linhas[2].texto(s("Matricula")), s("00002"));
    EXPECT_EQ(linhas[2].texto(s("Ponto")), s(" - 22:00 - 06:00i"));

    const DiaTratado ana = r.tratados.value(chaveDia(s("00001"), segunda));
    // The altered original 13:00 counts as disregarded too. It follows 12:01, each with the reason
    // given in its treatment.
    ASSERT_EQ(ana.desconsideradas.size(), 2);
    EXPECT_EQ(ana.desconsideradas[0].hora, s("12:01"));
    EXPECT_EQ(ana.desconsideradas[0].motivo, s("Marcação indevida"));
    EXPECT_EQ(ana.desconsideradas[1].hora, s("13:00"));
    EXPECT_EQ(ana.desconsideradas[1].motivo, s("Ajuste do intervalo"));
}
