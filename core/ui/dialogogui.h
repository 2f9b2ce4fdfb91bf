#pragma once

#include "core/dialogo.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace cronvel {

/// The Dialogo of the windows: modal message boxes of the four kinds (error, warning, information,
/// yes/no question with "Sim"/"Não"), an input box, and a modal progress panel with counts that lets
/// pending events run between records and offers "Cancelar" where the operation allows it.
class DialogoGui : public Dialogo {
public:
    /// Boxes are centred on `janela` (the active window when null or gone).
    explicit DialogoGui(QWidget* janela = nullptr) : m_janela(janela) {}

    void definirJanela(QWidget* janela) { m_janela = janela; }
    QWidget* janela() const;

    void informa(const QString& texto) override;
    void avisa(const QString& texto) override;
    void erro(const QString& texto) override;
    bool pergunta(const QString& texto) override;
    Resposta perguntaOuCancela(const QString& texto) override;
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                   const QString& inicial = {}) override;
    std::optional<QString> senha(const QString& titulo, const QString& rotulo) override;
    std::optional<QString> entradaComSugestoes(const QString& titulo, const QString& rotulo,
                                               const QStringList& sugestoes) override;
    std::unique_ptr<Progresso> progresso(const QString& titulo, int total, bool cancelavel) override;

    /// Window titles of the four kinds of box.
    static QString tituloErro() { return QStringLiteral("Erro"); }
    static QString tituloAviso() { return QStringLiteral("Aviso"); }
    static QString tituloInformacao() { return QStringLiteral("Informação"); }
    static QString tituloPergunta() { return QStringLiteral("Confirmação"); }

private:
    std::optional<QString> caixaDeEntrada(const QString& titulo, const QString& rotulo, const QString& inicial,
                                          QLineEdit::EchoMode eco);
    QPointer<QWidget> m_janela;
};

} // namespace cronvel
