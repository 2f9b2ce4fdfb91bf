// Every window the main program opens must fit a 1366x768 screen with all its buttons reachable.

#include "app/cronvel/janelas.h"
#include "core/dialogoroteiro.h"
#include "core/menuprincipal.h"
#include "core/ui/programa.h"
#include "core/ui/tfmempresas.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmselecao.h"
#include "core/ui/tfmsetup.h"
#include "intake/ui/tfmobs.h"
#include "testsupport/empresatemporaria.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace cronvel;

namespace {

// The 768 lines of the screen less a panel (40) and the window's title bar (28).
constexpr int larguraTela = 1366;
constexpr int alturaUtil = 768 - 40 - 28;

// Commands that start other programs or end this one: no window of ours to measure.
const QStringList comandosDeFora = {
    QStringLiteral("sair"),           QStringLiteral("util.editor"),       QStringLiteral("util.calculadora"),
    QStringLiteral("util.coletadalvex"), QStringLiteral("util.coletazumbel"),
};

/// What a window needs at the least: its layout's minimum or a minimum set by hand, whichever is larger.
QSize minimoDe(const QWidget* janela) { return janela->minimumSizeHint().expandedTo(janela->minimumSize()); }

} // namespace

class TstJanelasTela : public QObject {
    Q_OBJECT

    QStringList medidas;    ///< "Classe \"título\" LxA" of every window seen
    QStringList excedentes; ///< the ones that do not fit
    QSet<QString> classes;

    void medir(QWidget* janela, const QString& comando) {
        // A mark on the window itself: a closed window's address may be reused by the next one.
        if (janela->property("medida").toBool())
            return;
        janela->setProperty("medida", true);
        const QSize minimo = minimoDe(janela);
        const QString classe = QString::fromLatin1(janela->metaObject()->className());
        classes.insert(classe);
        const QString descricao = QStringLiteral("%1 \"%2\" (%3) %4x%5")
                                      .arg(classe, janela->windowTitle(), comando)
                                      .arg(minimo.width())
                                      .arg(minimo.height());
        medidas << descricao;
        if (minimo.width() > larguraTela || minimo.height() > alturaUtil)
            excedentes << descricao;
    }

    /// The visible top-level windows not in `antes`, modal one first.
    QList<QWidget*> novas(const QSet<QWidget*>& antes) const {
        QList<QWidget*> lista;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !antes.contains(modal))
            lista << modal;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !antes.contains(w) && !lista.contains(w))
                lista << w;
        return lista;
    }

    static void fechar(QWidget* janela) {
        if (auto* d = qobject_cast<QDialog*>(janela))
            d->done(QDialog::Rejected);
        else
            janela->close();
    }

private slots:
    void todaJanelaCabeNaTela() {
        teste::EmpresaTemporaria e;
        QVERIFY(e.valido());
        DialogoRoteiro dialogo;
        auto principal = criarJanelaPrincipal(e.sessao(), dialogo);
        app::plugarJanelas(*principal);
        principal->show();
        medir(principal.get(), QStringLiteral("janela principal"));

        QSet<QWidget*> antes;
        for (QWidget* w : QApplication::topLevelWidgets())
            antes.insert(w);
        for (const EntradaMenu& entrada : menuPrincipal()) {
            const QString comando = entrada.comando;
            if (comando.isEmpty() || comandosDeFora.contains(comando) || !principal->comandoRegistrado(comando))
                continue;
            // Measures and closes each window the command opens, one after the other, while it runs.
            QTimer vigia;
            QObject::connect(&vigia, &QTimer::timeout, this, [&] {
                for (QWidget* janela : novas(antes)) {
                    medir(janela, comando);
                    fechar(janela);
                    return;
                }
            });
            vigia.start(20);
            principal->executarComando(comando);
            vigia.stop();
            // Windows left open without a modal loop (previews, charts).
            for (QWidget* janela : novas(antes)) {
                medir(janela, comando);
                fechar(janela);
            }
            QApplication::processEvents();
        }
        // Windows reached from inside others rather than from the menu.
        {
            intake::ui::TfmObs obs(e.sessao(), dialogo);
            TfmListaUser lista(e.banco(), dialogo);
            TfmSelecao selecao(e.banco(), dialogo);
            TfmSetup setup(e.sessao().configuracao(), e.sessao().pastaPrograma(), dialogo);
            TfmEmpresas empresas(e.sessao().bancoPrograma(), e.sessao().pastaPrograma(), dialogo);
            for (QWidget* janela : std::initializer_list<QWidget*>{&obs, &lista, &selecao, &setup, &empresas}) {
                janela->show();
                medir(janela, QStringLiteral("aberta por outra janela"));
                janela->hide();
            }
        }
        qInfo().noquote() << medidas.join(QLatin1Char('\n'));
        // The two windows known to have been too tall were among those measured.
        QVERIFY(classes.contains(QStringLiteral("cronvel::intake::ui::TfmConfigArq")));
        QVERIFY(classes.contains(QStringLiteral("cronvel::TfmParametros")));
        QCOMPARE(excedentes, QStringList());
    }
};

QTEST_MAIN(TstJanelasTela)
#include "tst_janelas_tela.moc"
