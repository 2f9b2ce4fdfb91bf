#pragma once

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace cronvel::clocks {

/// The longest ring, in seconds.
inline constexpr int duracaoMaximaToque = 60;
/// Duration a new ring starts with, in seconds.
inline constexpr int duracaoInicialToque = 10;

/// One siren ring as kept in SIRENE.
struct ToqueSirene {
    int horario = -1; ///< minutes after midnight; -1 when the time was left blank
    QString dias;     ///< display text: the time as typed, " - ", then the chosen days
    int flag = 0;     ///< chosen days as bits, bit 0 Monday .. bit 6 Sunday
    int duracao = 0;  ///< seconds, 0 to 60

    bool operator==(const ToqueSirene&) const = default;
};

/// Minutes after midnight of a typed "hh:mm": -1 for a blank time ("--:--", "__:__", "  :  ");
/// nothing when the text is neither blank nor a time from 00:00 to 23:59.
std::optional<int> minutosDoToque(const QString& texto);
/// Builds a ring from the typed time, the duration and the chosen days (index 0 Monday .. 6 Sunday);
/// fails with the message to show when the time or the duration is not acceptable.
Resultado<ToqueSirene> montarToque(const QString& hora, int duracao, const std::array<bool, 7>& dias);

/// Appends a ring to SIRENE.
storage::Gravacao adicionarToque(storage::Banco& banco, const ToqueSirene& toque);
/// The rings of SIRENE in the order they were added, each with its rowid.
Resultado<QList<storage::Registro>> lerToques(const storage::Banco& banco);

/// Question asked before one ring is removed.
QString perguntaRemoverToque();
/// Question asked before every ring is removed.
QString perguntaRemoverTodosToques();
/// Asks and removes the ring of row `rowid`; true when it was removed (a failure is shown as an error).
bool removerToque(storage::Banco& banco, qint64 rowid, Dialogo& dialogo);
/// Asks and removes every ring, all or nothing; true when they were removed.
bool removerTodosToques(storage::Banco& banco, Dialogo& dialogo);

} // namespace cronvel::clocks
