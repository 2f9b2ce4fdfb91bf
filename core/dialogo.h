#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace cronvel {

/// Progress of a long operation: counts and a text, with events let run between records.
class Progresso {
public:
    virtual ~Progresso() = default;
    /// Shows `feitos` of the total (0 when unknown) and lets pending events run.
    virtual void avancar(int feitos, const QString& texto = {}) = 0;
    /// True once the person asked to stop (only where the operation allows it).
    virtual bool cancelado() const = 0;
};

/// How logic talks to the person: message boxes of four kinds, yes/no, an input box and progress.
/// The windows show boxes; tests answer from a script; headless commands print and answer from options.
class Dialogo {
public:
    virtual ~Dialogo() = default;
    virtual void informa(const QString& texto) = 0;
    virtual void avisa(const QString& texto) = 0;
    virtual void erro(const QString& texto) = 0;
    /// A yes/no question; true is Yes.
    virtual bool pergunta(const QString& texto) = 0;
    /// An input box; nothing when cancelled.
    virtual std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                           const QString& inicial = {}) = 0;
    /// Starts showing the progress of an operation of `total` steps (0: unknown).
    virtual std::unique_ptr<Progresso> progresso(const QString& titulo, int total, bool cancelavel) = 0;
};

} // namespace cronvel
