#pragma once

#include "porta_serial.h"

#include <QByteArray>

namespace cronvel::fuzz {

/// A serial port whose far end sends the bytes of one input, in order, to whatever the link asks:
/// every reply of a run comes from the same stream, all waiting at once. Sending always succeeds and
/// waiting takes no time, so a reply cut short ends at the link's first silence.
class PortaFuzz : public coletor::PortaSerial {
public:
    explicit PortaFuzz(QByteArray fluxo) : m_fluxo(std::move(fluxo)) {}

    bool abrir(const QString&, qint32) override { return true; }
    void fechar() override {}
    bool enviarByte(quint8) override { return true; }
    qint64 bytesEsperando() override { return m_fluxo.size() - m_lidos; }
    std::optional<quint8> lerByte(int) override {
        if (m_lidos >= m_fluxo.size())
            return std::nullopt;
        return static_cast<quint8>(m_fluxo[m_lidos++]);
    }
    void aguardar(int) override {}

private:
    QByteArray m_fluxo;
    qsizetype m_lidos = 0;
};

/// The text of a language key: the key itself, as the collector shows it without a language file.
inline QString textoDaChave(const QString& chave) { return chave; }

/// Whether every line of `texto` has the shape of the collectors' default layout.
bool linhasDoLayoutPadrao(const QByteArray& texto);

} // namespace cronvel::fuzz
