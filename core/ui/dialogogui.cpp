/*
 * Implements the Dialogo interface with modal Qt boxes. Each message, question and input box is
 * built on the stack, parented to janela(), labelled in Portuguese and run with exec(), so every
 * call blocks until the person answers. The input boxes return nullopt on any close other than OK.
 * progresso hands out a ProgressoGui whose panel lives as long as the returned pointer, and the
 * caller advances it and polls cancelado() between steps.
 */
#include "dialogogui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

namespace cronvel {

namespace {

// The Ok label is set explicitly, so the button reads "OK" whatever Qt translation is loaded.
void mostrar(QWidget* janela, QMessageBox::Icon icone, const QString& titulo, const QString& texto) {
    QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok, janela);
    caixa.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    caixa.exec();
}

/// The panel of a long operation. Counts show as "feitos de total" (only "feitos" when the total is
/// unknown); each advance lets pending events run, so the panel repaints and its button answers.
class ProgressoGui : public Progresso {
public:
    // With autoClose and autoReset off, reaching the maximum neither hides nor resets the panel,
    // so the last count stays shown until the object is destroyed. A minimum duration of 0 shows
    // it at once instead of after Qt's delay. A total of 0 or less gives the range 0..0, which
    // QProgressDialog draws as a busy bar.
    ProgressoGui(QWidget* janela, const QString& titulo, int total, bool cancelavel)
        : m_painel(janela), m_total(total), m_cancelavel(cancelavel) {
        m_painel.setWindowTitle(titulo);
        m_painel.setObjectName(QStringLiteral("painelProgresso"));
        m_painel.setWindowModality(Qt::ApplicationModal);
        m_painel.setAutoClose(false);
        m_painel.setAutoReset(false);
        m_painel.setMinimumDuration(0);
        m_painel.setRange(0, std::max(total, 0));
        m_painel.setValue(0);
        if (cancelavel)
            m_painel.setCancelButtonText(QStringLiteral("Cancelar"));
        else
            m_painel.setCancelButton(nullptr);
        m_painel.setLabelText(rotulo(0, {}));
        // The panel is shown and events are run here, so it is painted before the caller's first
        // long step.
        m_painel.show();
        QCoreApplication::processEvents();
    }

    void avancar(int feitos, const QString& texto) override {
        // With an unknown total the bar is left alone. Otherwise the count is clamped to the
        // range, so feitos 12 of total 10 fills the bar while the label still reads "12 de 10".
        if (m_total > 0)
            m_painel.setValue(std::clamp(feitos, 0, m_total));
        m_painel.setLabelText(rotulo(feitos, texto));
        QCoreApplication::processEvents();
    }

    // Without a cancel button the panel can still be closed. The m_cancelavel check makes a
    // non-cancellable operation never report cancellation.
    bool cancelado() const override { return m_cancelavel && m_painel.wasCanceled(); }

private:
    // For example, feitos 3, total 10 and texto "Lendo" give "Lendo\n3 de 10"; with total 0 the
    // same call gives "Lendo\n3".
    QString rotulo(int feitos, const QString& texto) const {
        const QString contagem = m_total > 0 ? QStringLiteral("%1 de %2").arg(feitos).arg(m_total)
                                             : QString::number(feitos);
        return texto.isEmpty() ? contagem : texto + QLatin1Char('\n') + contagem;
    }

    QProgressDialog m_painel;
    int m_total;
    bool m_cancelavel;
};

} // namespace

QWidget* DialogoGui::janela() const {
    // The QPointer turns null once the given window is destroyed, and the active window is then
    // used. That may itself be null, leaving the box without a parent.
    return m_janela ? m_janela.data() : QApplication::activeWindow();
}

void DialogoGui::informa(const QString& texto) {
    mostrar(janela(), QMessageBox::Information, tituloInformacao(), texto);
}

void DialogoGui::avisa(const QString& texto) { mostrar(janela(), QMessageBox::Warning, tituloAviso(), texto); }

void DialogoGui::erro(const QString& texto) { mostrar(janela(), QMessageBox::Critical, tituloErro(), texto); }

// Yes is the default, so Enter confirms; Escape answers No.
bool DialogoGui::pergunta(const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, tituloPergunta(), texto, QMessageBox::Yes | QMessageBox::No,
                      janela());
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    caixa.setDefaultButton(QMessageBox::Yes);
    caixa.setEscapeButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}

Dialogo::Resposta DialogoGui::perguntaOuCancela(const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, tituloPergunta(), texto,
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, janela());
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    caixa.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    caixa.setDefaultButton(QMessageBox::Yes);
    caixa.setEscapeButton(QMessageBox::Cancel);
    switch (caixa.exec()) {
    case QMessageBox::Yes:
        return Resposta::Sim;
    case QMessageBox::No:
        return Resposta::Nao;
    // Cancel, Escape and closing the box all land here.
    default:
        return Resposta::Cancelar;
    }
}

std::optional<QString> DialogoGui::entrada(const QString& titulo, const QString& rotulo, const QString& inicial) {
    return caixaDeEntrada(titulo, rotulo, inicial, QLineEdit::Normal);
}

std::optional<QString> DialogoGui::senha(const QString& titulo, const QString& rotulo) {
    return caixaDeEntrada(titulo, rotulo, {}, QLineEdit::Password);
}

std::optional<QString> DialogoGui::entradaComSugestoes(const QString& titulo, const QString& rotulo,
                                                       const QStringList& sugestoes) {
    // The combo is editable, so a text outside the suggestions can be typed. The empty text value
    // starts it blank instead of on the first suggestion.
    QInputDialog caixa(janela());
    caixa.setWindowTitle(titulo);
    caixa.setLabelText(rotulo);
    caixa.setComboBoxItems(sugestoes);
    caixa.setComboBoxEditable(true);
    caixa.setTextValue(QString());
    caixa.setOkButtonText(QStringLiteral("OK"));
    caixa.setCancelButtonText(QStringLiteral("Cancelar"));
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    return caixa.textValue();
}

// Shared by entrada and senha, which differ only in the echo mode. An accepted box returns its
// text even when empty.
std::optional<QString> DialogoGui::caixaDeEntrada(const QString& titulo, const QString& rotulo, const QString& inicial,
                                                  QLineEdit::EchoMode eco) {
    QInputDialog caixa(janela());
    caixa.setWindowTitle(titulo);
    caixa.setLabelText(rotulo);
    caixa.setTextValue(inicial);
    caixa.setTextEchoMode(eco);
    caixa.setOkButtonText(QStringLiteral("OK"));
    caixa.setCancelButtonText(QStringLiteral("Cancelar"));
    if (caixa.exec() != QDialog::Accepted)
        return std::nullopt;
    return caixa.textValue();
}

std::unique_ptr<Progresso> DialogoGui::progresso(const QString& titulo, int total, bool cancelavel) {
    return std::make_unique<ProgressoGui>(janela(), titulo, total, cancelavel);
}

} // namespace cronvel
