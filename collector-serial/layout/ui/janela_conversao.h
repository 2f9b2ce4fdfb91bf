#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace cronvel::layout {

/// "Conversão de Arquivos": chooses the normal-layout file to convert and the target.
class JanelaConversao : public QDialog {
    Q_OBJECT

public:
    explicit JanelaConversao(const QString& pastaTrabalho, QWidget* parent = nullptr);

    QString origem() const;
    /// The target, with ".txt" when it was given without an extension.
    QString destino() const;

private:
    void atualizarBotao();
    void escolherOrigem();
    void escolherDestino();

    QString pastaTrabalho_;
    QLineEdit* origem_;
    QLineEdit* destino_;
    QPushButton* converter_;
};

} // namespace cronvel::layout
