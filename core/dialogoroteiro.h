#pragma once

#include "dialogo.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace cronvel {

/// A Dialogo for tests: records every message and answers questions and input boxes from a script.
/// With the script used up, a question is answered No and an input box is cancelled.
class DialogoRoteiro : public Dialogo {
public:
    enum class Tipo { Informacao, Aviso, Erro, Pergunta, Entrada };
    struct Mensagem {
        Tipo tipo;
        QString texto;
    };

    void responder(bool sim) { m_respostas.push_back(sim ? Resposta::Sim : Resposta::Nao); }
    /// The next question is called off: Cancelar where offered, No otherwise.
    void cancelar() { m_respostas.push_back(Resposta::Cancelar); }
    /// The next input box returns `texto`; nothing (no argument) cancels it.
    void digitar(std::optional<QString> texto) { m_entradas.push_back({texto.has_value(), texto.value_or(QString())}); }
    /// The progress of the next operation asks to stop after `passos` advances.
    void cancelarApos(int passos) { m_cancelarApos = passos; }

    void informa(const QString& texto) override { m_mensagens.append({Tipo::Informacao, texto}); }
    void avisa(const QString& texto) override { m_mensagens.append({Tipo::Aviso, texto}); }
    void erro(const QString& texto) override { m_mensagens.append({Tipo::Erro, texto}); }
    bool pergunta(const QString& texto) override;
    Resposta perguntaOuCancela(const QString& texto) override;
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo, const QString& inicial) override;
    std::unique_ptr<Progresso> progresso(const QString& titulo, int total, bool cancelavel) override;

    const QList<Mensagem>& mensagens() const { return m_mensagens; }
    /// The texts shown of one kind, in order.
    QStringList textos(Tipo tipo) const;
    QStringList erros() const { return textos(Tipo::Erro); }
    /// Last value reported by the progress of an operation, and how many advances it made.
    int ultimoProgresso() const { return m_ultimoProgresso; }
    int avancos() const { return m_avancos; }
    void limpar() { m_mensagens.clear(); }

private:
    friend class ProgressoRoteiro;
    QList<Mensagem> m_mensagens;
    std::deque<Resposta> m_respostas;
    std::deque<QPair<bool, QString>> m_entradas; ///< (typed, text)
    int m_cancelarApos = -1;
    int m_ultimoProgresso = 0;
    int m_avancos = 0;
};

} // namespace cronvel
