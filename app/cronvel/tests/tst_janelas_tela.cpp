// Every window the main program opens must fit a 1366x768 screen with all its buttons reachable.

#include "app/cronvel/janelas.h"
#include "clocks/ui/tfmcoletadalvex.h"
#include "clocks/ui/tfmcoletazumbel.h"
#include "core/dialogoroteiro.h"
#include "core/menuprincipal.h"
#include "core/senhas.h"
#include "core/ui/programa.h"
#include "core/ui/tfmempresas.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmselecao.h"
#include "core/ui/tfmsenha.h"
#include "core/ui/tfmsetup.h"
#include "intake/ui/tfmobs.h"
#include "testsupport/empresatemporaria.h"
#include "testsupport/tela.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace cronvel;

namespace {

// The supervisor's password of the test's program folder: typed into every password window, so that
// the windows that open only after it are measured too.
const QString senhaSupervisor = QStringLiteral("CHEFE");

/// Starts nothing: the collection windows are measured without their collectors.
class LancadorParado : public clocks::Lancador {
public:
    bool iniciar(const QString&, const QStringList&, const QString&) override { return false; }
    bool emExecucao() const override { return false; }
};

// Commands that start other programs or end this one; the collection windows are measured apart.
const QStringList comandosDeFora = {
    QStringLiteral("sair"),           QStringLiteral("util.editor"),       QStringLiteral("util.calculadora"),
    QStringLiteral("util.coletadalvex"), QStringLiteral("util.coletazumbel"),
};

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
        classes.insert(QString::fromLatin1(janela->metaObject()->className()));
        const QString descricao = teste::medidaDe(janela) + QStringLiteral(" (%1)").arg(comando);
        medidas << descricao;
        if (!teste::cabeNaTela(janela))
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
        QVERIFY(Senhas(e.sessao().bancoPrograma()).trocarSupervisor(senhaSupervisor).ok());
        auto principal = criarJanelaPrincipal(e.sessao(), dialogo);
        app::plugarJanelas(*principal);
        principal->show();
        medir(principal.get(), QStringLiteral("janela principal"));

        int senhasRespondidas = 0;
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
                    if (auto* senha = qobject_cast<TfmSenha*>(janela)) {
                        senha->campoSenha()->setText(senhaSupervisor);
                        senha->confirmar();
                        ++senhasRespondidas;
                    } else {
                        fechar(janela);
                    }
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
            LancadorParado lancador;
            TfmColetaDalvex dalvex(e.sessao(), dialogo, lancador, nullptr);
            TfmColetaZumbel zumbel(e.sessao(), dialogo, lancador, nullptr);
            for (QWidget* janela : std::initializer_list<QWidget*>{&obs, &lista, &selecao, &setup, &empresas,
                                                                  &dalvex, &zumbel}) {
                janela->show();
                medir(janela, QStringLiteral("aberta por outra janela"));
                janela->hide();
            }
        }
        qInfo().noquote() << medidas.join(QLatin1Char('\n'));
        // The two windows known to have been too tall were among those measured.
        QVERIFY(classes.contains(QStringLiteral("cronvel::intake::ui::TfmConfigArq")));
        QVERIFY(classes.contains(QStringLiteral("cronvel::TfmParametros")));
        // The password was answered, and the windows behind it were measured as well.
        QVERIFY(senhasRespondidas >= 3);
        QVERIFY(!dialogo.erros().contains(mensagemOperadorNaoAutorizado));
        for (const char* classe : {"cronvel::TfmTrocasenha", "cronvel::intake::ui::TfmDelMov",
                                   "cronvel::intake::ui::TfmExcAnormal"})
            QVERIFY2(classes.contains(QLatin1String(classe)), classe);
        QCOMPARE(excedentes, QStringList());
    }
};

QTEST_MAIN(TstJanelasTela)
#include "tst_janelas_tela.moc"
