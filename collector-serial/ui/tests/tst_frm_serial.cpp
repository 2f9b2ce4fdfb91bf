/*
 * Checks that TfrmSerial runs its operation once, from its own timer, and then accepts itself. A
 * fake port starts offering a fixed 20-byte reply once the link has sent its sixth byte. The
 * test's operation makes one exchange over that port and records the link's state text. The test
 * then checks the caption, the delay before the run, the run count, the state and the final
 * progress.
 */
#include "frm_serial.h"

#include <QtTest>

using namespace cronvel::coletor;

namespace {

// A port whose clock answers every frame with the reply of a read-date-and-time command.
class PortaQueResponde : public PortaSerial {
public:
    bool abrir(const QString&, qint32) override { return true; }
    void fechar() override {}
    bool enviarByte(quint8) override {
        // The reply appears only after the sixth byte sent; from then on bytesEsperando reports
        // what is left and lerByte hands the bytes out in order.
        if (++enviados == 6)
            pendentes = 20;
        return true;
    }
    qint64 bytesEsperando() override { return pendentes; }
    std::optional<quint8> lerByte(int) override {
        if (pendentes == 0)
            return std::nullopt;
        // pendentes counts down from 20, so i runs 0, 1, ... 19 across the calls.
        const int i = 20 - pendentes--;
        static const QByteArray resposta = [] {
            // Four fixed bytes, then fourteen zero bytes, then a byte that XORs every byte after
            // the first, then one closing byte: 20 bytes in all, matching pendentes.
            QByteArray r = QByteArray::fromHex("f101900e") + QByteArray(14, '\0');
            quint8 x = 0;
            for (qsizetype k = 1; k < r.size(); ++k)
                x ^= static_cast<quint8>(r[k]);
            return r + static_cast<char>(x) + '\xf2';
        }();
        return static_cast<quint8>(resposta[i]);
    }
    void aguardar(int) override {}

    int enviados = 0;
    int pendentes = 0;
};

} // namespace

class TstFrmSerial : public QObject {
    Q_OBJECT
private slots:
    void executaUmaVezEFecha() {
        int execucoes = 0;
        QString estado;
        TfrmSerial janela(std::make_unique<PortaQueResponde>(), QStringLiteral("pts"), 1,
                          [](const QString& chave) { return chave; },
                          [&](EnlaceSerial& enlace) {
                              ++execucoes;
                              enlace.troca(comando::lerDataHora, {}, 20);
                              estado = enlace.estadoOperacao();
                          });
        QCOMPARE(janela.windowTitle(), QStringLiteral("Status "));
        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(janela.exec(), int(QDialog::Accepted));
        QVERIFY(tempo.elapsed() >= 450); // the operation starts from the 500 ms timer
        QCOMPARE(execucoes, 1);
        QCOMPARE(estado, QStringLiteral("OK. "));
        // The progress ends at 20, the count passed to troca and the number of bytes the port
        // delivered.
        QCOMPARE(janela.progresso(), 20);
    }
};

QTEST_MAIN(TstFrmSerial)
#include "tst_frm_serial.moc"
