/*
 * Edits OCORRE rows through a BarraNavegacao bound to a Formulario whose fields map to CODIGO,
 * DESCRICAO, HORAS, ABONA and FALTAS. The navigator moves the cursor and reports the edit state,
 * which this window uses to enable "&Lista" only while browsing and to focus the code when
 * inserting. lista runs Tfmlistocor over the same database, refreshes this cursor and moves it to
 * the chosen code. done cancels any edit in progress before the dialog closes.
 */
#include "tfmocorre.h"

#include "barranavegacao.h"
#include "botaoretorna.h"
#include "campomascarado.h"
#include "formulario.h"
#include "tfmlistocor.h"

#include "core/cadastros.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

// banco is copied, not moved, because both m_banco and m_cursor need it; m_navegador is built on
// m_cursor, which the declaration order constructs first.
TfmOcorre::TfmOcorre(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(banco), m_dialogo(dialogo), m_cursor(banco, QStringLiteral("OCORRE")),
      m_formulario(new Formulario(*storage::tabela(QStringLiteral("OCORRE"), storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)), m_codigo(new QLineEdit(this)),
      m_descricao(new QLineEdit(this)), m_horas(new CampoMascarado(Mascara::Hora, this)),
      m_abona(new QCheckBox(QStringLiteral("Anular todas as horas de faltas para o funcionário"), this)),
      m_faltas(new CampoMascarado(Mascara::Hora, this)),
      m_botaoLista(new QPushButton(QStringLiteral("&Lista"), this)) {
    setObjectName(QStringLiteral("TfmOcorre"));
    setWindowTitle(QStringLiteral("Ocorrências"));
    setMinimumWidth(520);
    // A failed open is only reported; the window still opens over the unopened cursor.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    m_codigo->setObjectName(QStringLiteral("edCodigo"));
    m_descricao->setObjectName(QStringLiteral("edDescricao"));
    m_horas->setObjectName(QStringLiteral("edHoras"));
    m_abona->setObjectName(QStringLiteral("ckAbona"));
    m_faltas->setObjectName(QStringLiteral("edFaltas"));
    m_formulario->ligar(m_codigo, QStringLiteral("CODIGO"));
    // DESCRICAO is bound with the upper-case option, so typed text is kept in capitals.
    m_formulario->ligar(m_descricao, QStringLiteral("DESCRICAO"), OpcaoCampo::Maiusculas);
    m_formulario->ligar(m_horas, QStringLiteral("HORAS"));
    m_formulario->ligar(m_abona, QStringLiteral("ABONA"));
    m_formulario->ligar(m_faltas, QStringLiteral("FALTAS"));
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código"), m_codigo);
    campos->addRow(QStringLiteral("Descrição"), m_descricao);
    campos->addRow(QStringLiteral("Horas a abonar"), m_horas);
    campos->addRow(QString(), m_abona);
    campos->addRow(QStringLiteral("Horas de faltas parciais:"), m_faltas);

    m_botaoLista->setObjectName(QStringLiteral("btLista"));
    // Without autoDefault the button is never the dialog's default, so Enter in a field does not
    // open the list.
    m_botaoLista->setAutoDefault(false);
    connect(m_botaoLista, &QPushButton::clicked, this, &TfmOcorre::lista);
    QPushButton* retorna = botaoRetorna(this);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(m_botaoLista);
    rodape->addStretch();
    rodape->addWidget(retorna);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_navegador);
    coluna->addLayout(campos);
    coluna->addLayout(rodape);

    // Each new row goes through prepararNovaOcorrencia when the navigator adds it.
    m_navegador->ganchos.aposIncluir = [](storage::Registro& nova) {
        prepararNovaOcorrencia(nova);
        return true;
    };
    connect(m_navegador, &BarraNavegacao::estadoMudou, this, [this](EstadoEdicao estado) {
        // The list moves the cursor, which must stay on the row in edition.
        m_botaoLista->setEnabled(estado == EstadoEdicao::Navegando);
        // Inserting starts on the Código field.
        if (estado == EstadoEdicao::Incluindo)
            m_codigo->setFocus(Qt::OtherFocusReason);
    });
    // The form is bound after the hook and the state handler are in place, so any state change
    // reported from here on reaches them.
    m_navegador->ligarFormulario(m_formulario);
}

TfmOcorre::~TfmOcorre() = default;

// This guard repeats the disabled button for direct calls, so the cursor never leaves a row being
// edited.
void TfmOcorre::lista() {
    if (m_navegador->emEdicao())
        return;
    Tfmlistocor janela(m_banco, m_dialogo, this);
    if (janela.exec() != QDialog::Accepted)
        return;
    const auto codigo = janela.codigoAtual();
    if (!codigo)
        return;
    // The cursor is refreshed before the search so a code the list's own cursor showed can also be
    // found here.
    m_cursor.atualizar();
    m_cursor.localizar({*codigo});
    // The navigator reloads so the fields show the row the cursor moved to.
    m_navegador->recarregar();
}

// Every accept, reject or close through done cancels the pending edit first, so unsaved changes
// are dropped rather than left open on the cursor.
void TfmOcorre::done(int resultado) {
    m_navegador->cancelar();
    QDialog::done(resultado);
}

} // namespace cronvel
