/*
 * Edits the company's holiday table and generates a year's holidays. The grid, the navigator and
 * the form all work on one cursor. Moving in the grid reloads the form; a row change in the
 * navigator reloads the grid; and the grid is disabled while a row is being edited. processar
 * hands the typed year and the ticked movable dates to processarFeriados, then refreshes the
 * views.
 */
#include "tfmferiados.h"

#include "barranavegacao.h"
#include "botaoretorna.h"
#include "campomascarado.h"
#include "formulario.h"
#include "listaescolha.h"

#include "core/feriados.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace cronvel {

TfmFeriados::TfmFeriados(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_dialogo(dialogo), m_cursor(std::move(banco), QStringLiteral("FERIADOS")),
      m_formulario(
          new Formulario(*storage::tabela(QStringLiteral("FERIADOS"), storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)), m_lista(nullptr),
      m_dia(new CampoMascarado(Mascara::Data, this)), m_descricao(new QLineEdit(this)),
      m_ano(new QLineEdit(this)), m_processar(new QPushButton(QStringLiteral("Processar"), this)) {
    setObjectName(QStringLiteral("TfmFeriados"));
    setWindowTitle(QStringLiteral("Feriados"));
    resize(460, 480);
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    // Created after the open attempt, over the same cursor, showing the DIA and DESCRICAO columns.
    m_lista = new ListaEscolha(m_cursor,
                               {{QStringLiteral("DIA"), QStringLiteral("Dia")},
                                {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                               this);
    // The grid only shows and chooses the row; there is nothing to search here.
    m_lista->pesquisa()->hide();

    m_dia->setObjectName(QStringLiteral("edDia"));
    m_descricao->setObjectName(QStringLiteral("edDescricao"));
    m_formulario->ligar(m_dia, QStringLiteral("DIA"));
    m_formulario->ligar(m_descricao, QStringLiteral("DESCRICAO"));
    auto* lancamentos = new QGroupBox(QStringLiteral("Lançamentos"), this);
    auto* campos = new QFormLayout(lancamentos);
    campos->addRow(QStringLiteral("Dia"), m_dia);
    campos->addRow(QStringLiteral("Descrição"), m_descricao);

    m_ano->setObjectName(QStringLiteral("edAno"));
    m_ano->setMaxLength(4);
    // Together with the 4-character limit, the validator allows up to four digits only; the field
    // starts with the current year.
    m_ano->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_ano));
    m_ano->setText(QString::number(QDate::currentDate().year()));
    m_processar->setObjectName(QStringLiteral("btProcessar"));
    m_processar->setAutoDefault(false);
    connect(m_processar, &QPushButton::clicked, this, &TfmFeriados::processar);
    auto* gerar = new QHBoxLayout;
    gerar->addWidget(new QLabel(QStringLiteral("Gerar feriados do ano de"), this));
    gerar->addWidget(m_ano);
    gerar->addWidget(m_processar);
    gerar->addStretch();
    // Dates that move with Easter are added only when ticked: most of them are optional points.
    auto* moveis = new QHBoxLayout;
    moveis->addWidget(new QLabel(QStringLiteral("Incluir:"), this));
    // Box i holds the description of feriadosMoveis()[i], and processar reads the boxes in this
    // same order, so each box and its date stay paired by index. The boxes are named ckMovel0 to
    // ckMovel3.
    for (size_t i = 0; i < m_moveis.size(); ++i) {
        m_moveis[i] = new QCheckBox(feriadosMoveis()[i].descricao, this);
        m_moveis[i]->setObjectName(QStringLiteral("ckMovel%1").arg(i));
        m_moveis[i]->setToolTip(QStringLiteral("Data calculada a partir da Páscoa do ano"));
        moveis->addWidget(m_moveis[i]);
    }
    moveis->addStretch();

    QPushButton* retorna = botaoRetorna(this);
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(gerar, 1);
    rodape->addWidget(retorna);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_lista, 1);
    coluna->addWidget(lancamentos);
    coluna->addWidget(m_navegador);
    coluna->addLayout(moveis);
    coluna->addLayout(rodape);

    // The form follows a move in the grid only while browsing; during edition it keeps the values
    // being typed.
    connect(m_lista, &ListaEscolha::registroMudou, this, [this] {
        if (!m_navegador->emEdicao())
            m_navegador->recarregar();
    });
    // Any row change in the navigator, such as a save or a move, reloads the grid.
    connect(m_navegador, &BarraNavegacao::registroMudou, m_lista, &ListaEscolha::recarregar);
    connect(m_navegador, &BarraNavegacao::estadoMudou, this, [this](EstadoEdicao estado) {
        // The grid would move the cursor under the row in edition.
        m_lista->setEnabled(estado == EstadoEdicao::Navegando);
        if (estado != EstadoEdicao::Navegando)
            m_dia->setFocus(Qt::OtherFocusReason);
    });
    m_navegador->ligarFormulario(m_formulario);
}

TfmFeriados::~TfmFeriados() = default;

void TfmFeriados::processar() {
    // Starts with every flag false, then takes one flag per box in the same index order.
    EscolhaMoveis escolha{};
    for (size_t i = 0; i < m_moveis.size(); ++i)
        escolha[i] = m_moveis[i]->isChecked();
    // When processarFeriados gives a false result, nothing is refreshed.
    if (!processarFeriados(m_cursor.banco(), m_dialogo, m_ano->text(), escolha))
        return;
    // The generated rows join the grid; a row in edition stays as it is.
    m_cursor.atualizar();
    // During edition only the grid is reloaded, since reloading the navigator would replace the
    // form's values.
    if (m_navegador->emEdicao())
        m_lista->recarregar();
    else
        m_navegador->recarregar();
}

void TfmFeriados::done(int resultado) {
    // A row still in edition is abandoned whatever way the dialog closes.
    m_navegador->cancelar();
    QDialog::done(resultado);
}

} // namespace cronvel
