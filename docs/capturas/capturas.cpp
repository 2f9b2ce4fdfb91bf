// Takes the pictures of the operator's guide: the windows as the operator sees them on a 1366x768
// screen, with the demonstration company. Run under a virtual X display, see docs/capturas/capturar.sh.
//
//   cronvel_capturas PASTA_DO_PROGRAMA ARQUIVO_INI PASTA_DAS_IMAGENS

#include "app/cronvel/janelas.h"
#include "calc/ui/tfmespelho.h"
#include "core/dialogoroteiro.h"
#include "core/inicio.h"
#include "core/sessao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/programa.h"
#include "core/ui/tfmprincipal.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace cronvel;

namespace {

// Folder that receives the pictures; main sets it before the first call to fotografar.
QString g_pasta;

void fotografar(const QString& nome) {
    QTest::qWait(700); // lets the window paint itself
    // grabWindow(0) takes the whole primary screen, so a dialog is pictured together with the main
    // window behind it.
    const QPixmap tela = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString arquivo = QDir(g_pasta).filePath(nome);
    std::printf("%s %s\n", qPrintable(arquivo), tela.save(arquivo) ? "gravada" : "NÃO GRAVADA");
}

/// Photographs the windows the guide shows as they open, runs the mirror when its window opens, and
/// closes every window so that the command returns.
void vigiar() {
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, [] {
        // Polled every 100 ms, the active modal window stays the same across many ticks. The
        // "visto" property marks it as handled so each window is handled once.
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || janela->property("visto").toBool())
            return;
        janela->setProperty("visto", true);
        const QString classe = QString::fromLatin1(janela->metaObject()->className());
        if (auto* espelho = qobject_cast<TfmEspelho*>(janela)) {
            // The mirror window itself is not pictured. Its period is the last 30 days up to
            // today, for example 10 April to 10 May when today is 10 May.
            const QDate hoje = QDate::currentDate();
            espelho->campoInicio()->definirData(hoje.addDays(-30));
            espelho->campoFim()->definirData(hoje);
            // Deferred with a zero timer, so executar runs after this timeout slot has returned.
            QTimer::singleShot(0, espelho, [espelho] {
                espelho->executar();
                espelho->reject();
            });
            return;
        }
        if (qobject_cast<QPrintPreviewDialog*>(janela)) {
            janela->resize(1200, 700);
            fotografar(QStringLiteral("espelho.png"));
        } else if (classe.endsWith(QLatin1String("TfmConfigArq"))) {
            fotografar(QStringLiteral("formato-exportacao.png"));
        } else if (classe.endsWith(QLatin1String("TfmParametros"))) {
            fotografar(QStringLiteral("parametro.png"));
        }
        // Every modal dialog seen, pictured or not, is rejected so that the command that opened it
        // can return.
        if (auto* d = qobject_cast<QDialog*>(janela))
            d->done(QDialog::Rejected);
    });
    relogio->start(100);
}

} // namespace

int main(int argc, char* argv[]) {
    AplicacaoCronvel app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "Uso: cronvel_capturas PASTA_DO_PROGRAMA ARQUIVO_INI PASTA_DAS_IMAGENS\n");
        return 2;
    }
    g_pasta = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(g_pasta);
    auto sessao = abrirSessao({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])}, QStringLiteral("001"));
    if (!sessao) {
        std::fprintf(stderr, "%s\n", qPrintable(sessao.erro()));
        return 1;
    }
    DialogoRoteiro dialogo;
    auto principal = criarJanelaPrincipal(*sessao.valor(), dialogo);
    app::plugarJanelas(*principal);
    principal->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    principal->show();
    // The main window is pictured first on its first tab. Tab 1 is then pictured as
    // funcionarios.png, and tab 0 is restored before the commands run.
    fotografar(QStringLiteral("principal.png"));
    principal->abas()->setCurrentIndex(1);
    fotografar(QStringLiteral("funcionarios.png"));
    principal->abas()->setCurrentIndex(0);

    // The watcher must run before the commands, because their modal windows are closed only by its
    // timer.
    vigiar();
    for (const char* comando : {"config.exportacao", "cadastro.parametros", "relatorio.espelho"})
        principal->executarComando(QString::fromLatin1(comando));
    // Returns without app.exec(), so the process ends once the last command has returned.
    return 0;
}
