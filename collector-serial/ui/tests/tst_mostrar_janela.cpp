/*
 * Checks that MostrarJanela chooses the message box's icon by notice type, captions the box with
 * the given title, breaks the text, and maps the pressed button back to a Resposta. Before each
 * call a zero-delay timer is queued. The timer fires inside the modal box's event loop, records
 * the box's caption, text and icon, and clicks the chosen button.
 */
#include "mostrar_janela.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace cronvel::coletor;

class TesteMostrarJanela : public QObject {
    Q_OBJECT

private:
    struct Visto {
        QString titulo;
        QString texto;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
    };

    // Presses `botao` on the message box that the next call opens, and keeps what it showed.
    static void responderCom(QMessageBox::StandardButton botao, Visto& visto) {
        // The zero-delay callback runs only once the message box's own event loop is spinning,
        // which is why it is armed before mostrar blocks.
        QTimer::singleShot(0, [botao, &visto] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no message box active the callback does nothing, and visto keeps its empty
            // defaults, so the comparisons that follow fail.
            if (!caixa)
                return;
            visto = {caixa->windowTitle(), caixa->text(), caixa->icon()};
            caixa->button(botao)->click();
        });
    }

private slots:
    void avisosPorTipo() {
        struct Caso {
            TipoAviso tipo;
            QMessageBox::Icon icone;
            QMessageBox::StandardButton botao;
            Resposta resposta;
        };
        // Pergunta is listed twice so that both Yes and No are checked against their answers.
        const Caso casos[] = {
            {TipoAviso::Informacao, QMessageBox::Information, QMessageBox::Ok, Resposta::Ok},
            {TipoAviso::Aviso, QMessageBox::Warning, QMessageBox::Ok, Resposta::Ok},
            {TipoAviso::Erro, QMessageBox::Critical, QMessageBox::Ok, Resposta::Ok},
            {TipoAviso::Pergunta, QMessageBox::Question, QMessageBox::Yes, Resposta::Sim},
            {TipoAviso::Pergunta, QMessageBox::Question, QMessageBox::No, Resposta::Nao},
        };
        MostrarJanela mostrar("MDalvex");
        for (const Caso& c : casos) {
            Visto visto;
            responderCom(c.botao, visto);
            QCOMPARE(mostrar.mostrar("Falha ao converter. Tente outra vez", c.tipo), c.resposta);
            QCOMPARE(visto.titulo, QString("MDalvex"));
            QCOMPARE(visto.texto, QString("Falha ao converter.\n Tente outra vez"));
            QCOMPARE(visto.icone, c.icone);
        }
    }
};

QTEST_MAIN(TesteMostrarJanela)
#include "tst_mostrar_janela.moc"
