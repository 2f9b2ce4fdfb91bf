// Every window of the Dalvex collector must fit a 1366x768 screen, whatever its status texts say.

#include "frm_arquivo.h"
#include "frm_serial.h"
#include "frm_usb.h"
#include "testsupport/tela.h"

#include <QtTest>

using namespace cronvel::coletor;

namespace {

/// A port that never answers: the windows are measured, not run.
class PortaMuda : public PortaSerial {
public:
    bool abrir(const QString&, qint32) override { return true; }
    void fechar() override {}
    bool enviarByte(quint8) override { return true; }
    qint64 bytesEsperando() override { return 0; }
    std::optional<quint8> lerByte(int) override { return std::nullopt; }
    void aguardar(int) override {}
};

QString chave(const QString& c) {
    return c;
}

} // namespace

class TstJanelasTelaDalvex : public QObject {
    Q_OBJECT
private slots:
    void todaJanelaCabeNaTela() {
        // The status texts gather every error of a link step: a long one must wrap, not widen the window.
        const QString estadoLongo =
            QStringLiteral("Erro ao abrir a porta /dev/ttyUSB0: dispositivo ocupado ou sem permissão. ")
                .repeated(6);
        TFrmArquivo principal;
        principal.mostrarIdioma(QStringLiteral("Português (Brasil) - arquivo de idioma padrão do coletor"));
        principal.mostrarLegenda(estadoLongo);

        TfrmSerial serial(std::make_unique<PortaMuda>(), QStringLiteral("/dev/ttyS0"), 1, chave,
                          [](EnlaceSerial&) {});
        PortaMuda porta;
        EnlaceUsb enlace(porta, QString(), chave);
        TfrmUsb usb(enlace, QString(), [&](const std::function<void(const QString&)>& barra) {
            barra(estadoLongo);
            return false;
        });

        // The status line shows what the adapter's step reported, from the window's own timer.
        QTRY_COMPARE(usb.barraStatus(), estadoLongo);

        QStringList medidas;
        QStringList excedentes;
        for (QWidget* janela : std::initializer_list<QWidget*>{&principal, &serial, &usb}) {
            medidas << cronvel::teste::medidaDe(janela);
            if (!cronvel::teste::cabeNaTela(janela))
                excedentes << medidas.last();
        }
        qInfo().noquote() << medidas.join(QLatin1Char('\n'));
        QCOMPARE(excedentes, QStringList());
    }
};

QTEST_MAIN(TstJanelasTelaDalvex)
#include "tst_janelas_tela_dalvex.moc"
