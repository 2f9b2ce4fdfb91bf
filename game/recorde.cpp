#include "recorde.h"

#include <algorithm>

namespace cronvel::jogo {

namespace {
const QString chave = QStringLiteral("QuebraTijolos/Recorde");
}

Recorde::Recorde(std::unique_ptr<QSettings> ajustes) : m_ajustes(std::move(ajustes)) {
    bool numero = false;
    const int lido = m_ajustes->value(chave, 0).toInt(&numero);
    // A value edited by hand into something else counts as no record.
    m_melhor = numero ? std::max(lido, 0) : 0;
}

std::unique_ptr<QSettings> Recorde::ajustesDoUsuario() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kovra"),
                                       QStringLiteral("Cronvel"));
}

int Recorde::melhor() const {
    return m_melhor;
}

bool Recorde::registrar(int pontos) {
    // Another window of the same person may have raised the record meanwhile.
    m_ajustes->sync();
    m_melhor = std::max(m_melhor, m_ajustes->value(chave, 0).toInt());
    if (pontos <= m_melhor)
        return false;
    m_melhor = pontos;
    m_ajustes->setValue(chave, pontos);
    m_ajustes->sync();
    return true;
}

} // namespace cronvel::jogo
