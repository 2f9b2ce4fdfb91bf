/*
 * Keeps named cursors in the order they were first added. fechar records each cursor's open state
 * before closing it, and restaurar walks the same order to reopen only those recorded as open. So
 * the list of names must not change between the two calls, or the flags line up with the wrong
 * cursors.
 */
#include "tabelasabertas.h"

namespace cronvel {

storage::Cursor* TabelasAbertas::adicionar(const QString& nome, std::unique_ptr<storage::Cursor> cursor) {
    for (auto& [existente, c] : m_cursores)
        if (existente == nome) {
            // A duplicate name replaces the cursor in place, so it keeps the position that fechar
            // and restaurar pair with their flag list.
            c = std::move(cursor);
            return c.get();
        }
    m_cursores.emplace_back(nome, std::move(cursor));
    return m_cursores.back().second.get();
}

storage::Cursor* TabelasAbertas::cursor(const QString& nome) const {
    for (const auto& [existente, c] : m_cursores)
        if (existente == nome)
            return c.get();
    return nullptr;
}

QList<bool> TabelasAbertas::fechar() {
    QList<bool> abertos;
    for (auto& par : m_cursores) {
        abertos << par.second->aberto();
        par.second->fechar();
    }
    return abertos;
}

Status TabelasAbertas::restaurar(const QList<bool>& abertos) {
    Status resultado;
    // Stops at the shorter of the two lists. The first failing reopen becomes the result, but
    // later cursors are still tried, because only an ok result is ever overwritten.
    for (size_t i = 0; i < m_cursores.size() && i < static_cast<size_t>(abertos.size()); ++i)
        if (abertos[static_cast<int>(i)])
            if (Status s = m_cursores[i].second->abrir(); !s && resultado)
                resultado = s;
    return resultado;
}

} // namespace cronvel
