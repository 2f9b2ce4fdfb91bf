#include "relogiocartao.h"

namespace cronvel::clocks {

QString mensagemBibliotecaAusente() {
    return QStringLiteral("Biblioteca de comunicação com o relógio não encontrada.");
}

Status RelogioCartaoAusente::conectar(int) {
    return Status::falha(mensagemBibliotecaAusente());
}

Resultado<QByteArray> RelogioCartaoAusente::executar(int, ModoComando, const QByteArray&, int) {
    return Resultado<QByteArray>::falha(mensagemBibliotecaAusente());
}

} // namespace cronvel::clocks
