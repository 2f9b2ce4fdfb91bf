/*
 * Builds the employee-choice panel shared by report windows and turns its state into a
 * calc::SelecaoFuncionarios. The chosen employee's matrícula and the filter code are kept in
 * m_matricula and m_codigoFiltro, while the line edits show only the name or the description.
 * escolherFuncionario and escolherFiltroCodigo set each pair together, and pick lists, double
 * clicks, kind changes and multi-selection all go through them. selecao() reads the combo index
 * directly as a FiltroRelatorio, so the items must be added in the enum's order.
 * escolherCodigoDoFiltro maps each filter kind to its pick list.
 */
#include "grupofuncionarios.h"

#include "calc/multiselecao.h"
#include "calc/ui/tfmhorarios.h"
#include "core/sessao.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tfmlistacadastro.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmselecao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cronvel {

GrupoFuncionarios::GrupoFuncionarios(Sessao& sessao, Dialogo& dialogo, Partes partes, QWidget* parent)
    : QWidget(parent), m_sessao(sessao), m_dialogo(dialogo), m_funcionario(new QLineEdit(this)),
      m_multi(new QCheckBox(QStringLiteral("Ativar multi-seleção"), this)),
      m_botaoMulti(new QPushButton(QStringLiteral("Multi-Seleção"), this)), m_tipoFiltro(new QComboBox(this)),
      m_filtro(new QLineEdit(this)), m_botaoFiltro(new QPushButton(QStringLiteral("..."), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* grade = new QGridLayout;
    // Read-only, so the name changes only through the "..." button or the double click caught by
    // eventFilter.
    m_funcionario->setReadOnly(true);
    m_funcionario->installEventFilter(this);
    auto* escolher = new QPushButton(QStringLiteral("..."), this);
    grade->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 0, 0);
    grade->addWidget(m_funcionario, 0, 1);
    grade->addWidget(escolher, 0, 2);
    grade->addWidget(m_multi, 1, 1);
    grade->addWidget(m_botaoMulti, 1, 2);
    // The Partes flags hide parts but still create them, so the accessors below never return null.
    m_multi->setVisible(partes.multiSelecao);
    m_botaoMulti->setVisible(partes.multiSelecao);

    // The kinds keep the order of calc::FiltroRelatorio, so the index is the kind.
    m_tipoFiltro->addItems({QString(), QStringLiteral("Depto"), QStringLiteral("Setor"), QStringLiteral("C. Custo"),
                            QStringLiteral("Cargo")});
    // Horário is appended after the four fixed kinds, at index 5, and only when filtroHorario is
    // set; without it the combo offers no schedule filter.
    if (partes.filtroHorario)
        m_tipoFiltro->addItem(QStringLiteral("Horário"));
    m_filtro->setReadOnly(true);
    m_filtro->installEventFilter(this);
    layout->addLayout(grade);
    // With no employee chosen and no multi-selection the report takes every active employee, or those
    // of the filter chosen here.
    m_todos = new QGroupBox(QStringLiteral("Todos os Funcionários"), this);
    auto* todos = new QHBoxLayout(m_todos);
    todos->addWidget(new QLabel(QStringLiteral("Relatório por:"), m_todos));
    todos->addWidget(m_tipoFiltro);
    todos->addWidget(m_filtro, 1);
    todos->addWidget(m_botaoFiltro);
    layout->addWidget(m_todos);
    m_todos->setVisible(partes.todosFuncionarios);

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* ordemLayout = new QHBoxLayout(ordem);
    m_porNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    m_porMatricula = new QRadioButton(QStringLiteral("Matrícula"), ordem);
    // Name order is the default until the operator or fixarOrdemMatricula changes it.
    m_porNome->setChecked(true);
    ordemLayout->addWidget(m_porNome);
    ordemLayout->addWidget(m_porMatricula);
    layout->addWidget(ordem);
    ordem->setVisible(partes.ordem);

    connect(escolher, &QPushButton::clicked, this, [this] {
        if (const auto f = TfmListaUser::escolherFuncionario(m_sessao, m_dialogo, this))
            escolherFuncionario(f->texto(QStringLiteral("DES_DOCTO")), f->texto(QStringLiteral("NOM_USER")));
    });
    connect(m_multi, &QCheckBox::toggled, this, &GrupoFuncionarios::trocarMultiSelecao);
    // Any change of kind clears the code and its text, because a code belongs to only one kind.
    connect(m_tipoFiltro, &QComboBox::currentIndexChanged, this, [this] { escolherFiltroCodigo({}, {}); });
    connect(m_botaoFiltro, &QPushButton::clicked, this, &GrupoFuncionarios::escolherFiltro);
    connect(m_botaoMulti, &QPushButton::clicked, this, [this] { TfmSelecao::executar(m_sessao, m_dialogo, this); });
}

