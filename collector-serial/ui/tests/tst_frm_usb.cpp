/*
 * Drives TfrmUsb with scripted adapter steps: one step fails twice before it succeeds, one never
 * succeeds until Cancelar is clicked, and one is a real collection against the simulated USB
 * adapter. Each step gets a callback that writes the window's status bar and returns whether the
 * operation ran. The window calls the step on each tick of its 500 ms timer and is accepted after
 * the first true. temposRapidos zeroes the link's pauses, so the window's timer sets the pace.
 */
#include "frm_usb.h"
#include "layout.h"
#include "relogio_dalvex.h"
#include "simulador_usb_dalvex.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace cronvel;
using namespace cronvel::coletor;

namespace {

// Identity translation: each key comes back as its own text, so the status strings compare
// literally.
QString chave(const QString& c) {
    return c;
}

TemposUsb temposRapidos() {
    TemposUsb t;
    // All of the USB link's pauses are set to zero and the receive limit to 250 ms, so the tests
    // wait mostly on the window's timer.
    t.antesDeAbrirMs = t.depoisDeFecharMs = t.aposSondagemMs = t.antesDeLerMs = t.aposBlocoMs = 0;
    t.limiteRecepcaoMs = 250;
    return t;
}

// Finds a button by its visible text and returns nullptr when none matches, so the caller must
// know that the button exists before clicking it.
QPushButton* botao(QWidget& janela, const QString& texto) {
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        if (b->text() == texto)
            return b;
    return nullptr;
}

} // namespace

class TstFrmUsb : public QObject {
    Q_OBJECT
private slots:
    void esperaOAdaptadorEFechaDepoisDaOperacao() {
        auto porta = criarPortaSerialDoSistema();
        EnlaceUsb enlace(*porta, QString(), chave, temposRapidos());
        int passos = 0;
        TfrmUsb janela(enlace, QString(), [&](const std::function<void(const QString&)>& barra) {
            // The first two ticks report no adapter and return false; the third reports success,
            // so the window has to tick three times before it closes.
            if (++passos < 3) {
                barra(QStringLiteral("NÃO CONECTADO"));
                return false;
            }
            barra(QStringLiteral("conectado"));
            // The last text handed to the bar is what barraStatus returns after the window closes.
            barra(QStringLiteral("OK. "));
            return true;
        });
        QCOMPARE(janela.windowTitle(), QStringLiteral("Dalvex Modo USB"));
        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(janela.exec(), int(QDialog::Accepted));
        QVERIFY(tempo.elapsed() >= 1400); // three ticks of the 500 ms timer
        QCOMPARE(passos, 3);
        QCOMPARE(janela.barraStatus(), QStringLiteral("OK. "));
        QVERIFY(janela.executado());
    }

    void cancelarFechaEnquantoEspera() {
        auto porta = criarPortaSerialDoSistema();
        EnlaceUsb enlace(*porta, QString(), chave, temposRapidos());
        int passos = 0;
        TfrmUsb janela(enlace, QString(), [&](const std::function<void(const QString&)>& barra) {
            ++passos;
            barra(QStringLiteral("NÃO CONECTADO"));
            return false;
        });
        // Cancelar is clicked at 1300 ms, after the ticks at 500 and 1000 ms, while the window is
        // still polling.
        QTimer::singleShot(1300, &janela, [&] { botao(janela, QStringLiteral("Cancelar"))->click(); });
        QCOMPARE(janela.exec(), int(QDialog::Rejected));
        QVERIFY(passos >= 2);
        // Nothing ran, so the collect button stays disabled and the status keeps the last failure
        // text.
        QVERIFY(!janela.coletarHabilitado());
        QVERIFY(!janela.executado());
        QCOMPARE(janela.barraStatus(), QStringLiteral("NÃO CONECTADO"));
    }

    void barrasDeProgressoDaColeta() {
        QTemporaryDir pasta;
        ConfiguracaoConversao conversao;
        conversao.arquivoSaida = pasta.filePath("registrosDX.txt");
        conversao.arquivoLayout = pasta.filePath("LayOut Dalvex.ldx");
        conversao.pastaDump = pasta.path();
        QVERIFY(layout::SalvarLayout(conversao.arquivoLayout,
                                     layout::layoutInicializado(layout::FormaLayout::NoveItens))
                    .ok());
        sim::AdaptadorUsbDalvex adaptador(2, 1);
        // Block 0 holds a full block's worth of sample records and block 1 holds three, so the
        // collection has to read two blocks.
        adaptador.gravarRegistros(0, sim::registrosDeExemplo(sim::AdaptadorUsbDalvex::registrosPorBloco));
        adaptador.gravarRegistros(1, sim::registrosDeExemplo(3));
        sim::SimuladorUsbDalvex simulador(adaptador);
        QVERIFY(simulador.iniciar());
        auto porta = criarPortaSerialDoSistema();
        EnlaceUsb enlace(*porta, simulador.caminhoPorta(), chave, temposRapidos());
        MostrarGravado mostrar;
        TfrmUsb janela(enlace, conversao.arquivoSaida,
                       [&](const std::function<void(const QString&)>& barra) {
                           // The real passoUsb wraps the collection, so the link's texts reach the
                           // window's bar and the converter writes into the temporary folder set
                           // up above.
                           return passoUsb(
                               enlace,
                               [&](EnlaceUsb& e) {
                                   ConversorRegistros conversor(conversao, mostrar);
                                   e.coletar(conversor);
                               },
                               chave, barra);
                       });
        QCOMPARE(janela.exec(), int(QDialog::Accepted));
        QCOMPARE(janela.progressoBloco(), 65536);
        // The overall bar counts the two blocks, and the simulator must report that it read block
        // 0 and then block 1.
        QCOMPARE(janela.progressoGeral(), 2);
        QCOMPARE(janela.barraStatus(), QStringLiteral("OK. "));
        QCOMPARE(simulador.adaptador().lidos, (QList<int>{0, 1}));
    }
};

QTEST_MAIN(TstFrmUsb)
#include "tst_frm_usb.moc"
