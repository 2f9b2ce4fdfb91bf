#pragma once

#include <QSettings>

#include <memory>

namespace cronvel::jogo {

/// The best score of the game, kept in the person's own settings (key "QuebraTijolos/Recorde"), so
/// each user of the machine has a record of their own.
class Recorde {
public:
    /// The record kept in `ajustes`.
    explicit Recorde(std::unique_ptr<QSettings> ajustes);
    /// The record kept in the current user's settings of the program.
    static std::unique_ptr<QSettings> ajustesDoUsuario();

    int melhor() const;
    /// Keeps `pontos` when it beats the record, at once; true when it did.
    bool registrar(int pontos);

private:
    std::unique_ptr<QSettings> m_ajustes;
    int m_melhor = 0;
};

} // namespace cronvel::jogo
