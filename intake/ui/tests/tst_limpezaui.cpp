/*
 * Exercises the intake cleanup windows end to end through the main window's commands, against a
 * fresh temporary company that has two registered employees, 00123 and 00456. `init` and `cleanup`
 * build and tear down the company, a scripted dialog and the main window with the intake windows
 * registered, so no test sees another's rows. Modal windows are driven by `quandoAbrir`, whose
 * action runs inside the modal loop that `executarComando` enters. Those actions store what they
 * saw in locals, which the test checks once the command returns. Punches are read back through
 * `pontos` as sorted strings so they can be compared with literals.
 */
#include "intake/ui/janelasintake.h"
#include "intake/ui/tfmlimpeza.h"

#include "core/dialogoroteiro.h"
#include "core/senhas.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tests/colunasnome.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmsenha.h"
#include "testsupport/empresatemporaria.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace cronvel;
using namespace cronvel::intake::ui;
using storage::Registro;

namespace {

/// Acts on the modal window of type T as soon as it is the active one; polls from the event loop
/// without blocking, so windows that open one after the other can each have theirs. The watcher goes
/// away once it acted; a window that never opens leaves it to the test to remove (`QPointer` kept).
template <typename T> QPointer<QTimer> quandoAbrir(std::function<void(T*)> acao) {
    // The timer's parent is the application object, so a watcher whose window never opens is still
    // destroyed at application exit.
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        // `qobject_cast` yields null while no modal is active or the active one is of another
        // type, so polling simply continues.
        if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopping before the action matters because the action may start nested modal loops
            // (button clicks that open dialogs), where the timer would otherwise fire again and
            // run the action a second time; `deleteLater` defers deletion because this lambda is
            // running inside the timer's own signal.
            relogio->stop();
            relogio->deleteLater();
            acao(janela);
        }
    });
    // A 10 ms interval keeps the event loop free between checks, so the command under test keeps
    // running normally.
    relogio->start(10);
    return relogio;
}

// Matches the text exactly, mnemonic ampersand included (e.g. "&Inicia"), searching all
// descendants; returns null when nothing matches, which the callers check with QVERIFY or use
// directly.
template <typename T> T* filho(QWidget* janela, const QString& texto) {
    for (T* w : janela->findChildren<T*>())
        if (w->text() == texto)
            return w;
    return nullptr;
}

} // namespace

class TstLimpezaUi : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    // Scripted dialog shared by the window and the test: the test preloads answers (`digitar`,
    // `responder`) and afterwards reads the errors and the texts shown by type.
    std::unique_ptr<DialogoRoteiro> dialogo;
    std::unique_ptr<TfmPrincipal> principal;

    storage::Banco& banco() { return *empresa->banco(); }

    // A failing QVERIFY here returns from this helper only, but it still marks the running test as
    // failed.
    void ponto(const char* matricula, const QDate& dia, const char* hora) {
        QVERIFY(banco()
                    .inserir("PONTOS", Registro{{"MATRICULA", matricula}, {"DIA", dia}, {"HORABATIDA", hora}})
                    .ok());
    }

    /// Every punch as "matrícula dd/mm hh:mm", in order.
    QStringList pontos() {
        QStringList lidos;
        // The ORDER BY makes the list deterministic, so it can be compared with fixed literals.
        const auto linhas = banco().consulta(
            "PONTOS", "SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY MATRICULA, DIA, "
                      "HORABATIDA");
        for (const Registro& r : linhas.valor())
            lidos << QString("%1 %2 %3")
                         .arg(r.texto("MATRICULA"), r.data("DIA").toString("dd/MM"), r.texto("HORABATIDA"));
        return lidos;
    }

    int contar(const char* tabela) {
        // Counts by fetching every row; the table name is spliced into the SQL, so only fixed
        // names are passed.
        return int(banco().consulta(tabela, QString("SELECT * FROM %1").arg(tabela)).valor().size());
    }

