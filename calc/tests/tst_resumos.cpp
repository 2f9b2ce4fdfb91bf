/*
 * Tests the summary reports built from the temporary TBTEMP table. A fixture opens a temporary
 * company and creates TBTEMP in the session's temp database. Its helpers add daily rows to TBTEMP,
 * and employees and punches to the company database. Each fixture test fills these tables and then
 * calls one report (occurrences, grand total, unauthorised overtime, daily presence or chart
 * totals). It checks both the returned values and what the call left in, or wrote to, the temp
 * tables. Plain tests cover the text and slice helpers, and the multi-selection explanation driven
 * through a scripted dialog.
 */
#include "calc/duracoes.h"
#include "calc/grafico.h"
#include "calc/multiselecao.h"
#include "calc/ocorrencias.h"
#include "calc/presencas.h"
#include "calc/totalgeral.h"
#include "core/dialogoroteiro.h"
#include "core/storage/catalogue.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::calc;
using storage::Registro;

namespace {

// Literals are read as UTF-8, so accented labels such as "Funcionário" and "Período" compare
// correctly.
QString s(const char* texto) {
    return QString::fromUtf8(texto);
}
// Durations are stored as fractions of a day: 60 minutes is 60 / 1440 ≈ 0.0417.
double minutos(int m) {
    return m / (24.0 * 60.0);
}

class Resumos : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before the body runs. The TBTEMP definition comes from the
    // catalogue for Lugar::Temp and is created in the temp database that the reports receive.
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        temp = empresa.sessao().bancoTemp();
        storage::Tabela def = *storage::tabela(s("TBTEMP"), storage::Lugar::Temp);
        ASSERT_TRUE(temp->criarTabela(def));
    }

    // One TBTEMP row. Ponto holds either the marks or a marker such as "TOTAIS" or "Falta", and
    // interjornada defaults to 0 so most rows can leave it out.
    struct Linha {
        const char* matricula;
        QDate data;
        const char* tipo;
        const char* ponto;
        int trab, extra, falta, trabNoturno, extraNoturno; // minutes
        int interjornada = 0;
    };

    void tbtemp(const QList<Linha>& linhas) {
        for (const Linha& l : linhas) {
            // Every minute field goes through minutos, so the table holds fractions of a day, as
            // the reports expect.
            Registro r{{s("Matricula"), s(l.matricula)},
                       {s("Tipo"), s(l.tipo)},
                       {s("Ponto"), s(l.ponto)},
                       {s("H_trab"), minutos(l.trab)},
                       {s("H_extra"), minutos(l.extra)},
                       {s("H_falta"), minutos(l.falta)},
                       {s("H_trab_an"), minutos(l.trabNoturno)},
                       {s("H_extra_an"), minutos(l.extraNoturno)},
                       {s("H_interjornada"), minutos(l.interjornada)}};
            // Rows given {} as the date, such as the totals rows, get no Data field at all,
            // because a default QDate is invalid.
            if (l.data.isValid())
                r.define(s("Data"), l.data);
            ASSERT_TRUE(temp->inserir(s("TBTEMP"), r).ok());
        }
    }

    // Adds an employee to ARQUIVO: NOM_USER holds the name, DES_DOCTO the registration number and
    // ATIVO whether it counts.
    void funcionario(const char* nome, const char* matricula, bool ativo) {
        ASSERT_TRUE(empresa.banco()
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                         {s("DES_DOCTO"), s(matricula)},
                                                         {s("ATIVO"), ativo}})
                        .ok());
    }

    // Adds one punch to PONTOS, with the time kept as text.
    void bater(const char* matricula, const QDate& dia, const char* hora) {
        ASSERT_TRUE(empresa.banco()
                        ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                        {s("DIA"), dia},
                                                        {s("HORABATIDA"), s(hora)}})
                        .ok());
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> temp;
};

// The two days are consecutive, so a punch on the first day can be checked against presence on the
// second.
const QDate dia1(2007, 3, 5);
const QDate dia2(2007, 3, 6);

