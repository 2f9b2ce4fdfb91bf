/*
 * Drives the intake windows as a user would: the day view's punch grid, the period editor
 * TfmManipula, the observation window opened from the day view, the employee import command and
 * the "..." list buttons. Each test starts from a session with one employee, ANA with registration
 * 00123, and an empty PONTOS. DialogoRoteiro answers questions and input requests from values
 * queued beforehand with digitar, responder and cancelar, and records every text it was shown. The
 * tests then compare those texts and what ended in PONTOS, read back through horas.
 */
#include "intake/ui/janelasintake.h"
#include "intake/ui/tfmimportaf.h"
#include "intake/ui/tfmmanipula.h"
#include "intake/ui/tfmobs.h"
#include "intake/ui/visaodia.h"

#include "core/dialogoroteiro.h"
#include "core/fechamento.h"
#include "core/tratamentos.h"
#include "core/storage/cursor.h"
#include "core/ui/campomascarado.h"
#include "core/ui/listaescolha.h"
#include "core/ui/listaverificar.h"
#include "core/ui/programa.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmlistocor.h"
#include "testsupport/programatemporario.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace cronvel;
using namespace cronvel::intake::ui;

class TstJanelasIntake : public QObject {
    Q_OBJECT

private:
    // Shared by every test; init opens a new session on it each time, and the assignment releases
    // the old one.
    teste::ProgramaTemporario programa;
    std::unique_ptr<Sessao> sessao;

