/*
 * Gives ports their display name and makes the absent layer fail every connection and command with
 * the one missing-library message.
 */
#include "relogiocartao.h"

#include <utility>

namespace cronvel::clocks {

QString mensagemBibliotecaAusente() {
    return QStringLiteral("Biblioteca de comunicação com o relógio não encontrada.");
}

PortaRelogio PortaRelogio::doDispositivo(QString caminho) {
    PortaRelogio porta;
    porta.dispositivo = std::move(caminho);
    return porta;
}

QString PortaRelogio::nome() const {
    // A numbered port shows as "COM 3"; a port with a device shows its path.
    return dispositivo.isEmpty() ? QStringLiteral("COM %1").arg(numero) : dispositivo;
}

Status RelogioCartaoAusente::conectar(const PortaRelogio&) {
    return Status::falha(mensagemBibliotecaAusente());
}

Resultado<QByteArray> RelogioCartaoAusente::executar(int, ModoComando, const QByteArray&, int) {
    return Resultado<QByteArray>::falha(mensagemBibliotecaAusente());
}

} // namespace cronvel::clocks