calc::SelecaoFuncionarios GrupoFuncionarios::selecao() const {
    calc::SelecaoFuncionarios s;
    s.multiSelecao = m_multi->isChecked();
    s.matricula = m_matricula;
    if (!m_todos->isHidden()) {
        s.filtro = calc::FiltroRelatorio(m_tipoFiltro->currentIndex());
        s.codigoFiltro = m_codigoFiltro;
    }
    // Only the two radio buttons decide the order; with neither checked the result would be Nome.
    s.ordem = m_porMatricula->isChecked() ? calc::OrdemRelatorio::Matricula : calc::OrdemRelatorio::Nome;
    return s;
}

QString GrupoFuncionarios::nomeFuncionario() const { return m_funcionario->text(); }
QString GrupoFuncionarios::descricaoFiltro() const { return m_filtro->text(); }

void GrupoFuncionarios::escolherFuncionario(const QString& matricula, const QString& nome) {
    m_matricula = matricula;
    m_funcionario->setText(nome);
}

void GrupoFuncionarios::escolherFiltroCodigo(const QString& codigo, const QString& descricao) {
    m_codigoFiltro = codigo;
    // An empty code always clears the text, whatever description is passed, so the shown text
    // never outlives its code.
    m_filtro->setText(codigo.isEmpty() ? QString() : descricao);
}

void GrupoFuncionarios::fixarOrdemMatricula() {
    m_porMatricula->setChecked(true);
    // Disables the whole Ordem group box, the radio buttons' parent, so neither button can be
    // changed back.
    m_porNome->parentWidget()->setEnabled(false);
}

bool GrupoFuncionarios::eventFilter(QObject* objeto, QEvent* evento) {
    // Only double clicks on the two read-only fields act, clearing that field's pair. The event is
    // still handed to the base class, so it is not swallowed.
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == m_funcionario)
            escolherFuncionario({}, {});
        else if (objeto == m_filtro)
            escolherFiltroCodigo({}, {});
    }
    return QWidget::eventFilter(objeto, evento);
}

void GrupoFuncionarios::trocarMultiSelecao(bool ativa) {
    // Unticking keeps the current choices. Ticking clears the employee and the filter and then
    // shows the explanation.
    if (!ativa)
        return;
    escolherFuncionario({}, {});
    // Moving to index 0 fires currentIndexChanged, which already clears the code. The explicit
    // clear below covers the case where the index was already 0 and no signal is sent.
    m_tipoFiltro->setCurrentIndex(0);
    escolherFiltroCodigo({}, {});
    calc::explicarMultiSelecao(m_sessao.configuracao(), m_dialogo);
}

void GrupoFuncionarios::escolherFiltro() {
    if (const auto escolhido =
            escolherCodigoDoFiltro(calc::FiltroRelatorio(m_tipoFiltro->currentIndex()), m_sessao, m_dialogo, this))
        escolherFiltroCodigo(escolhido->codigo, escolhido->descricao);
}

std::optional<ItemCadastro> escolherCodigoDoFiltro(calc::FiltroRelatorio filtro, Sessao& sessao, Dialogo& dialogo,
                                                   QWidget* pai) {
    switch (filtro) {
    case calc::FiltroRelatorio::Nenhum:
        return std::nullopt;
    case calc::FiltroRelatorio::Depto:
        return TfmListaDeptos::escolher(sessao, dialogo, pai);
    case calc::FiltroRelatorio::Setor:
        return TfmListaSetores::escolher(sessao, dialogo, pai);
    case calc::FiltroRelatorio::CCusto:
        return TfmListaCcustos::escolher(sessao, dialogo, pai);
    case calc::FiltroRelatorio::Cargo:
        return TfmListaCargos::escolher(sessao, dialogo, pai);
    case calc::FiltroRelatorio::Horario:
        break;
    }
    // Schedules are chosen through the schedule register window itself, run modally on the company
    // database.
    TfmListaHorarios lista(sessao.bancoEmpresa(), pai);
    if (lista.exec() != QDialog::Accepted)
        return std::nullopt;
    const auto codigo = lista.codigoAtual();
    // An accepted window with no current code still yields nothing.
    if (!codigo)
        return std::nullopt;
    // The description is read from the list cursor's current row after exec returns, so it belongs
    // to the same row as the code.
    return ItemCadastro{*codigo, lista.lista()->cursor().atual().texto(QStringLiteral("DESCRICAO"))};
}

} // namespace cronvel
