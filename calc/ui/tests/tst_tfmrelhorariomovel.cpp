/*
 * Checks the moving-schedule report window and the schedule chart function on a temporary company.
 * init stores one active and one inactive employee with shifts in TURNOS. Each test works the
 * window through its fields and by clicking the report button by its text, as a user would. It
 * reads back the detail bands, plus the questions and warnings queued in DialogoRoteiro. The gerar
 * helper turns "no document was produced" into an empty optional.
 */
#include "calc/ui/grupofuncionarios.h"
#include "calc/ui/tfmrelhorariomovel.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace cronvel;

class TstRelHorarioMovel : public QObject {
    Q_OBJECT

    /// The detail lines of the document the window produced; nothing when it produced none.
    std::optional<QList<QStringList>> gerar(TfmRelHorarioMovel& janela) {
        std::optional<QList<QStringList>> linhas;
        janela.definirSaida([&](const relatorios::Documento& doc) {
            // emplace marks that the output ran even when the document has no detail bands, so an
            // empty list stays distinct from no document.
            linhas.emplace();
            for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Detalhe))
                *linhas << f.textos();
        });
        // Every button whose text is R&elatório is clicked. The run therefore goes through the
        // same signal a user triggers, not through a method call.
        for (auto* botao : janela.findChildren<QPushButton*>())
            if (botao->text() == QStringLiteral("R&elatório"))
                botao->click();
        return linhas;
    }

private slots:
    // Shift dates are stored as year/month/day text. 00001 has a start of 08:00 on the 2nd and an
    // empty start on the 3rd. The inactive 00003 starts at 06:00 on the 2nd. Every shift ends at
    // 12:00.
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>("PADARIA CENTRAL");
        QVERIFY(empresa->valido());
        auto& b = *empresa->banco();
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00001"}, {"ATIVO", true}}).ok());
        QVERIFY(
            b.inserir("ARQUIVO", {{"NOM_USER", "CARLOS"}, {"DES_DOCTO", "00003"}, {"ATIVO", false}}).ok());
        for (const auto& [matricula, data, e1] :
             {std::tuple{"00001", "2026/03/02", "08:00"}, std::tuple{"00001", "2026/03/03", ""},
              std::tuple{"00003", "2026/03/02", "06:00"}})
            QVERIFY(
                b.inserir(
                     "TURNOS",
                     {{"MATRICULA", matricula}, {"DATA", data}, {"TRAB", true}, {"E1", e1}, {"S1", "12:00"}})
                    .ok());
    }
    void cleanup() { empresa.reset(); }

    // For this report the employee group hides multi-selection and the name-order box, and its
    // filter types start with an empty entry.
    void janelaMostraSoFuncionarioFiltroEPeriodo() {
        DialogoRoteiro dialogo;
        TfmRelHorarioMovel janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Horário Móvel"));
        QVERIFY(janela.funcionarios()->multiSelecao()->isHidden());
        QVERIFY(janela.funcionarios()->ordemNome()->parentWidget()->isHidden());
        QStringList tipos;
        for (int i = 0; i < janela.funcionarios()->tipoFiltro()->count(); ++i)
            tipos << janela.funcionarios()->tipoFiltro()->itemText(i);
        QCOMPARE(tipos, QStringList({"", "Depto", "Setor", "C. Custo", "Cargo"}));
    }

    // With no employee chosen, only 00001's two days come out, and the 06:00 shift of the inactive
    // employee is absent. The empty start on the 3rd prints as "   -".
    void relatorioDoFuncionarioEscolhido() {
        DialogoRoteiro dialogo;
        TfmRelHorarioMovel janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2026, 3, 1));
        janela.campoFim()->definirData(QDate(2026, 3, 3));
        const auto todos = gerar(janela);
        QVERIFY(todos.has_value());
        QCOMPARE(*todos, QList<QStringList>({{"02/03/2026", "08:00", "12:00", "", "", "Trabalho"},
                                             {"03/03/2026", "   -", "12:00", "", "", "Trabalho"}}));
        janela.campoFim()->definirData(QDate(2026, 3, 2));
        janela.funcionarios()->escolherFuncionario("00003", "CARLOS");
        // The answer is queued before the run. Choosing the inactive employee makes the window ask
        // whether to show the report, and true lets it go on.
        dialogo.responder(true);
        const auto inativo = gerar(janela);
        QVERIFY(inativo.has_value());
        QCOMPARE(*inativo, QList<QStringList>({{"02/03/2026", "06:00", "12:00", "", "", "Trabalho"}}));
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList({QStringLiteral("Funcionário INATIVO, exibir relatório?")}));
        // Answering no to the same question stops the run, so no document reaches the output.
        dialogo.responder(false);
        QVERIFY(!gerar(janela).has_value());
    }

    // Both cases are rejected before any document is built. An empty start gives the incomplete
    // message, and a start after the end gives the order message, each as one Aviso.
    void periodoRecusadoNaoGeraNada() {
        const struct {
            const char* inicio;
            const char* fim;
            const char* mensagem;
        } casos[] = {{"", "03/03/2026", "Período incompleto !"},
                     {"04/03/2026", "03/03/2026", "Período final menor que período inicial!"}};
        for (const auto& c : casos) {
            DialogoRoteiro dialogo;
            TfmRelHorarioMovel janela(empresa->sessao(), dialogo);
            janela.campoInicio()->setText(c.inicio);
            janela.campoFim()->setText(c.fim);
            QVERIFY(!gerar(janela).has_value());
            QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                     QStringList({QString::fromUtf8(c.mensagem)}));
        }
    }

    // Closing with reject inside the inner scope stores the typed period in the session before the
    // window is destroyed. A window built afterwards reads that start date back.
    void periodoFicaLembradoAoFechar() {
        DialogoRoteiro dialogo;
        {
            TfmRelHorarioMovel janela(empresa->sessao(), dialogo);
            janela.show();
            janela.campoInicio()->definirData(QDate(2026, 2, 1));
            janela.campoFim()->definirData(QDate(2026, 2, 28));
            janela.reject();
        }
        QCOMPARE(empresa->sessao().periodoLembrado().inicio, QDate(2026, 2, 1));
        QCOMPARE(empresa->sessao().periodoLembrado().fim, QDate(2026, 2, 28));
        TfmRelHorarioMovel outra(empresa->sessao(), dialogo);
        QCOMPARE(outra.campoInicio()->data(), std::optional<QDate>(QDate(2026, 2, 1)));
    }

    // executarQuadroHorarios takes the output directly and returns success. With this data only
    // the active employee gets a line, and its empty schedule fields print with their fixed " Hs"
    // and " às  Hs" suffixes.
    void quadroDeHorariosSaiDeUmaVez() {
        DialogoRoteiro dialogo;
        QList<QStringList> linhas;
        QVERIFY(executarQuadroHorarios(empresa->sessao(), dialogo, [&](const relatorios::Documento& doc) {
            for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Detalhe))
                linhas << f.textos();
        }));
        QCOMPARE(linhas,
                 QList<QStringList>({{"ANA", "", "", " Hs", QStringLiteral(" às  Hs"), " Hs", "", ""}}));
        QVERIFY(dialogo.erros().isEmpty());
    }

private:
    std::unique_ptr<teste::EmpresaTemporaria> empresa;
};

QTEST_MAIN(TstRelHorarioMovel)
#include "tst_tfmrelhorariomovel.moc"
