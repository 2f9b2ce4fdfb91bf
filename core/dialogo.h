#pragma once

#include <QString>
#include <QStringList>

#include <functional>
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
    /// The answers of a question that may also be called off.
    enum class Resposta { Sim, Nao, Cancelar };
    /// A yes/no question with a third way out, Cancelar, that leaves the person where he was. Where
    /// nobody can call it off, it is the plain yes/no question.
    virtual Resposta perguntaOuCancela(const QString& texto) { return pergunta(texto) ? Resposta::Sim : Resposta::Nao; }
    /// An input box; nothing when cancelled.
    virtual std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                           const QString& inicial = {}) = 0;
    /// An input box that also offers `sugestoes` to pick from (the text may still be typed freely);
    /// nothing when cancelled. Where no list can be shown, it is the plain input box.
    virtual std::optional<QString> entradaComSugestoes(const QString& titulo, const QString& rotulo,
                                                       const QStringList& sugestoes) {
        (void)sugestoes;
        return entrada(titulo, rotulo);
    }
    /// An input box whose text is not shown (a password); nothing when cancelled.
    virtual std::optional<QString> senha(const QString& titulo, const QString& rotulo) { return entrada(titulo, rotulo); }
    /// Starts showing the progress of an operation of `total` steps (0: unknown).
    virtual std::unique_ptr<Progresso> progresso(const QString& titulo, int total, bool cancelavel) = 0;
};

/// A Dialogo that passes messages and questions to `base` and shows progress its own way: the report
/// windows keep the progress of their runs in their own labels or bars.
class DialogoComProgresso : public Dialogo {
public:
    using CriarProgresso = std::function<std::unique_ptr<Progresso>(int total)>;

    DialogoComProgresso(Dialogo& base, CriarProgresso criar) : m_base(base), m_criar(std::move(criar)) {}
    void informa(const QString& texto) override { m_base.informa(texto); }
    void avisa(const QString& texto) override { m_base.avisa(texto); }
    void erro(const QString& texto) override { m_base.erro(texto); }
    bool pergunta(const QString& texto) override { return m_base.pergunta(texto); }
    Resposta perguntaOuCancela(const QString& texto) override { return m_base.perguntaOuCancela(texto); }
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo, const QString& inicial) override {
        return m_base.entrada(titulo, rotulo, inicial);
    }
    std::optional<QString> entradaComSugestoes(const QString& titulo, const QString& rotulo,
                                               const QStringList& sugestoes) override {
        return m_base.entradaComSugestoes(titulo, rotulo, sugestoes);
    }
    std::unique_ptr<Progresso> progresso(const QString&, int total, bool) override { return m_criar(total); }

private:
    Dialogo& m_base;
    CriarProgresso m_criar;
};

} // namespace cronvel