// A day is kept only when it has overtime, night overtime, absence or short rest, has no
// observation in Tipo, and is not a totals row. When a day has both absence and overtime, the
// absence is listed first.
TEST_F(Resumos, ocorrenciasFiltramTbtempEGravamTbtempoc) {
    tbtemp({
        {"00001", dia1, "", "08:00 12:00 13:00 17:00", 480, 0, 0, 0, 0},  // no overtime nor absence: out
        {"00001", dia2, "", "08:00 12:00 13:00 18:00", 540, 60, 0, 0, 0}, // overtime: "Extras"
        {"00001", {}, "", "TOTAIS", 1020, 60, 0, 0, 0},                   // totals row: out
        {"00002", dia1, "MEDICO", "08:00 12:00", 240, 0, 240, 0, 0},      // explained by an observation: out
        {"00002", dia2, "", "Falta", 0, 0, 480, 0, 0},                    // absence: "Horas de Falta"
        {"00003", dia1, "", "22:00 06:00", 0, 0, 0, 420, 60},             // night overtime only: "Extras"
        {"00003", dia2, "", "08:00 11:00 13:00 19:00", 540, 120, 60, 0, 0}, // both, absence first
        {"00004", dia2, "", "08:00 12:00 13:00 17:00", 480, 0, 0, 0, 0, 120}, // short rest: "Interjornada"
    });
    // Besides returning the flagged days, the call cuts TBTEMP down to those days and writes
    // TBTEMPOC, as checked below.
    const auto dias = gerarOcorrencias(*temp);
    ASSERT_TRUE(dias) << dias.erro().toStdString();

    struct Esperado {
        const char* matricula;
        QDate data;
        QStringList ocorrencias;
    };
    const QList<Esperado> esperados{
        {"00001", dia2, {s("Extras")}},
        {"00002", dia2, {s("Horas de Falta")}},
        {"00003", dia1, {s("Extras")}},
        {"00003", dia2, {s("Horas de Falta"), s("Extras")}},
        {"00004", dia2, {s("Interjornada")}},
    };
    ASSERT_EQ(dias->size(), esperados.size());
    // Built from the expectations as one "number date occurrence" line per occurrence, in the
    // order listed, to compare with TBTEMPOC read in rowid order.
    QStringList tbtempoc;
    for (qsizetype i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dias->at(i).matricula, s(esperados[i].matricula));
        EXPECT_EQ(dias->at(i).data, esperados[i].data);
        EXPECT_EQ(dias->at(i).ocorrencias, esperados[i].ocorrencias);
        for (const QString& o : esperados[i].ocorrencias)
            tbtempoc << s(esperados[i].matricula) + s(" ") + esperados[i].data.toString(Qt::ISODate) +
                            s(" ") + o;
    }
    // Entry 3 is employee 00003 on the second day; its 120 minutes of overtime and 60 of absence
    // come back as fractions of a day.
    EXPECT_DOUBLE_EQ(dias->at(3).extra, minutos(120));
    EXPECT_DOUBLE_EQ(dias->at(3).falta, minutos(60));
    // The night shift's marks text is returned unchanged.
    EXPECT_EQ(dias->at(2).ponto, s("22:00 06:00"));

    // TBTEMP keeps only the remaining days, TBTEMPOC one row per occurrence in order.
    const auto restantes =
        temp->consulta(s("TBTEMP"), s("SELECT Matricula, Data FROM TBTEMP ORDER BY rowid"));
    ASSERT_TRUE(restantes);
    EXPECT_EQ(restantes->size(), esperados.size());
    const auto oc = temp->consulta(s("TBTEMPOC"), s("SELECT * FROM TBTEMPOC ORDER BY rowid"));
    ASSERT_TRUE(oc);
    QStringList lidas;
    for (const Registro& r : oc.valor())
        lidas << r.texto(s("Matricula")) + s(" ") + r.data(s("Data")).toString(Qt::ISODate) + s(" ") +
                     r.texto(s("OCORRENCIA"));
    EXPECT_EQ(lidas, tbtempoc);
}

