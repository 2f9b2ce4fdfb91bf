/*
 * Finds the serial device of the USB cartridge adapter. A non-empty CRONVEL_PORTA_USB wins;
 * otherwise the first listed port whose vendor and product identifiers both match is chosen.
 * Returns empty when there is none.
 */
#include "enlace_usb.h"

#include <QSerialPortInfo>

namespace cronvel::coletor {

namespace {

// USB identity of the cartridge adapter, as its driver registers it.
constexpr quint16 fabricanteAdaptador = 0x0451;
constexpr quint16 produtoAdaptador = 0x3410;

} // namespace

QString localizarPortaUsb() {
    const QString escolhida = qEnvironmentVariable("CRONVEL_PORTA_USB");
    if (!escolhida.isEmpty())
        return escolhida;
    const auto portas = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& porta : portas) {
        if (porta.hasVendorIdentifier() && porta.hasProductIdentifier() &&
            porta.vendorIdentifier() == fabricanteAdaptador && porta.productIdentifier() == produtoAdaptador)
            return porta.systemLocation();
    }
    return {};
}

} // namespace cronvel::coletor