    // Each entry is HORABATIDA followed by CONTROLE, ordered by day and time. Punches saved from
    // the period editor come back with "*", while those from the day view or direct inserts have
    // none.
    QStringList horas() {
        QStringList r;
        const auto lidas = sessao->bancoEmpresa()->consulta(
            "PONTOS", "SELECT HORABATIDA, CONTROLE FROM PONTOS ORDER BY DIA, HORABATIDA");
        for (const auto& p : lidas.valor())
            r << (p.texto("HORABATIDA") + p.texto("CONTROLE"));
        return r;
    }

private slots:
    void init() {
        QVERIFY(programa.valido());
        const QString codigo = programa.criarEmpresa("EMPRESA TESTE");
        auto aberta = abrirSessao(programa.caminhos(), codigo);
        QVERIFY(aberta.ok());
        sessao = std::move(aberta.valor());
        QVERIFY(sessao->bancoEmpresa()->inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00123"}}).ok());
        sessao->bancoEmpresa()->executa("PONTOS", "DELETE FROM PONTOS");
    }

    void visaoDiaGravaBatidaEAvisaHoraErrada() {
        storage::Cursor funcionarios(sessao->bancoEmpresa(), "ARQUIVO", "DES_DOCTO");
        QVERIFY(funcionarios.abrir().ok());
        DialogoRoteiro dialogo;
        // The callback hands the view the test's own cursor over ARQUIVO, so the view shows ANA
        // without a main window.
        VisaoDia visao(*sessao, dialogo, [&funcionarios] { return &funcionarios; });
        visao.show();
        // 5 March 2024 was a Tuesday, hence "Terça".
        visao.campoDia()->definirData(QDate(2024, 3, 5));
        QCOMPARE(visao.rotuloDiaSemana()->text(), QString("Terça"));

        // Insert adds a row and opens an editor inside the grid's viewport, which is where
        // findChild looks for it.
        QTest::keyClick(visao.gradePontos(), Qt::Key_Insert);
        QLineEdit* editor = visao.gradePontos()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "07:58");
        QCOMPARE(visao.gradePontos()->rowCount(), 1);
        // The reason is queued before gravar, which asks for it once with rotuloMotivo as the
        // prompt.
        dialogo.digitar(QStringLiteral("Esquecimento"));
        visao.gravar();
        QCOMPARE(horas(), QStringList{"07:58"});
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Entrada), QStringList{rotuloMotivo()});

        // The closed editor of the first punch goes away before the next one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keyClick(visao.gradePontos(), Qt::Key_Insert);
        editor = visao.gradePontos()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Hour 25 and minute 61 are out of range. The warning is posted and shows only after
        // processEvents. No punch is stored and the grid keeps one row.
        QTest::keyClicks(editor, "25:61");
        visao.gravar();
        QCoreApplication::processEvents(); // the warning comes once the editor is closed
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{"\"25:61\" não é uma hora correta!"});
        QCOMPARE(horas(), QStringList{"07:58"});
        QCOMPARE(visao.gradePontos()->rowCount(), 1);

        // editingFinished stores the observation for 5 March. An invalid date shows the error and
        // clears the field. Going back to 5 March brings "CONSULTA" back.
        visao.campoObservacao()->setText("CONSULTA");
        emit visao.campoObservacao()->editingFinished();
        visao.campoDia()->setText("31/02/2024");
        QCOMPARE(visao.rotuloErroData()->text(), QString("31/02/2024 não é uma data válida!"));
        QCOMPARE(visao.campoObservacao()->text(), QString());
        visao.campoDia()->definirData(QDate(2024, 3, 5));
        QCOMPARE(visao.campoObservacao()->text(), QString("CONSULTA"));
    }

    void visaoDiaAceitaBatidaDigitadaSemDoisPontosESemAvisoDoQt() {
        // Every warning Qt prints while the grid is edited is kept, to find the editor closed twice.
        static QStringList avisosQt;
        avisosQt.clear();
        const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& m) {
            // The item views' own warnings (the offscreen platform adds some of its own, unrelated).
            if (tipo == QtWarningMsg && m.contains("editor", Qt::CaseInsensitive))
                avisosQt << m;
        });
        storage::Cursor funcionarios(sessao->bancoEmpresa(), "ARQUIVO", "DES_DOCTO");
        QVERIFY(funcionarios.abrir().ok());
        DialogoRoteiro dialogo;
        VisaoDia visao(*sessao, dialogo, [&funcionarios] { return &funcionarios; });
        visao.show();
        visao.campoDia()->definirData(QDate(2024, 3, 5));
        // Worked cases: "1800" and "18" both store 18:00, "2561" is refused with a warning, and
        // "0730" stores 07:30. Sorted by time this gives 07:30, 18:00, 18:00.
        const struct {
            const char* digitado;
            const char* aviso;
        } casos[] = {{"1800", nullptr}, {"18", nullptr}, {"2561", "\"25:61\" não é uma hora correta!"}, {"0730", nullptr}};
        for (const auto& caso : casos) {
            dialogo.limpar();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::keyClick(visao.gradePontos(), Qt::Key_Insert);
            auto* campo = visao.gradePontos()->viewport()->findChild<CampoMascarado*>();
            QVERIFY2(campo, caso.digitado);
            QCOMPARE(campo->mascara(), Mascara::Hora);
            // A reason is queued only when the punch is expected to be saved.
            if (!caso.aviso)
                dialogo.digitar(QStringLiteral("Esquecimento"));
            QTest::keyClicks(campo, caso.digitado);
            QTest::keyClick(campo, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                     caso.aviso ? QStringList{QString::fromUtf8(caso.aviso)} : QStringList{});
        }
        // Restored before the checks, because a failing check returns from the test at once.
        qInstallMessageHandler(anterior);
        QCOMPARE(horas(), (QStringList{"07:30", "18:00", "18:00"}));
        const int ultima = visao.gradePontos()->rowCount() - 1;
        // The last row shows 07:30 with the colon, as stored, although "0730" was typed.
        QCOMPARE(visao.gradePontos()->item(ultima, 0)->text(), QString("07:30")); // shown as stored
        QVERIFY2(avisosQt.isEmpty(), qPrintable(avisosQt.join(" | ")));
    }

    void observacaoDaVisaoDoDiaAbreNoFuncionarioENoDiaEFecha() {
        storage::Cursor funcionarios(sessao->bancoEmpresa(), "ARQUIVO", "DES_DOCTO");
        QVERIFY(funcionarios.abrir().ok());
        DialogoRoteiro dialogo;
        VisaoDia visao(*sessao, dialogo, [&funcionarios] { return &funcionarios; });
        visao.show();
        visao.campoDia()->definirData(QDate(2024, 3, 5));
        QStringList vistos;
        bool fechou = false;
        // Runs when TfmObs goes modal. It records the registration and both dates, clicks Retorna,
        // and records whether the window closed.
        teste::quandoModal<TfmObs>([&](TfmObs* obs) {
            vistos << obs->campoMatricula()->text() << obs->campoInicio()->text() << obs->campoFim()->text();
            QPushButton* retorna = nullptr;
            for (QPushButton* b : obs->findChildren<QPushButton*>())
                if (b->text() == "&Retorna")
                    retorna = b;
            QVERIFY(retorna);
            retorna->click();
            fechou = !obs->isVisible();
        });
        visao.findChild<QPushButton*>("btJustificar")->click();
        // The window opens on the view's employee, with the viewed day as both start and end.
        QCOMPARE(vistos, QStringList({"00123", "05/03/2024", "05/03/2024"}));
        QVERIFY(fechou);
    }

    // Closing with unsaved edits asks whether to save. Answering cancel keeps the window open,
    // writes nothing and keeps the edit: column 3 is pontos[1].
    void editorDePeriodoRetornarComCancelarContinuaEditando() {
        QVERIFY(sessao->bancoEmpresa()
                    ->inserir("PONTOS",
                              {{"MATRICULA", "00123"}, {"DIA", QDate(2024, 3, 4)}, {"HORABATIDA", "08:00"}})
                    .ok());
        DialogoRoteiro dialogo;
        TfmManipula janela(*sessao, dialogo);
        janela.show();
        janela.definirFuncionario(sessao->bancoEmpresa()->consulta("ARQUIVO", "SELECT * FROM ARQUIVO").valor().first());
        janela.campoInicio()->definirData(QDate(2024, 3, 4));
        janela.campoFim()->definirData(QDate(2024, 3, 4));
        janela.previsualizar();
        janela.grade()->item(0, 3)->setText("12:00");
        dialogo.cancelar();
        janela.reject();
        QVERIFY(janela.isVisible());
        QCOMPARE(horas(), QStringList{"08:00"});
        QCOMPARE(janela.editor().dias().first().pontos[1], QString("12:00"));
        // On the second close, answering yes and giving a reason saves 12:00, marked "*", and
        // closes the window.
        dialogo.responder(true);
        dialogo.digitar(QStringLiteral("Esquecimento"));
        janela.reject();
        QVERIFY(!janela.isVisible());
        QCOMPARE(horas(), (QStringList{"08:00", "12:00*"}));
    }

    void editorDePeriodoCarregaEditaEGrava() {
        QVERIFY(sessao->bancoEmpresa()
                    ->inserir("PONTOS", {{"MATRICULA", "00123"}, {"DIA", QDate(2024, 3, 4)}, {"HORABATIDA", "08:00"}})
                    .ok());
        DialogoRoteiro dialogo;
        TfmManipula janela(*sessao, dialogo);
        janela.show();
        janela.definirFuncionario(sessao->bancoEmpresa()->consulta("ARQUIVO", "SELECT * FROM ARQUIVO").valor().first());
        janela.campoInicio()->definirData(QDate(2024, 3, 4));
        janela.campoFim()->definirData(QDate(2024, 3, 5));
        // Grava stays disabled until previsualizar loads the period; 4 and 5 March give two rows.
        QVERIFY(!janela.botaoGrava()->isEnabled());
        janela.previsualizar();
        QVERIFY(janela.botaoGrava()->isEnabled());
        QCOMPARE(janela.grade()->rowCount(), 2);
        QCOMPARE(janela.grade()->item(0, 2)->text(), QString("08:00"));
        // Column 1 shows the weekday and column 2 the first punch.
        QCOMPARE(janela.grade()->item(1, 1)->text(), QString("Terça"));

        janela.grade()->item(1, 3)->setText("12:00");
        // Editing a cell marks the editor as changed. gravar then asks a question, answered yes,
        // and a reason.
        QVERIFY(janela.editor().alterado());
        dialogo.responder(true);
        dialogo.digitar(QStringLiteral("Esquecimento"));
        janela.gravar();
        QCOMPARE(horas(), (QStringList{"08:00", "12:00*"}));
        QVERIFY(!janela.editor().alterado());
        // Closing without changes asks nothing.
        const int perguntas = dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size();
        janela.reject();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size(), perguntas);
    }

    void editorDePeriodoRecusaDiaDoPeriodoFechado() {
        QVERIFY(sessao->bancoEmpresa()
                    ->inserir("PONTOS", {{"MATRICULA", "00123"}, {"DIA", QDate(2024, 3, 4)}, {"HORABATIDA", "08:00"}})
                    .ok());
        // As the checks below show, the period closed here covers 4 March but not 5 March.
        QVERIFY(fecharPeriodo(*sessao->bancoEmpresa(), QDate(2024, 3, 4), {"Supervisor", "ana", "estacao1"},
                              QDate(2024, 3, 31)));
        DialogoRoteiro dialogo;
        TfmManipula janela(*sessao, dialogo);
        janela.show();
        janela.definirFuncionario(sessao->bancoEmpresa()->consulta("ARQUIVO", "SELECT * FROM ARQUIVO").valor().first());
        janela.campoInicio()->definirData(QDate(2024, 3, 4));
        janela.campoFim()->definirData(QDate(2024, 3, 5));
        janela.previsualizar();
        janela.grade()->item(0, 3)->setText("12:00");
        // The refusal is posted. After processing, the cell is back to empty and the editor is
        // unchanged.
        QCoreApplication::processEvents();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{mensagemPeriodoFechado(QDate(2024, 3, 4))});
        QCOMPARE(janela.grade()->item(0, 3)->text(), QString());
        QVERIFY(!janela.editor().alterado());
        // The open day still takes its punch.
        janela.grade()->item(1, 2)->setText("08:00");
        QCoreApplication::processEvents();
        dialogo.responder(true);
        dialogo.digitar(QStringLiteral("Esquecimento"));
        janela.gravar();
        QCOMPARE(horas(), (QStringList{"08:00", "08:00*"}));
    }

    void editorDePeriodoAceitaSoHorasNasColunasDeHora() {
        QVERIFY(sessao->bancoEmpresa()
                    ->inserir("PONTOS",
                              {{"MATRICULA", "00123"}, {"DIA", QDate(2024, 3, 4)}, {"HORABATIDA", "08:00"}})
                    .ok());
        DialogoRoteiro dialogo;
        TfmManipula janela(*sessao, dialogo);
        janela.show();
        const auto ana = sessao->bancoEmpresa()->consulta("ARQUIVO", "SELECT * FROM ARQUIVO").valor().first();
        janela.definirFuncionario(ana);
        janela.campoInicio()->definirData(QDate(2024, 3, 4));
        janela.campoFim()->definirData(QDate(2024, 3, 4));
        janela.previsualizar();
        QCOMPARE(janela.grade()->rowCount(), 1);

        // Columns: 2-5 the punches, 9 the hours to forgive, 10 the hours to cancel.
        const struct {
            const char* regra;
            int coluna;
            const char* digitado; ///< typed over the whole cell; empty: the cell is erased
            const char* naCelula;
            const char* aviso;
        } casos[] = {
            {"hora que nao existe", 3, "2561", "", "\"25:61\" não é uma hora correta!"},
            {"mascara pela metade", 3, "075", "", "\"07:5 \" não é uma hora correta!"},
            {"hora certa", 3, "1230", "12:30", nullptr},
            {"com os dois pontos digitados", 4, "13:05", "13:05", nullptr},
            {"apagar a batida", 2, "", "", nullptr},
            {"horas a abonar", 9, "0400", "04:00", nullptr},
            {"horas a anular erradas", 10, "9999", "", "\"99:99\" não é uma hora correta!"},
        };
        for (const auto& caso : casos) {
            const QString regra = QString::fromUtf8(caso.regra);
            dialogo.limpar();
            // Flushes the previous editor's deferred deletion, so findChild finds the new field.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTableWidgetItem* item = janela.grade()->item(0, caso.coluna);
            janela.grade()->setCurrentItem(item);
            janela.grade()->editItem(item);
            auto* campo = janela.grade()->viewport()->findChild<CampoMascarado*>();
            QVERIFY2(campo, qPrintable(regra));
            QCOMPARE(campo->mascara(), Mascara::Hora);
            // Select-all and Backspace empty the cell, so the typed text replaces its whole
            // content.
            campo->selectAll();
            QTest::keyClick(campo, Qt::Key_Backspace);
            QTest::keyClicks(campo, caso.digitado);
            QTest::keyClick(campo, Qt::Key_Return);
            QCoreApplication::processEvents();
            QVERIFY2(janela.grade()->item(0, caso.coluna)->text() == caso.naCelula, qPrintable(regra));
            QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Aviso) ==
                         (caso.aviso ? QStringList{QString::fromUtf8(caso.aviso)} : QStringList{}),
                     qPrintable(regra + ": " + dialogo.textos(DialogoRoteiro::Tipo::Aviso).join('|')));
        }
        const intake::DiaPeriodo& d = janela.editor().dias().first();
        QCOMPARE(d.pontos[0], QString());
        QCOMPARE(d.pontos[1], QString("12:30"));
        QCOMPARE(d.pontos[2], QString("13:05"));
        QCOMPARE(d.horas, QString("04:00"));
        QCOMPARE(d.faltas, QString());
        dialogo.responder(true);
        dialogo.digitar(QStringLiteral("Ajuste"));
        janela.gravar();
        // The erased 08:00 is gone, and both saved punches carry "*".
        QCOMPARE(horas(), (QStringList{"12:30*", "13:05*"}));
    }

    void importarFuncionariosRefazAListaVerificar() {
        DialogoRoteiro dialogo;
        auto janela = criarJanelaPrincipal(*sessao, dialogo);
        registrarJanelasIntake(*janela);
        auto* visao = qobject_cast<VisaoDia*>(janela->abas()->widget(0));
        QVERIFY(visao);
        // Installs the Verificar list into the day view's verification area, as the main program
        // does.
        ListaVerificar* lista = instalarListaVerificar(*janela, visao->areaVerificar(), {});
        QVERIFY(lista);
        const int antes = lista->grade()->rowCount();
        // ARQUIVO is written while the import dialog is modal, and the dialog is then rejected.
        // The command still refreshes the cursors and the Verificar list, so the list gains a row.
        teste::quandoModal<TfmImportaf>([this](TfmImportaf* importa) {
            QStringList titulos;
            for (const QGroupBox* g : importa->findChildren<QGroupBox*>())
                titulos << g->title();
            QVERIFY(titulos.contains("Coordenadas de cadastro"));
            // what an import leaves: a new employee without schedule, parameter set or status
            QVERIFY(sessao->bancoEmpresa()
                        ->inserir("ARQUIVO", {{"NOM_USER", "CARLA"}, {"DES_DOCTO", "00789"}, {"ATIVO", true}})
                        .ok());
            importa->reject();
        });
        janela->executarComando("util.importarfuncionarios");
        QCOMPARE(lista->grade()->rowCount(), antes + 1);
    }

    void botoesDeListaAbremAsListasDoCadastro() {
        QVERIFY(sessao->bancoEmpresa()
                    ->inserir("PONTOS",
                              {{"MATRICULA", "00123"}, {"DIA", QDate(2024, 3, 4)}, {"HORABATIDA", "08:00"}})
                    .ok());
        QVERIFY(sessao->bancoEmpresa()->inserir("ARQUIVO", {{"NOM_USER", "BRUNO"}, {"DES_DOCTO", "00456"}}).ok());
        QVERIFY(sessao->bancoEmpresa()->inserir("OCORRE", {{"CODIGO", "MED"}, {"DESCRICAO", "ATESTADO MEDICO"}}).ok());
        QVERIFY(sessao->bancoEmpresa()->inserir("OCORRE", {{"CODIGO", "FER"}, {"DESCRICAO", "FERIAS"}}).ok());
        // Queues a handler for the next employee list: it types the name into the search field and
        // presses Return to choose.
        auto escolherFuncionario = [](const char* nome) {
            teste::quandoModal<TfmListaUser>([nome](TfmListaUser* lista) {
                QTest::keyClicks(lista->lista()->pesquisa(), nome);
                QTest::keyClick(lista->lista()->pesquisa(), Qt::Key_Return);
            });
        };
        auto botoesDeLista = [](QWidget* janela) {
            QList<QPushButton*> r;
            for (QPushButton* b : janela->findChildren<QPushButton*>())
                if (b->text() == "...")
                    r << b;
            return r;
        };
        DialogoRoteiro dialogo;

        // The period editor: the employee chosen in the list is loaded over the period at once.
        TfmManipula manipula(*sessao, dialogo);
        manipula.show();
        manipula.campoInicio()->definirData(QDate(2024, 3, 4));
        manipula.campoFim()->definirData(QDate(2024, 3, 5));
        escolherFuncionario("ANA");
        // The editor has a single "..." button. Choosing ANA loads 00123 over the period at once,
        // without previsualizar.
        QCOMPARE(botoesDeLista(&manipula).size(), 1);
        botoesDeLista(&manipula).first()->click();
        QCOMPARE(manipula.editor().matricula(), QString("00123"));
        QCOMPARE(manipula.grade()->rowCount(), 2);
        QCOMPARE(manipula.grade()->item(0, 2)->text(), QString("08:00"));

        // Justifications: one list for the employee, the other for the occurrence; Escape keeps the field.
        TfmObs obs(*sessao, dialogo);
        obs.show();
        // Button 0 picks the employee and button 1 the occurrence, in the order findChildren
        // returns them.
        const QList<QPushButton*> botoes = botoesDeLista(&obs);
        QCOMPARE(botoes.size(), 2);
        // The prefix "BR" matches only BRUNO, registration 00456.
        escolherFuncionario("BR");
        botoes[0]->click();
        QCOMPARE(obs.campoMatricula()->text(), QString("00456"));
        // "ME" picks MED over FER, and its description fills the label.
        teste::quandoModal<Tfmlistocor>([](Tfmlistocor* lista) {
            QTest::keyClicks(lista->lista()->pesquisa(), "ME");
            QTest::keyClick(lista->lista()->pesquisa(), Qt::Key_Return);
        });
        botoes[1]->click();
        QCOMPARE(obs.campoCodigo()->text(), QString("MED"));
        QCOMPARE(obs.rotuloDescricao()->text(), QString("ATESTADO MEDICO"));
        // Escape cancels the list. The escolher helper returns nothing on reject, so the code
        // field keeps MED.
        teste::quandoModal<Tfmlistocor>(
            [](Tfmlistocor* lista) { QTest::keyClick(lista->lista()->pesquisa(), Qt::Key_Escape); });
        botoes[1]->click();
        QCOMPARE(obs.campoCodigo()->text(), QString("MED"));
    }
};

QTEST_MAIN(TstJanelasIntake)
#include "tst_janelasintake.moc"