// Only the TOTAIS rows are returned and left in TBTEMP: two of the four rows.
TEST_F(Resumos, totalGeralGuardaSoAsLinhasDeTotais) {
    tbtemp({
        {"00001", dia1, "", "08:00 12:00 13:00 17:00", 480, 0, 0, 0, 0},
        {"00001", {}, "", "TOTAIS", 2287, 120, 210, 0, 0},
        {"00002", dia1, "", "Falta", 0, 0, 480, 0, 0},
        {"00002", {}, "", "TOTAIS", 36000, 0, 480, 90, 15},
    });
    const auto totais = gerarTotalGeral(*temp);
    ASSERT_TRUE(totais) << totais.erro().toStdString();
    ASSERT_EQ(totais->size(), 2);
    EXPECT_EQ(totais->at(0).matricula, s("00001"));
    EXPECT_DOUBLE_EQ(totais->at(0).trabalho, minutos(2287));
    EXPECT_DOUBLE_EQ(totais->at(1).extraNoturno, minutos(15));
    const auto restantes = temp->consulta(s("TBTEMP"), s("SELECT Ponto FROM TBTEMP"));
    ASSERT_TRUE(restantes);
    EXPECT_EQ(restantes->size(), 2);
    // Sums: work 2287 + 36000 = 38287 minutes = 638 h 07, shown as "00638:07" with 5 hour digits.
    // Absence 210 + 480 = 690 = 11 h 30.
    const TotalFuncionario soma = somarTotais(totais.valor());
    EXPECT_EQ(textoDuracaoDias(soma.trabalho, 5), s("00638:07"));
    EXPECT_EQ(textoDuracaoDias(soma.falta, 5), s("00011:30"));
    // Zero shows as a dash; 2287 minutes = 38 h 07 shows as "038:07" with three hour digits.
    EXPECT_EQ(textoColunaTotalGeral(0), s("   -"));
    EXPECT_EQ(textoColunaTotalGeral(minutos(2287)), s("038:07"));
}

