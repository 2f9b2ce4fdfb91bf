/*
 * Drives each window DialogoGui opens (the yes/no and yes/no/cancel questions, the three message
 * kinds, a text entry box and a progress panel), answers it as a user would, and checks both what
 * was shown and what the call returned. For the blocking boxes, each test first hands quandoModal
 * a callback that inspects the box and then presses a button or key, and only then makes the call.
 * Values read inside the callback are copied to locals and compared once the call returns. The
 * progress tests instead reach the panel through the application's active modal widget, because
 * progresso returns while its panel stays open.
 */
#include "core/ui/dialogogui.h"
#include "core/ui/programa.h"
#include "janelamodal.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

using namespace cronvel;
using cronvel::teste::quandoModal;

namespace {

/// The button of `caixa` whose text, without the accelerator mark, is `texto`.
QAbstractButton* botao(QMessageBox* caixa, const QString& texto) {
    // The '&' is removed before comparing, so a label such as "&Sim" still matches "Sim"; the
    // first matching button wins.
    for (QAbstractButton* b : caixa->buttons())
        if (b->text().remove(QLatin1Char('&')) == texto)
            return b;
    // Null when no button has that text.
    return nullptr;
}

} // namespace

class TstDialogoGui : public QObject {
    Q_OBJECT

private slots:
    void perguntaTemSimENao_data() {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("Sim responde sim") << "Sim" << true;
        QTest::newRow("Não responde não") << "Não" << false;
        // Dismissing the box with Escape must give the same false as clicking Não.
        QTest::newRow("Escape responde não") << "Escape" << false;
    }
    void perguntaTemSimENao() {
        QFETCH(QString, acao);
        QFETCH(bool, esperado);
        DialogoGui dialogo;
        QStringList vistos;
        quandoModal<QMessageBox>([&](QMessageBox* caixa) {
            // Title and text are copied before a button is pressed, while the box still exists.
            vistos << caixa->windowTitle() << caixa->text();
            QVERIFY(botao(caixa, "Sim"));
            QVERIFY(botao(caixa, "Não"));
            // Exactly two buttons, so there is no third way out of the box besides Sim and Não.
            QCOMPARE(caixa->buttons().size(), 2);
            if (acao == "Escape")
                QTest::keyClick(caixa, Qt::Key_Escape);
            else
                botao(caixa, acao)->click();
        });
        // pergunta blocks in the box until the callback answers, then returns true only for Sim.
        QCOMPARE(dialogo.pergunta("Sair do sistema?"), esperado);
        // The box carries the fixed question title and the text passed to pergunta unchanged.
        QCOMPARE(vistos, QStringList({DialogoGui::tituloPergunta(), "Sair do sistema?"}));
    }

    void perguntaOuCancelaTemTresSaidas_data() {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("esperado");
        QTest::newRow("Sim") << "Sim" << int(Dialogo::Resposta::Sim);
        QTest::newRow("Não") << "Não" << int(Dialogo::Resposta::Nao);
        QTest::newRow("Cancelar") << "Cancelar" << int(Dialogo::Resposta::Cancelar);
        // In the three-way box Escape gives Cancelar, not Nao.
        QTest::newRow("Escape cancela") << "Escape" << int(Dialogo::Resposta::Cancelar);
    }
    void perguntaOuCancelaTemTresSaidas() {
        QFETCH(QString, acao);
        QFETCH(int, esperado);
        DialogoGui dialogo;
        quandoModal<QMessageBox>([&](QMessageBox* caixa) {
            QCOMPARE(caixa->buttons().size(), 3);
            QVERIFY(botao(caixa, "Cancelar"));
            if (acao == "Escape")
                QTest::keyClick(caixa, Qt::Key_Escape);
            else
                botao(caixa, acao)->click();
        });
        // The enum is cast to int to match the int column the rows store.
        QCOMPARE(int(dialogo.perguntaOuCancela("Deseja salvar agora?")), esperado);
    }

