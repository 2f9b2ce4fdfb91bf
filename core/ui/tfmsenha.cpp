/*
 * Holds the two password dialogs: the login check, which gives an operator level, and the change
 * of the supervisor password. Both use the same field setup and the same OK/Cancelar buttons. The
 * login window sends each attempt to a ConferenciaSenha, which decides whether to accept, cancel
 * or ask again. The change window writes to Senhas only when the operator actually typed in the
 * field.
 */
#include "tfmsenha.h"

#include "campomaiusculo.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

namespace {
// The field's maximum length, matching the "máximo 8 dígitos" shown in the change window.
constexpr int tamanhoSenha = 8;

QLineEdit* campoDeSenha(QWidget* pai) {
    auto* campo = new QLineEdit(pai);
    campo->setEchoMode(QLineEdit::Password);
    campo->setMaxLength(tamanhoSenha);
    forcarMaiusculas(campo);
    return campo;
}

QDialogButtonBox* botoesOkCancelar(QDialog* janela) {
    auto* botoes = new QDialogButtonBox(janela);
    auto* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // Makes Enter in the password field press OK.
    ok->setDefault(true);
    return botoes;
}
} // namespace

TfmSenha::TfmSenha(const Senhas& senhas, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_conferencia(senhas, dialogo), m_senha(campoDeSenha(this)) {
    setObjectName(QStringLiteral("TfmSenha"));
    setWindowTitle(QStringLiteral("Controle de Ponto"));
    setMinimumWidth(300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Entre com a senha"), this));
    layout->addWidget(m_senha);
    auto* botoes = botoesOkCancelar(this);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &TfmSenha::confirmar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_senha->setFocus();
}

void TfmSenha::confirmar() {
    // Every outcome of an attempt is decided by m_conferencia, which also counts the attempts;
    // this method only maps each step onto the dialog.
    switch (m_conferencia.tentar(m_senha->text())) {
    case ConferenciaSenha::Passo::Supervisor:
        m_nivel = NivelOperador::Supervisor;
        accept();
        return;
    case ConferenciaSenha::Passo::Operador:
        m_nivel = NivelOperador::Operador;
        accept();
        return;
    case ConferenciaSenha::Passo::Cancelado:
        m_nivel = NivelOperador::Cancelado;
        reject();
        return;
    case ConferenciaSenha::Passo::TenteNovamente:
        // The dialog stays open with an empty field for the next attempt.
        m_senha->clear();
        m_senha->setFocus();
        return;
    }
}

NivelOperador TfmSenha::pedir(const Senhas& senhas, Dialogo& dialogo, QWidget* parent) {
    TfmSenha janela(senhas, dialogo, parent);
    // Any close that is not an accept returns Cancelado, including Cancelar, Esc and the Cancelado
    // step.
    return janela.exec() == QDialog::Accepted ? janela.nivel() : NivelOperador::Cancelado;
}

TfmTrocasenha::TfmTrocasenha(Senhas& senhas, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_senhas(senhas), m_dialogo(dialogo), m_senha(campoDeSenha(this)) {
    setObjectName(QStringLiteral("TfmTrocasenha"));
    setWindowTitle(QStringLiteral("Senha"));
    // The row is ensured before anything is shown; a failure is reported and the window still
    // opens.
    if (Status s = m_senhas.garantirLinha(); !s)
        m_dialogo.erro(s.erro());
    auto* grupo = new QGroupBox(QStringLiteral("Digite a senha - máximo 8 dígitos"), this);
    auto* layoutGrupo = new QVBoxLayout(grupo);
    layoutGrupo->addWidget(new QLabel(QStringLiteral("Senha Supervisor"), grupo));
    layoutGrupo->addWidget(m_senha);
    m_senha->setPlaceholderText(QStringLiteral("(sem alteração)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    auto* botoes = botoesOkCancelar(this);
    layout->addWidget(botoes);
    // textEdited fires only for the operator's own typing, never for a programmatic setText, so
    // m_alterada marks a real entry.
    connect(m_senha, &QLineEdit::textEdited, this, [this] { m_alterada = true; });
    connect(botoes, &QDialogButtonBox::accepted, this, &TfmTrocasenha::confirmar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfmTrocasenha::confirmar() {
    // The stored password cannot be shown back, so only a typed change is pending; OK on an
    // untouched field keeps the password as it is.
    if (m_alterada) {
        // On failure the error is shown and the window stays open, so the operator can try again
        // or cancel.
        if (Status s = m_senhas.trocarSupervisor(m_senha->text()); !s) {
            m_dialogo.erro(s.erro());
            return;
        }
    }
    accept();
}

} // namespace cronvel