// Between the period and the count comes one part. A chosen registration number shows the employee
// name, even with a filter type set. Otherwise a filter type that has a code shows its label with
// the description passed in. No code, multi-selection or no filter gives "Total Geral".
TEST(TotalGeral, cabecalhoPelaEscolhaDeFuncionarios) {
    const auto selecao = [](bool multi, const char* matricula, FiltroRelatorio filtro, const char* codigo) {
        SelecaoFuncionarios sel;
        sel.multiSelecao = multi;
        sel.matricula = s(matricula);
        sel.filtro = filtro;
        sel.codigoFiltro = s(codigo);
        return sel;
    };
    const struct {
        const char* regra;
        SelecaoFuncionarios selecao;
        const char* depois;
    } casos[] = {
        {"um funcionário escolhido", selecao(false, "00001", FiltroRelatorio::Depto, "001"), "   Funcionário: ANA"},
        {"filtro por departamento", selecao(false, "", FiltroRelatorio::Depto, "001"), "   Depto: VENDAS"},
        {"filtro por setor", selecao(false, "", FiltroRelatorio::Setor, "001"), "   Setor: VENDAS"},
        {"filtro por centro de custo", selecao(false, "", FiltroRelatorio::CCusto, "001"), "   C. Custo: VENDAS"},
        {"filtro por cargo", selecao(false, "", FiltroRelatorio::Cargo, "001"), "   Cargo: VENDAS"},
        {"filtro por horário", selecao(false, "", FiltroRelatorio::Horario, "001"), "   Faixa de Horário: VENDAS"},
        {"tipo de filtro sem código", selecao(false, "", FiltroRelatorio::Cargo, ""), "   Total Geral"},
        {"multi-seleção", selecao(true, "", FiltroRelatorio::Nenhum, ""), "   Total Geral"},
        {"todos", selecao(false, "", FiltroRelatorio::Nenhum, ""), "   Total Geral"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // "ANA" is passed as the employee name, "VENDAS" as the filter description and 12 as the
        // employee count.
        EXPECT_EQ(textoCabecalhoTotalGeral(s("01/03/2007"), s("31/03/2007"), caso.selecao, s("ANA"), s("VENDAS"), 12),
                  s("Período: 01/03/2007 a 31/03/2007") + s(caso.depois) + s("   Nr. de Funcionários: 12"));
    }
}

// Any day with overtime or night overtime is listed, observation or not; totals rows and days
// without overtime are left out.
TEST_F(Resumos, extrasNaoAutorizadasSaoOsDiasComExtras) {
    tbtemp({
        {"00001", dia1, "", "08:00 12:00 13:00 17:00", 480, 0, 0, 0, 0},
        {"00001", dia2, "MEDICO", "08:00 12:00 13:00 18:00", 540, 60, 0, 0, 0}, // an observation does not excuse it
        {"00001", {}, "", "TOTAIS", 1020, 60, 0, 0, 0},
        {"00002", dia1, "", "22:00 06:00", 0, 0, 0, 420, 30},
        {"00002", dia2, "", "Falta", 0, 0, 480, 0, 0},
    });
    const auto dias = lerDiasComExtras(*temp);
    ASSERT_TRUE(dias) << dias.erro().toStdString();
    ASSERT_EQ(dias->size(), 2);
    EXPECT_EQ(dias->at(0).data, dia2);
    EXPECT_DOUBLE_EQ(dias->at(0).extra, minutos(60));
    EXPECT_EQ(dias->at(1).matricula, s("00002"));
    EXPECT_DOUBLE_EQ(dias->at(1).extraNoturno, minutos(30));
}

TEST_F(Resumos, presencasDoDia) {
    // The insertion order differs from both number order and name order, so the sorting checks are
    // real.
    funcionario("CARLA", "00003", true);
    funcionario("ANA", "00002", true);
    funcionario("BRUNO", "00001", true);
    funcionario("DIRCEU", "00004", false);
    // 12:01 is added before 07:58, yet the output lists the punches by time.
    bater("00002", dia2, "12:01");
    bater("00002", dia2, "07:58");
    bater("00001", dia1, "23:50"); // only the day before: absent
    bater("00003", dia2, "00:10"); // ten past midnight of the date: present
    bater("00004", dia2, "08:00"); // inactive: not listed

    struct Caso {
        const char* regra;
        OrdemRelatorio ordem;
        ExibirPresenca exibir;
        QStringList esperado; // matrícula|presença|batidas
    };
    // Each punch is prefixed with " - ", and an absent employee has empty punch text.
    const QString ana = s("00002|Presente| - 07:58 - 12:01");
    const QString bruno = s("00001|Ausente|");
    const QString carla = s("00003|Presente| - 00:10");
    const QList<Caso> casos{
        {"all by number", OrdemRelatorio::Matricula, ExibirPresenca::Todos, {bruno, ana, carla}},
        {"all by name", OrdemRelatorio::Nome, ExibirPresenca::Todos, {ana, bruno, carla}},
        {"only absent", OrdemRelatorio::Matricula, ExibirPresenca::SoAusentes, {bruno}},
        {"only present", OrdemRelatorio::Matricula, ExibirPresenca::SoPresentes, {ana, carla}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // The employees and punches are read from the company database and the lines are written
        // to TBTEMP. Because the same fixture runs all four cases, TBTEMP matching each case
        // exactly shows that every call replaces the table rather than appending to it.
        const auto linhas = gerarPresencasDiario(*empresa.banco(), *temp, dia2, caso.ordem, caso.exibir);
        ASSERT_TRUE(linhas) << linhas.erro().toStdString();
        QStringList vistas;
        for (const LinhaPresenca& l : linhas.valor())
            vistas << l.matricula + s("|") + textoPresenca(l.presente) + s("|") + l.batidas;
        EXPECT_EQ(vistas, caso.esperado);
        const auto tabela = temp->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP ORDER BY rowid"));
        ASSERT_TRUE(tabela);
        QStringList gravadas;
        for (const Registro& r : tabela.valor())
            gravadas << r.texto(s("MATRICULA")) + s("|") + textoPresenca(r.flag(s("PRESENTE"))) + s("|") +
                            r.texto(s("Batidas"));
        EXPECT_EQ(gravadas, caso.esperado);
    }
}

// Only TOTAIS rows are summed: work 600 + 300 = 900, overtime 90 + 30 = 120, absence 30 + 240 =
// 270, night 20 + 40 = 60, night overtime 10 + 20 = 30. The daily rows are ignored.
TEST_F(Resumos, graficoSomaOsTotaisDosFuncionarios) {
    tbtemp({
        {"00001", dia1, "", "08:00 12:00", 480, 60, 30, 10, 5},
        {"00001", {}, "", "TOTAIS", 600, 90, 30, 20, 10},
        {"00002", dia1, "", "08:00 12:00", 240, 0, 240, 0, 0},
        {"00002", {}, "", "TOTAIS", 300, 30, 240, 40, 20},
    });
    const auto totais = lerTotaisGrafico(*temp);
    ASSERT_TRUE(totais);
    const TotaisGrafico esperados{minutos(900), minutos(120), minutos(270), minutos(60), minutos(30)};
    // EXPECT_NEAR allows for rounding in sums of day fractions, which need not be exact.
    for (int i = 0; i < fatiasDoGrafico; ++i)
        EXPECT_NEAR(totais.valor()[i], esperados[i], 1e-12) << i;

    struct Caso {
        const char* regra;
        std::array<bool, fatiasDoGrafico> marcadas;
        QStringList rotulos;
    };
    const QList<Caso> casos{
        {"all boxes, fixed order",
         {true, true, true, true, true},
         {s("Trabalho:blue"), s("Extras:green"), s("Falta:red"), s("Adicional noturno:navy"),
          s("Extra noturna:teal")}},
        {"unticked boxes leave their slices out",
         {false, true, false, false, true},
         {s("Extras:green"), s("Extra noturna:teal")}},
        {"no box, no slice", {false, false, false, false, false}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QStringList vistos;
        // Ticked slices keep the fixed order, and each slice's dias equals the total at the index
        // of its tipo.
        for (const Fatia& f : fatiasGrafico(totais.valor(), caso.marcadas)) {
            vistos << f.rotulo + s(":") + f.cor;
            EXPECT_DOUBLE_EQ(f.dias, totais.valor()[size_t(f.tipo)]);
        }
        EXPECT_EQ(vistos, caso.rotulos);
    }
}

// Slices with zero hours are dropped even when ticked. The legend reads label, hours as HHH:MM and
// the share with a decimal comma: 5700 of 6000 minutes is 95,0%, and 300 is 5,0%.
TEST(Grafico, fatiasSemHorasNaoSaoDesenhadasELegendaTrazValorEParte) {
    const auto minutos = [](int m) { return m / 1440.0; };
    const TotaisGrafico totais{minutos(5700), minutos(0), minutos(300), minutos(0), minutos(0)};
    const QList<Fatia> fatias = fatiasDesenhadas(totais, {true, true, true, true, true});
    ASSERT_EQ(fatias.size(), 2);
    EXPECT_EQ(fatias[0].rotulo, s("Trabalho"));
    EXPECT_EQ(fatias[1].rotulo, s("Falta"));
    const double total = minutos(6000);
    EXPECT_EQ(legendaFatia(fatias[0], total), s("Trabalho 095:00 (95,0%)"));
    EXPECT_EQ(legendaFatia(fatias[1], total), s("Falta 005:00 (5,0%)"));
    EXPECT_EQ(rotuloNaFatia(fatias[0], total), s("95,0%"));
    EXPECT_EQ(rotuloNaFatia(fatias[1], total), s("5,0%"));
    // A sliver keeps its legend entry but gets no label of its own.
    const Fatia fina{FatiaGrafico::Extras, s("Extras"), s("green"), minutos(20)};
    EXPECT_EQ(rotuloNaFatia(fina, total), QString());
    EXPECT_EQ(legendaFatia(fina, total), s("Extras 000:20 (0,3%)"));
    // All-zero totals draw no slice at all.
    EXPECT_TRUE(fatiasDesenhadas(TotaisGrafico{}, {true, true, true, true, true}).isEmpty());
}

// The same configuration is kept across the steps, so their order matters. Answering No keeps the
// explanation coming back, while Yes sets INFO1 and stops it.
TEST_F(Resumos, explicacaoDaMultiSelecaoAteInfo1) {
    Configuracao& config = empresa.sessao().configuracao();
    struct Passo {
        const char* regra;
        bool resposta;
        bool mostrada;
        bool info1Depois;
    };
    const QList<Passo> passos{
        {"first use shows it; No keeps showing it", false, true, false},
        {"shown again; Yes sets INFO1", true, true, true},
        {"INFO1 set: not shown", true, false, true},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.regra);
        // The scripted dialog gives the set answer to the question and records the texts it was
        // asked, which are checked against explicacaoMultiSelecao().
        DialogoRoteiro dialogo;
        dialogo.responder(p.resposta);
        EXPECT_EQ(explicarMultiSelecao(config, dialogo), p.mostrada);
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                  p.mostrada ? QStringList{explicacaoMultiSelecao()} : QStringList{});
        EXPECT_EQ(config.info1(), p.info1Depois);
    }
}

} // namespace
