/*
 * Implements the headless Dialogo. Each message, question and input label is written as one line
 * to stderr through escrever. Questions get the fixed answer chosen at construction, input boxes
 * are cancelled, and ProgressoConsole prints progress in throttled steps. Nothing is read from the
 * terminal, so a command never waits for a person.
 */
#include "dialogoconsole.h"

#include <QTextStream>

namespace cronvel {

namespace {

void escrever(const QString& prefixo, const QString& texto) {
    QTextStream err(stderr);
    err << prefixo << texto << Qt::endl;
}

class ProgressoConsole : public Progresso {
public:
    ProgressoConsole(QString titulo, int total) : m_titulo(std::move(titulo)), m_total(total) {}
    void avancar(int feitos, const QString&) override {
        // One line per tenth of the way, so scripts see the operation move without a flood.
        const int passo = m_total > 0 ? std::max(1, m_total / 10) : 1000;
        if (feitos - m_ultimo < passo && feitos != m_total)
            return;
        m_ultimo = feitos;
        escrever(m_titulo + QStringLiteral(": "),
                 m_total > 0 ? QStringLiteral("%1 de %2").arg(feitos).arg(m_total) : QString::number(feitos));
    }
    // A headless run cannot be stopped from here.
    bool cancelado() const override { return false; }

private:
    QString m_titulo;
    int m_total;
    int m_ultimo = 0;
};

} // namespace

void DialogoConsole::informa(const QString& texto) { escrever({}, texto); }
void DialogoConsole::avisa(const QString& texto) { escrever(QStringLiteral("Atenção: "), texto); }
void DialogoConsole::erro(const QString& texto) { escrever(QStringLiteral("Erro: "), texto); }

bool DialogoConsole::pergunta(const QString& texto) {
    // The chosen answer is printed after the question, so the log shows what was decided.
    escrever({}, texto + (m_respostaSim ? QStringLiteral(" Sim") : QStringLiteral(" Não")));
    return m_respostaSim;
}

std::optional<QString> DialogoConsole::entrada(const QString&, const QString& rotulo, const QString&) {
    escrever({}, rotulo + QStringLiteral(" (cancelado: sem entrada no modo de comando)"));
    return std::nullopt;
}

std::unique_ptr<Progresso> DialogoConsole::progresso(const QString& titulo, int total, bool) {
    return std::make_unique<ProgressoConsole>(titulo, total);
}

} // namespace cronvel
