/*
 * Builds the modal employee-report window and keeps an OpcoesRelFunc in step with its controls, so
 * that the options, not the widgets, are what the report reads. Each radio button and the
 * filter-kind combo write into m_opcoes as they change. The "..." button opens the pick list for
 * the current filter kind, and a chosen row sets both the options and the filter field.
 * "&Relatório" builds the document from a copy of the options and shows it in the print preview,
 * or reports the error from building it.
 */
#include "tfmrelfunc.h"

#include "botaoretorna.h"
#include "tfmlistacadastro.h"

#include "reports/relatorioscadastro.h"
#include "reports/renderizador.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cronvel {

using Filtro = OpcoesRelFunc::Filtro;
using Ordem = OpcoesRelFunc::Ordem;
using Tipo = OpcoesRelFunc::Tipo;

TfmRelFunc::TfmRelFunc(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo),
      m_porNome(new QRadioButton(QStringLiteral("Nome"), this)),
      m_porMatricula(new QRadioButton(QStringLiteral("Matrícula"), this)), m_filtro(new QComboBox(this)),
      m_campoFiltro(new QLineEdit(this)), m_escolher(new QPushButton(QStringLiteral("..."), this)),
      m_todos(new QRadioButton(QStringLiteral("Todos"), this)),
      m_ativos(new QRadioButton(QStringLiteral("Ativos"), this)),
      m_inativos(new QRadioButton(QStringLiteral("Inativos"), this)) {
    // The object names set here and on the child widgets give each control a fixed name that the
    // window and its parts can be found by.
    setObjectName(QStringLiteral("TfmRelFunc"));
    setWindowTitle(QStringLiteral("Relatório de Funcionários"));
    setModal(true);

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* linhaOrdem = new QVBoxLayout(ordem);
    linhaOrdem->addWidget(m_porNome);
    linhaOrdem->addWidget(m_porMatricula);
    // Checked before the toggle handler is connected, so this start-up state leaves m_opcoes with
    // its own initial values instead of going through the handler.
    m_porNome->setChecked(true);
    // Both buttons sit in the same group box and so are exclusive; unchecking Matrícula also fires
    // toggled(false), so this one connection covers both choices.
    connect(m_porMatricula, &QRadioButton::toggled, this,
            [this](bool marcado) { m_opcoes.ordem = marcado ? Ordem::Matricula : Ordem::Nome; });

    m_filtro->setObjectName(QStringLiteral("cbFiltro"));
    // Each entry carries its Filtro as an int, and the handler below turns currentData() back into
    // the enum; the order of the entries does not matter.
    m_filtro->addItem(QStringLiteral("Depto"), int(Filtro::Depto));
    m_filtro->addItem(QStringLiteral("Setor"), int(Filtro::Setor));
    m_filtro->addItem(QStringLiteral("C. Custo"), int(Filtro::CCusto));
    m_filtro->addItem(QStringLiteral("Cargo"), int(Filtro::Cargo));
    connect(m_filtro, &QComboBox::currentIndexChanged, this, [this] {
        m_opcoes.trocarFiltro(Filtro(m_filtro->currentData().toInt()));
        // The field is emptied because a description chosen for the old kind means nothing for the
        // new one, for example a department name after switching to Cargo.
        m_campoFiltro->clear();
    });
    m_campoFiltro->setObjectName(QStringLiteral("edFiltro"));
    m_campoFiltro->setToolTip(QStringLiteral("Duplo clique para eliminar o filtro"));
    // Lets eventFilter see this field's double clicks, which clear the filter.
    m_campoFiltro->installEventFilter(this);
    m_escolher->setObjectName(QStringLiteral("btEscolherFiltro"));
    // Without this, Enter pressed in the dialog could press "..." and open a pick list instead of
    // acting on the dialog's default button.
    m_escolher->setAutoDefault(false);
    connect(m_escolher, &QPushButton::clicked, this, &TfmRelFunc::escolherFiltro);
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* linhaFiltro = new QHBoxLayout(filtro);
    linhaFiltro->addWidget(new QLabel(QStringLiteral("Relatório por:"), filtro));
    linhaFiltro->addWidget(m_filtro);
    linhaFiltro->addWidget(m_campoFiltro, 1);
    linhaFiltro->addWidget(m_escolher);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Funcionários"), this);
    auto* linhaTipo = new QHBoxLayout(tipo);
    for (auto* opcao : {m_todos, m_ativos, m_inativos})
        linhaTipo->addWidget(opcao);
    m_todos->setChecked(true);
    // Reads all three buttons instead of trusting the sender. A change of choice fires toggled
    // twice (one button off, one on), and both calls give the same result.
    auto definirTipo = [this] {
        m_opcoes.tipo = m_ativos->isChecked()     ? Tipo::Ativos
                        : m_inativos->isChecked() ? Tipo::Inativos
                                                  : Tipo::Todos;
    };
    for (auto* opcao : {m_todos, m_ativos, m_inativos})
        connect(opcao, &QRadioButton::toggled, this, definirTipo);

    auto* relatorio = new QPushButton(QStringLiteral("&Relatório"), this);
    relatorio->setObjectName(QStringLiteral("btRelatorio"));
    connect(relatorio, &QPushButton::clicked, this, &TfmRelFunc::relatorio);
    QPushButton* retorna = botaoRetorna(this, QStringLiteral("R&etorna"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(relatorio);
    rodape->addWidget(retorna);

    auto* topo = new QHBoxLayout;
    topo->addWidget(ordem);
    topo->addWidget(tipo, 1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    coluna->addWidget(filtro);
    coluna->addLayout(rodape);
    setMinimumWidth(520);
}

TfmRelFunc::~TfmRelFunc() = default;

QRadioButton* TfmRelFunc::opcaoOrdem(Ordem ordem) const {
    return ordem == Ordem::Nome ? m_porNome : m_porMatricula;
}

QRadioButton* TfmRelFunc::opcaoTipo(Tipo tipo) const {
    switch (tipo) {
    case Tipo::Ativos:
        return m_ativos;
    case Tipo::Inativos:
        return m_inativos;
    case Tipo::Todos:
        break;
    }
    return m_todos;
}

void TfmRelFunc::escolherFiltro() {
    std::optional<ItemCadastro> item;
    switch (m_opcoes.filtro) {
    case Filtro::Depto:
        item = TfmListaDeptos::escolher(m_sessao, m_dialogo, this);
        break;
    case Filtro::Setor:
        item = TfmListaSetores::escolher(m_sessao, m_dialogo, this);
        break;
    case Filtro::CCusto:
        item = TfmListaCcustos::escolher(m_sessao, m_dialogo, this);
        break;
    case Filtro::Cargo:
        item = TfmListaCargos::escolher(m_sessao, m_dialogo, this);
        break;
    }
    // An empty result from the pick list leaves the current filter and field text unchanged.
    if (item)
        definirFiltro(*item);
}

void TfmRelFunc::definirFiltro(const ItemCadastro& item) {
    m_opcoes.codigo = item.codigo;
    m_opcoes.descricao = item.descricao;
    m_campoFiltro->setText(item.descricao);
}

void TfmRelFunc::limparFiltro() {
    m_opcoes.limparFiltro();
    m_campoFiltro->clear();
}

Resultado<relatorios::Documento> TfmRelFunc::montarDocumento(const QDateTime& emitidoEm) const {
    // Works on a copy, so building a report never changes the options the window holds.
    OpcoesRelFunc opcoes = m_opcoes;
    // The heading names the filter by the text of its field; only a chosen code filters.
    if (!opcoes.codigo.isEmpty())
        opcoes.descricao = m_campoFiltro->text();
    return relatorios::relatorioFuncionarios(m_sessao, opcoes, emitidoEm);
}

void TfmRelFunc::relatorio() {
    const auto documento = montarDocumento(QDateTime::currentDateTime());
    if (!documento) {
        m_dialogo.erro(documento.erro());
        return;
    }
    relatorios::mostrarVisualizacao(documento.valor(), this);
}

bool TfmRelFunc::eventFilter(QObject* objeto, QEvent* evento) {
    // Returning true swallows the double click, so the line edit does not also select a word in
    // the text that is being cleared.
    if (objeto == m_campoFiltro && evento->type() == QEvent::MouseButtonDblClick) {
        limparFiltro();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace cronvel
