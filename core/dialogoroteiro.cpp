/*
 * Implements the scripted test Dialogo. Each message goes into m_mensagens. Answers come off the
 * queues that responder, cancelar and digitar fill. ProgressoRoteiro writes its counts back into
 * the DialogoRoteiro that created it through a reference, so that dialog must outlive the
 * progress.
 */
#include "dialogoroteiro.h"

namespace cronvel {

class ProgressoRoteiro : public Progresso {
public:
    ProgressoRoteiro(DialogoRoteiro& dono, bool cancelavel) : m_dono(dono), m_cancelavel(cancelavel) {}
    void avancar(int feitos, const QString&) override {
        m_dono.m_ultimoProgresso = feitos;
        ++m_dono.m_avancos;
        ++m_passos;
    }
    bool cancelado() const override {
        // After cancelarApos(2), a cancellable progress asks to stop once it has made two
        // advances. cancelarApos(0) stops at once, and the default -1 never stops.
        return m_cancelavel && m_dono.m_cancelarApos >= 0 && m_passos >= m_dono.m_cancelarApos;
    }

private:
    DialogoRoteiro& m_dono;
    bool m_cancelavel;
    int m_passos = 0;
};

// Going through perguntaOuCancela records the question once and uses up one scripted answer. A
// scripted Cancelar counts as No here.
bool DialogoRoteiro::pergunta(const QString& texto) { return perguntaOuCancela(texto) == Resposta::Sim; }

Dialogo::Resposta DialogoRoteiro::perguntaOuCancela(const QString& texto) {
    m_mensagens.append({Tipo::Pergunta, texto});
    if (m_respostas.empty())
        return Resposta::Nao;
    const Resposta resposta = m_respostas.front();
    m_respostas.pop_front();
    return resposta;
}

std::optional<QString> DialogoRoteiro::entrada(const QString&, const QString& rotulo, const QString&) {
    m_mensagens.append({Tipo::Entrada, rotulo});
    if (m_entradas.empty())
        return std::nullopt;
    // digitar() with no text queues (false, ""), so that entry cancels the box while still using
    // up its place in the script.
    const auto [digitado, texto] = m_entradas.front();
    m_entradas.pop_front();
    if (!digitado)
        return std::nullopt;
    return texto;
}

std::unique_ptr<Progresso> DialogoRoteiro::progresso(const QString&, int, bool cancelavel) {
    // The advance count starts again for each operation. m_ultimoProgresso keeps its old value
    // until the next advance.
    m_avancos = 0;
    return std::make_unique<ProgressoRoteiro>(*this, cancelavel);
}

QStringList DialogoRoteiro::textos(Tipo tipo) const {
    QStringList lista;
    for (const Mensagem& m : m_mensagens)
        if (m.tipo == tipo)
            lista << m.texto;
    return lista;
}

} // namespace cronvel