    void mensagensDosTresTipos_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("icone");
        QTest::addColumn<QString>("titulo");
        // tipo picks which call runs below: 0 erro, 1 avisa, 2 informa.
        QTest::newRow("erro") << 0 << int(QMessageBox::Critical) << DialogoGui::tituloErro();
        QTest::newRow("aviso") << 1 << int(QMessageBox::Warning) << DialogoGui::tituloAviso();
        QTest::newRow("informação") << 2 << int(QMessageBox::Information) << DialogoGui::tituloInformacao();
    }
    void mensagensDosTresTipos() {
        QFETCH(int, tipo);
        QFETCH(int, icone);
        QFETCH(QString, titulo);
        DialogoGui dialogo;
        // -1 is not a QMessageBox icon value, so a box that never opened fails the icon check.
        int iconeVisto = -1;
        QString tituloVisto, textoVisto;
        quandoModal<QMessageBox>([&](QMessageBox* caixa) {
            iconeVisto = caixa->icon();
            tituloVisto = caixa->windowTitle();
            textoVisto = caixa->text();
            // These boxes only need closing, so the first button is clicked whatever its label.
            caixa->buttons().first()->click();
        });
        const QString texto = "Não existe base de dados nesta unidade!";
        if (tipo == 0)
            dialogo.erro(texto);
        else if (tipo == 1)
            dialogo.avisa(texto);
        else
            dialogo.informa(texto);
        QCOMPARE(iconeVisto, icone);
        QCOMPARE(tituloVisto, titulo);
        QCOMPARE(textoVisto, texto);
    }

    void caixaDeEntrada_data() {
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("digitado");
        QTest::newRow("OK devolve o texto") << true << "01/02/2025";
        // Both rows type the same text; only confirma decides whether it comes back.
        QTest::newRow("Cancelar devolve nada") << false << "01/02/2025";
    }
    void caixaDeEntrada() {
        QFETCH(bool, confirma);
        QFETCH(QString, digitado);
        DialogoGui dialogo;
        QString rotuloVisto, inicialVisto;
        quandoModal<QInputDialog>([&](QInputDialog* caixa) {
            rotuloVisto = caixa->labelText();
            inicialVisto = caixa->textValue();
            // The new text is set even in the reject row, so that row shows typed text is dropped
            // rather than returned.
            caixa->setTextValue(digitado);
            if (confirma)
                caixa->accept();
            else
                caixa->reject();
        });
        // entrada takes title, label and initial text, and returns an optional that is empty when
        // the box is cancelled.
        const auto lido = dialogo.entrada("Atenção", "Digite a data para projeção inicial", "31/01/2025");
        QCOMPARE(rotuloVisto, QString("Digite a data para projeção inicial"));
        QCOMPARE(inicialVisto, QString("31/01/2025"));
        QCOMPARE(lido.has_value(), confirma);
        if (confirma)
            QCOMPARE(*lido, digitado);
    }

    void progressoMostraContagemECancela() {
        DialogoGui dialogo;
        // The panel counts to 5 and has a Cancel button; it stays open for as long as the returned
        // object lives.
        auto progresso = dialogo.progresso("Importação", 5, true);
        // progresso does not block, so the panel is looked up as the active modal widget.
        auto* painel = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QVERIFY(painel);
        QVERIFY(painel->isVisible());
        QCOMPARE(painel->windowTitle(), QString("Importação"));
        progresso->avancar(2, "Lendo registros");
        QCOMPARE(painel->value(), 2);
        QVERIFY(painel->labelText().contains("Lendo registros"));
        // With a total of 5, advancing to 2 puts "2 de 5" in the label beside the step text.
        QVERIFY(painel->labelText().contains("2 de 5"));
        QVERIFY(!progresso->cancelado());
        auto* cancelar = painel->findChild<QPushButton*>();
        QVERIFY(cancelar);
        QCOMPARE(cancelar->text(), QString("Cancelar"));
        // The click is queued like a person's and reaches the panel only through the events that each
        // advance lets run.
        QMetaObject::invokeMethod(cancelar, &QPushButton::click, Qt::QueuedConnection);
        // Still false: the queued click has not been delivered yet.
        QVERIFY(!progresso->cancelado());
        progresso->avancar(3);
        // avancar(3) let the queued click run, so cancelado now reports true.
        QVERIFY(progresso->cancelado());
        progresso.reset();
        // Destroying the progress object closes the panel, leaving no modal widget behind.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void progressoSemCancelamentoNaoTemBotao() {
        DialogoGui dialogo;
        // A total of 0 with cancellation off: the panel has no button and no "x de y" count.
        auto progresso = dialogo.progresso("Reindexação", 0, false);
        auto* painel = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        QVERIFY(painel);
        QVERIFY(!painel->findChild<QPushButton*>());
        progresso->avancar(7, "PONTOS");
        QVERIFY(painel->labelText().contains("7"));
        QVERIFY(!painel->labelText().contains(" de "));
        // Escape on a panel without cancellation must not mark it cancelled, even after the next
        // advance lets events run.
        QTest::keyClick(painel, Qt::Key_Escape);
        progresso->avancar(8);
        QVERIFY(!progresso->cancelado());
    }

    // Last: from here on every Qt text of this program is in Portuguese.
    void textosDoProprioQtEmPortugues() {
        // instalarPortuguesDoQt reports success as a bool, and the default locale becomes pt_BR.
        QVERIFY(instalarPortuguesDoQt(*qApp));
        QCOMPARE(QLocale().name(), QString("pt_BR"));
        QLineEdit campo("texto");
        std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
        QStringList textos;
        // Each action text loses its '&' and anything after a tab, so a text with a shortcut part
        // compares by its label alone.
        for (const QAction* a : menu->actions())
            textos << a->text().remove('&').section('\t', 0, 0);
        // On failure the message lists every text found, joined with '|'.
        QVERIFY2(textos.contains("Copiar") && textos.contains("Colar"), qPrintable(textos.join('|')));
        // Day and month names check the locale's date words, not only widget texts.
        QCOMPARE(QLocale().toString(QDate(2026, 11, 16), "dddd, d 'de' MMMM"),
                 QString("segunda-feira, 16 de novembro"));
    }
};

// QTEST_MAIN creates the application the widgets need and runs the private slots in declaration
// order.
QTEST_MAIN(TstDialogoGui)
#include "tst_dialogogui.moc"
