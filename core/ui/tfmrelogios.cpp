/*
 * Shows the clock register as a form over the RELOGIOS table, driven by a navigation bar over a
 * cursor on the company database. Plain text fields are bound to columns by name. The clock kind
 * is kept in a hidden bound field and shown through a combo box, and two connections copy it each
 * way. The navigator's hooks fill a newly inserted row from the database and check a row before it
 * is written. Closing the window cancels any edit still in progress.
 */
#include "tfmrelogios.h"

#include "barranavegacao.h"
#include "botaoretorna.h"
#include "campomascarado.h"
#include "formulario.h"

#include "core/relogios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

// The members are built in declaration order, so m_cursor exists before the navigator that takes
// it. The banco pointer is copied into m_banco and then passed to the cursor, so both share it.
TfmRelogios::TfmRelogios(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(banco), m_cursor(banco, QStringLiteral("RELOGIOS")),
      m_formulario(
          new Formulario(*storage::tabela(QStringLiteral("RELOGIOS"), storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)), m_tipo(new QComboBox(this)),
      m_tipoTexto(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfmRelogios"));
    setWindowTitle(QStringLiteral("Relógios"));
    setMinimumWidth(520);
    // A failed open is reported, but the window is still built.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    auto* campos = new QFormLayout;
    auto texto = [this, campos](const char* nome, const QString& rotulo,
                                OpcoesCampo opcoes = OpcaoCampo::Nenhuma) {
        // The object name is "ed" plus the column, so CODIGO gives "edCODIGO".
        auto* e = m_formulario->ligar(new QLineEdit(this), QString::fromLatin1(nome), opcoes);
        e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(nome));
        campos->addRow(rotulo, e);
    };
    texto("CODIGO", QStringLiteral("Código"), OpcaoCampo::SomenteLeitura);
    texto("DESCRICAO", QStringLiteral("Descrição"), OpcaoCampo::Maiusculas);
    // The kind lives in a hidden field of the form; the choice shows it.
    m_formulario->ligar(m_tipoTexto, QStringLiteral("TIPO"));
    m_tipoTexto->hide();
    m_tipo->setObjectName(QStringLiteral("cbTIPO"));
    m_tipo->addItems(tiposDeRelogio());
    campos->addRow(QStringLiteral("Tipo"), m_tipo);
    // activated fires only on the operator's choice, not on the setCurrentIndex below. A row being
    // loaded into the form therefore does not push the navigator into edit mode.
    connect(m_tipo, &QComboBox::activated, this, [this] {
        if (!m_navegador->emEdicao())
            m_navegador->editar();
        m_tipoTexto->setText(m_tipo->currentText());
    });
    connect(m_tipoTexto, &QLineEdit::textChanged, this,
            [this](const QString& tipo) { m_tipo->setCurrentIndex(m_tipo->findText(tipo)); });
    texto("IDENTIFICACAO", QStringLiteral("Identificação"));
    texto("CNPJCPF", QStringLiteral("CNPJ/CPF do empregador"));
    texto("FUSO", QStringLiteral("Fuso horário"));
    texto("ULTIMONSR", QStringLiteral("Último NSR importado"), OpcaoCampo::SomenteLeitura);
    auto* ultima = m_formulario->ligar(new CampoMascarado(Mascara::DataHora, this),
                                       QStringLiteral("ULTIMAIMPORTACAO"), OpcaoCampo::SomenteLeitura);
    ultima->setObjectName(QStringLiteral("edULTIMAIMPORTACAO"));
    campos->addRow(QStringLiteral("Última importação"), ultima);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(botaoRetorna(this));
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_navegador);
    coluna->addLayout(campos);
    coluna->addLayout(rodape);

    m_navegador->ganchos.aposIncluir = [this](storage::Registro& novo) {
        prepararNovoRelogio(novo, *m_banco);
        // Returning true lets the insertion go on once the new row is prepared.
        return true;
    };
    m_navegador->ganchos.antesGravar = [](const storage::Registro& relogio, EstadoEdicao) {
        // The check is the same whatever the editing state passed in.
        return conferirRelogio(relogio);
    };
    // Bound after the hooks are set, so they are in place before the form is connected to the
    // navigator.
    m_navegador->ligarFormulario(m_formulario);
}

TfmRelogios::~TfmRelogios() = default;

QLineEdit* TfmRelogios::campo(const QString& nome) const {
    // Null when the widget bound to that name is not a QLineEdit.
    return qobject_cast<QLineEdit*>(m_formulario->widget(nome));
}

void TfmRelogios::done(int resultado) {
    // Every way of closing goes through done(), including Retorna and Esc. An edit left open is
    // cancelled rather than left pending on the cursor.
    m_navegador->cancelar();
    QDialog::done(resultado);
}

} // namespace cronvel
