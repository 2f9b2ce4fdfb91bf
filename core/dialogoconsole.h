#pragma once

#include "dialogo.h"

namespace cronvel {

/// The Dialogo of headless commands: messages go to stderr, questions take the answer given on the
/// command line (No unless --sim was given), input boxes are cancelled, progress is printed in steps.
class DialogoConsole : public Dialogo {
public:
    explicit DialogoConsole(bool respostaSim = false) : m_respostaSim(respostaSim) {}

    void informa(const QString& texto) override;
    void avisa(const QString& texto) override;
    void erro(const QString& texto) override;
    bool pergunta(const QString& texto) override;
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo, const QString& inicial) override;
    std::unique_ptr<Progresso> progresso(const QString& titulo, int total, bool cancelavel) override;

private:
    bool m_respostaSim;
};

} // namespace cronvel