private slots:
    // Runs before each test function, so each one starts with an empty punch table and the same
    // two registered employees.
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        dialogo = std::make_unique<DialogoRoteiro>();
        QVERIFY(banco().inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00123"}}).ok());
        QVERIFY(banco().inserir("ARQUIVO", {{"NOM_USER", "BRUNO"}, {"DES_DOCTO", "00456"}}).ok());
        principal = std::make_unique<TfmPrincipal>(empresa->sessao(), *dialogo);
        registrarJanelasIntake(*principal);
    }

    void cleanup() {
        // Reset in reverse order of creation, because the main window was built from the company's
        // session and the dialog.
        principal.reset();
        dialogo.reset();
        empresa.reset();
    }

    void eliminacaoEmSequenciaComTabelasFechadas() {
        const QDate dia(2024, 3, 1);
        for (const char* hora : {"08:00", "08:05", "08:12", "12:00"})
            ponto("00123", dia, hora);
        ponto("00456", dia, "08:03");
        QString titulo;
        bool fechadas = false;
        QStringList depoisDoErro;
        // Checks are made from inside the window because it closes before `executarComando`
        // returns.
        quandoAbrir<TfmExcPont>([&](TfmExcPont* j) {
            titulo = j->windowTitle();
            // Captured while the window is open; after the command the same cursor must be open
            // again.
            fechadas = !principal->tabelas().cursor("ARQUIVO_DIA")->aberto();
            QPushButton* inicia = filho<QPushButton>(j, "&Inicia");
            QVERIFY(inicia);
            QCOMPARE(j->campoTolerancia()->text(), QString("00:10"));
            // A tolerance that is no time stops before the punches are touched.
            j->campoTolerancia()->setText("25:70");
            inicia->click();
            depoisDoErro = pontos();
            // With a 10-minute tolerance: 08:00 is kept, 08:05 is 5 minutes after it and is
            // deleted, 08:12 is 12 minutes after the kept 08:00 and stays, 12:00 stays, and
            // 00456's single punch is untouched.
            j->campoTolerancia()->definirHora(QTime(0, 10));
            inicia->click();
            // The button must be usable again once the process has finished.
            QVERIFY(inicia->isEnabled());
            j->reject();
        });
        // Returns only after the action above has rejected the window.
        principal->executarComando("util.eliminarsequencia");
        QCOMPARE(titulo, QString("Eliminação de pontos em sequência"));
        QVERIFY(fechadas);
        QVERIFY(principal->tabelas().cursor("ARQUIVO_DIA")->aberto()); // reopened afterwards
        QCOMPARE(dialogo->erros(), QStringList{"\"25:70\" não é uma hora correta!"});
        QCOMPARE(depoisDoErro.size(), 5);
        QCOMPARE(dialogo->textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Processo concluído!"});
        // Anchored at the kept punch: 08:05 goes, 08:12 stays; the other employee is apart.
        QCOMPARE(pontos(), (QStringList{"00123 01/03 08:00", "00123 01/03 08:12", "00123 01/03 12:00",
                                        "00456 01/03 08:03"}));
    }

    void visualizacaoComCalendarioNoPeriodoENomesInteiros() {
        // A long name checks that column 3 shows whole names; `teste::problemaNasColunas` must
        // report nothing.
        QVERIFY(banco().inserir("ARQUIVO", {{"NOM_USER", "MARIA APARECIDA DOS SANTOS OLIVEIRA"},
                                            {"DES_DOCTO", "00789"}}).ok());
        ponto("00789", QDate(2024, 3, 1), "08:00");
        ponto("00123", QDate(2024, 3, 1), "08:05");
        // Built directly and shown non-modally, so the test keeps control without `quandoAbrir`.
        TfmExcluiMov janela(empresa->sessao(), *dialogo);
        janela.resize(640, 520);
        janela.show();
        // One row per punch of a registered employee.
        QCOMPARE(janela.grade()->rowCount(), 2);
        QCOMPARE(janela.grade()->horizontalHeaderItem(0)->text(), QString("Matrícula"));
        QCOMPARE(janela.grade()->horizontalHeaderItem(3)->text(), QString("Funcionário"));
        QCOMPARE(teste::problemaNasColunas(janela.grade(), 3), QString());

        // Both ends of the period ("dd/mm/yyyy hh:mm") offer the calendar; a day picked keeps the time.
        for (CampoMascarado* campo : {janela.campoInicio(), janela.campoFim()}) {
            campo->definirDataHora(QDateTime(QDate(2024, 3, 5), QTime(7, 45)));
            auto* acao = campo->findChild<QAction*>("acaoCalendario");
            QVERIFY(acao);
            acao->trigger();
            auto* calendario = campo->findChild<QCalendarWidget*>("calendario");
            QVERIFY(calendario && calendario->isVisible());
            QCOMPARE(calendario->selectedDate(), QDate(2024, 3, 5));
            // Emitting `clicked` stands for the user's pick; the expected text keeps the 07:45 set
            // above.
            emit calendario->clicked(QDate(2024, 2, 28));
            QCOMPARE(campo->text(), QString("28/02/2024 07:45"));
        }
    }

    // The input prompt is answered with each case's text; `std::nullopt` means the box was
    // cancelled.
    void visualizarExcluirSoApagaComSim() {
        const struct {
            const char* regra;
            std::optional<QString> resposta;
            bool apaga;
        } casos[] = {
            {"S apaga", QString("S"), true},
            {"s minúsculo apaga", QString("sim"), true},
            {"N não apaga", QString("N"), false},
            {"caixa cancelada não apaga", std::nullopt, false},
        };
        const QDate dia(2024, 3, 1);
        for (const auto& c : casos) {
            // Each case reuses the same company, so punches and shifts are wiped first.
            banco().executa("PONTOS", "DELETE FROM PONTOS");
            banco().executa("TURNOS", "DELETE FROM TURNOS");
            for (const char* hora : {"07:59", "08:00", "12:00", "12:01"})
                ponto("00123", dia, hora);
            ponto("00456", dia, "08:30");
            // 00123 has four punches, 00456 has two and 99999 has one, seven in all; the grid
            // lists the six of registered employees.
            ponto("99999", dia, "09:00"); // a punch of nobody registered: not listed, still in range
            ponto("00456", dia.addDays(1), "08:30");
            // A shift row for 00456 on the deleted day, which a confirmed deletion must remove as
            // well.
            QVERIFY(banco().inserir("TURNOS", {{"MATRICULA", "00456"}, {"DATA", "2024/03/01"}}).ok());
            dialogo->limpar();
            dialogo->digitar(c.resposta);

            int linhasAntes = -1;
            int linhasDepois = -1;
            quandoAbrir<TfmExcluiMov>([&](TfmExcluiMov* j) {
                linhasAntes = j->grade()->rowCount();
                // The period 01/03 08:00 to 12:00 includes both ends: 08:00, 12:00, 00456's 08:30
                // and 99999's 09:00 go, while 07:59, 12:01 and the 02/03 punch stay, which makes
                // the three expected rows.
                j->campoInicio()->definirDataHora(QDateTime(dia, QTime(8, 0)));
                j->campoFim()->definirDataHora(QDateTime(dia, QTime(12, 0)));
                filho<QPushButton>(j, "&Confirma")->click();
                linhasDepois = j->grade()->rowCount();
                j->reject();
            });
            principal->executarComando("util.visualizarpontos");
            QVERIFY2(linhasAntes == 6, c.regra);
            QVERIFY2(dialogo->textos(DialogoRoteiro::Tipo::Entrada) ==
                         QStringList{"Deseja excluir os Pontos ?"},
                     c.regra);
            if (c.apaga) {
                QVERIFY2(pontos() ==
                             (QStringList{"00123 01/03 07:59", "00123 01/03 12:01", "00456 02/03 08:30"}),
                         qPrintable(pontos().join(", ")));
                QVERIFY2(linhasDepois == 3, c.regra); // the grid is read again
                QVERIFY2(contar("TURNOS") == 0, c.regra);
            } else {
                // All seven inserted punches survive when the answer is not a yes.
                QVERIFY2(pontos().size() == 7, c.regra);
                QVERIFY2(linhasDepois == 6, c.regra);
                QVERIFY2(contar("TURNOS") == 1, c.regra);
            }
            QVERIFY2(dialogo->erros().isEmpty(), c.regra);
        }
    }

    void exclusaoDeMovimentosSoParaOSupervisor() {
        // The password typed below is lowercase "chefe", so the check must accept it against this
        // value.
        Senhas(empresa->programa().bancoPrograma()).trocarSupervisor("CHEFE");
        ponto("00123", QDate(2024, 3, 1), "08:00");
        ponto("00123", QDate(2024, 4, 1), "08:00");
        // A holiday row whose box is never checked, to show that unchecked tables are left alone.
        QVERIFY(banco().inserir("FERIADOS", {{"DIA", QDate(2024, 1, 1)}, {"DESCRICAO", "ANO NOVO"}}).ok());

        // The operator's password (empty) and a cancelled password window never reach the window.
        for (const bool cancela : {false, true}) {
            dialogo->limpar();
            bool abriu = false;
            quandoAbrir<TfmSenha>([cancela](TfmSenha* j) {
                if (cancela) {
                    j->reject();
                    return;
                }
                j->campoSenha()->clear();
                j->confirmar();
            });
            // Kept as a QPointer because this window must never open, so the test deletes the
            // watcher itself; a null pointer makes the delete a no-op.
            QPointer<QTimer> vigia = quandoAbrir<TfmDelMov>([&abriu](TfmDelMov* j) {
                abriu = true;
                j->reject();
            });
            principal->executarComando("util.exclusaomovimentos");
            delete vigia.data();
            QVERIFY(!abriu);
            QCOMPARE(dialogo->erros(),
                     cancela ? QStringList() : QStringList{"Operador não autorizado a usar esta opção!"});
        }
        QCOMPARE(contar("PONTOS"), 2);

        // The supervisor gets the window: a No keeps everything, a Yes deletes the checked movements only.
        dialogo->limpar();
        QString titulo;
        int pontosAposNao = -1;
        quandoAbrir<TfmSenha>([](TfmSenha* j) {
            j->campoSenha()->setText("chefe");
            j->confirmar();
        });
        quandoAbrir<TfmDelMov>([&](TfmDelMov* j) {
            titulo = j->windowTitle();
            // The cutoff defaults to 60 days before today.
            QCOMPARE(j->findChild<CampoMascarado*>()->data(), QDate::currentDate().addDays(-60));
            // A cutoff of 31/03/2024 removes the March punch and keeps the April one.
            j->findChild<CampoMascarado*>()->definirData(QDate(2024, 3, 31));
            filho<QCheckBox>(j, "Pontos")->setChecked(true);
            // The first click gets a No, which must delete nothing; the second gets a Yes, so the
            // question is asked twice.
            dialogo->responder(false);
            filho<QPushButton>(j, "&Apagar")->click();
            pontosAposNao = contar("PONTOS");
            dialogo->responder(true);
            filho<QPushButton>(j, "&Apagar")->click();
            j->reject();
        });
        principal->executarComando("util.exclusaomovimentos");
        QCOMPARE(titulo, QString("Apagar movimentações do sistema"));
        QCOMPARE(dialogo->textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList(2, "Confirma a exclusão de movimentos?"));
        QCOMPARE(pontosAposNao, 2);
        QCOMPARE(pontos(), QStringList{"00123 01/04 08:00"});
        QCOMPARE(contar("FERIADOS"), 1); // not checked
        QCOMPARE(dialogo->textos(DialogoRoteiro::Tipo::Informacao),
                 QStringList{"Processo de exclusão concluído!"});
        QVERIFY(dialogo->erros().isEmpty());
    }
};

QTEST_MAIN(TstLimpezaUi)
#include "tst_limpezaui.moc"
