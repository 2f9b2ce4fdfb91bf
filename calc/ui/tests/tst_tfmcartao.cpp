/*
 * Drives the time-card window against a temporary company database, with one test per behaviour.
 * init seeds a weekday schedule, default parameters, two employees and one day of punches. cleanup
 * drops that company, so every test slot starts from the same data. Each test builds a window on
 * the company's session with a DialogoRoteiro that records the messages instead of showing them.
 * It captures the delivered document through definirSaida, sets the period through
 * campoInicio/campoFim, and then clicks botaoRelatorio or calls executar.
 */
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "calc/ui/grupofuncionarios.h"
#include "calc/ui/tfmcartao.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace cronvel;
using storage::Registro;

namespace {
// Converts UTF-8 literals, so accented expected texts such as "Cartão" and "Período" compare as
// written.
QString s(const char* t) {
    return QString::fromUtf8(t);
}
} // namespace

/// A company with the day shift 08:00-12:00/13:00-17:00 on weekdays, default parameters, ANA 00001
/// (active, who worked until 17:40 on Monday 4 March 2024) and CARLOS 00002 (inactive).
class TstTfmCartao : public QObject {
    Q_OBJECT

private:
    // Created by init and destroyed by cleanup; its session and database back every window built
    // in a test.
    std::unique_ptr<teste::EmpresaTemporaria> empresa;

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>(s("PADARIA CENTRAL"));
        QVERIFY(empresa->valido());
        auto& b = *empresa->banco();
        Registro horario = calc::horarioPadrao(s("001"));
        // Each weekday gets four marks, and the index i picks the mark slot through campoMarcaDia:
        // entry, lunch out, lunch back, exit.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        // INI1 gets the same 08:00 as the first mark of each weekday.
        horario.define(s("INI1"), s("08:00"));
        QVERIFY(b.inserir(s("HORATRAB"), horario).ok());
        QVERIFY(b.inserir(s("PARAMETR"), calc::parametrosPadrao(s("001"))).ok());
        // ATIVO is the only field that differs between the two employees; CARLOS being inactive is
        // what later tests rely on to see him calculated but not printed.
        for (const auto& [nome, matricula, ativo] :
             {std::tuple{"ANA SOUZA", "00001", true}, std::tuple{"CARLOS DIAS", "00002", false}})
            QVERIFY(b.inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                     {s("DES_DOCTO"), s(matricula)},
                                                     {s("FAIXAHORARIO"), s("001")},
                                                     {s("PARAMETRO"), s("001")},
                                                     {s("ATIVO"), ativo}})
                        .ok());
        // Only ANA punches, and only on Monday 4 March: her 17:40 exit is 40 minutes past the
        // 17:00 scheduled end, and Tuesday 5 March has no punches at all.
        for (const char* hora : {"08:00", "12:00", "13:00", "17:40"})
            QVERIFY(b.inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00001")},
                                                    {s("DIA"), QDate(2024, 3, 4)},
                                                    {s("HORABATIDA"), s(hora)}})
                        .ok());
    }
    void cleanup() { empresa.reset(); }

    void relatorioEntregaOCartaoDoPeriodo() {
        DialogoRoteiro dialogo;
        TfmCartao janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.windowTitle(), s("Cartão de Ponto"));
        QList<relatorios::Documento> saidas;
        // Collects each delivered document instead of printing it, so its bands can be inspected.
        janela.definirSaida([&](const relatorios::Documento& d) { saidas << d; });
        janela.campoInicio()->definirData(QDate(2024, 3, 4));
        janela.campoFim()->definirData(QDate(2024, 3, 5));
        QTest::mouseClick(janela.botaoRelatorio(), Qt::LeftButton);
        // On failure, prints the first recorded message to show why the run complained.
        QVERIFY2(dialogo.mensagens().isEmpty(), qPrintable(dialogo.mensagens().value(0).texto));
        QCOMPARE(saidas.size(), 1);
        const relatorios::Documento& doc = saidas.first();
        QCOMPARE(doc.paginas.size(), 1); // the inactive employee is not printed
        // The last header band holds the spaced-out title followed by the chosen period.
        const QStringList cabecalho = doc.faixas(relatorios::Faixa::Tipo::Cabecalho).last().textos();
        QCOMPARE(cabecalho,
                 QStringList{s("C A R T Ã O  D E  P O N T O  -  Período: 04/03/2024 a 05/03/2024")});
        QStringList titulos;
        for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::TituloColunas))
            titulos << f.textos();
        // The three group headings come first, then the date column and one start/end pair per
        // group.
        QCOMPARE(titulos, (QStringList{s("PERIODO 1"), s("PERIODO 2"), s("EXTRAS"), s("Data"), s("Início"),
                                       s("Fim"), s("Início"), s("Fim"), s("Início"), s("Fim")}));
        const auto detalhes = doc.faixas(relatorios::Faixa::Tipo::Detalhe);
        QCOMPARE(detalhes.size(), 2);
        // Monday shows the four scheduled punches, then the extras pair 17:00-17:40 taken from the
        // 17:40 exit.
        QCOMPARE(detalhes[0].textos(), (QStringList{s("04/03/2024"), s("08:00"), s("12:00"), s("13:00"),
                                                    s("17:00"), s("17:00"), s("17:40")}));
        // Tuesday, without punches, shows FALTA in each of the four slots and leaves both extras
        // cells empty.
        QCOMPARE(detalhes[1].textos(),
                 (QStringList{s("05/03/2024"), s("FALTA"), s("FALTA"), s("FALTA"), s("FALTA"), {}, {}}));
        QString resumo;
        for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Resumo))
            resumo += f.textos().join(QLatin1Char('|')) + QLatin1Char('\n');
        QVERIFY2(resumo.contains(s("Nome:|ANA SOUZA")), qPrintable(resumo));
        QVERIFY(resumo.contains(s("Horários:|08:00")));
        QVERIFY(resumo.contains(s("Assinatura")));
    }

    void periodoOuSelecaoRecusadosNaoEntregamNada() {
        // Each case gives the rule under test, the period, the matrícula to choose and the exact
        // warnings expected.
        const struct {
            const char* regra;
            QDate inicio;
            QDate fim;
            const char* matricula;
            QStringList avisos;
        } casos[] = {
            {"início em branco", {}, QDate(2024, 3, 5), "", {s("Período incompleto !")}},
            {"fim antes do início",
             QDate(2024, 3, 5),
             QDate(2024, 3, 4),
             "",
             {s("Período final menor que período inicial!")}},
            {"inativo escolhido: calculado e não impresso",
             QDate(2024, 3, 4),
             QDate(2024, 3, 5),
             "00002",
             {}},
        };
        // A fresh dialog and window per case, so warnings and deliveries from one case cannot leak
        // into the next.
        for (const auto& c : casos) {
            DialogoRoteiro dialogo;
            TfmCartao janela(empresa->sessao(), dialogo);
            bool entregou = false;
            janela.definirSaida([&](const relatorios::Documento&) { entregou = true; });
            janela.campoInicio()->definirData(c.inicio);
            janela.campoFim()->definirData(c.fim);
            // Only the third case passes a matrícula; the first two are meant to be refused on the
            // period alone.
            janela.funcionarios()->escolherFuncionario(s(c.matricula), s("CARLOS DIAS"));
            // executar must return false in all three cases, including the inactive employee, who
            // produces no warning.
            QVERIFY2(!janela.executar(), c.regra);
            QVERIFY2(!entregou, c.regra);
            QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso), c.avisos);
            QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).isEmpty(), c.regra);
        }
    }

    // The first window lives in an inner scope, so it is rejected and destroyed before the second
    // one reads the remembered period.
    void multiSelecaoLimpaFuncionarioEFiltroEPeriodoLembrado() {
        DialogoRoteiro dialogo;
        {
            TfmCartao janela(empresa->sessao(), dialogo);
            GrupoFuncionarios* grupo = janela.funcionarios();
            QVERIFY(!grupo->ordemNome()->isVisibleTo(&janela)); // the card has no order choice
            QCOMPARE(grupo->tipoFiltro()->itemText(grupo->tipoFiltro()->count() - 1), s("Horário"));
            grupo->escolherFuncionario(s("00001"), s("ANA SOUZA"));
            // Picks a filter type and code so the test can see that multi-selection clears them
            // both.
            grupo->tipoFiltro()->setCurrentIndex(1);
            grupo->escolherFiltroCodigo(s("010"), s("PADARIA"));
            // Turning multi-selection on must empty the employee and the filter in selecao() as
            // well as in the visible fields.
            grupo->multiSelecao()->setChecked(true);
            const calc::SelecaoFuncionarios selecao = grupo->selecao();
            QVERIFY(selecao.multiSelecao);
            QVERIFY(selecao.matricula.isEmpty());
            QCOMPARE(selecao.filtro, calc::FiltroRelatorio::Nenhum);
            QVERIFY(selecao.codigoFiltro.isEmpty());
            QVERIFY(grupo->campoFuncionario()->text().isEmpty());
            QVERIFY(grupo->campoFiltro()->text().isEmpty());
            janela.show();
            janela.campoInicio()->definirData(QDate(2024, 2, 1));
            janela.campoFim()->definirData(QDate(2024, 2, 29));
            janela.reject();
        }
        // After the first window is rejected and destroyed, the session holds the February period
        // that was typed into it.
        QCOMPARE(empresa->sessao().periodoLembrado().inicio, QDate(2024, 2, 1));
        QCOMPARE(empresa->sessao().periodoLembrado().fim, QDate(2024, 2, 29));
        TfmCartao outra(empresa->sessao(), dialogo);
        // A new window opens with the remembered start date already filled in.
        QCOMPARE(outra.campoInicio()->data(), std::optional<QDate>(QDate(2024, 2, 1)));
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstTfmCartao)
#include "tst_tfmcartao.moc"
