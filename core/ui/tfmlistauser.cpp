/*
 * Lists ARQUIVO rows by name or by matrícula so an employee can be chosen. The constructor opens
 * the cursor, wraps it in a ListaEscolha with name and matrícula columns and wires the order
 * buttons; escolherFuncionario runs the window modally and escolher narrows the chosen row to
 * DES_DOCTO. funcionarioAtual reads the cursor's current row and decides both whether a choice may
 * close the window and what is returned.
 */
#include "tfmlistauser.h"

#include "listaescolha.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace cronvel {

// Both radio buttons get this window as parent, so Qt deletes them with it; the layout later moves
// them into the group box.
TfmListaUser::TfmListaUser(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_dialogo(dialogo), m_cursor(std::move(banco), QStringLiteral("ARQUIVO")),
      m_lista(nullptr), m_porNome(new QRadioButton(QStringLiteral("Funcionário"), this)),
      m_porMatricula(new QRadioButton(QStringLiteral("Matrícula"), this)) {
    setObjectName(QStringLiteral("TfmListaUser"));
    setWindowTitle(QStringLiteral("Funcionários"));
    setModal(true);
    // A failed open is only reported; funcionarioAtual then yields nothing, so no choice can close
    // the window with OK.
    if (Status aberto = m_cursor.abrir(); !aberto)
        m_dialogo.erro(aberto.erro());

    m_lista = new ListaEscolha(m_cursor, {{QStringLiteral("NOM_USER"), QStringLiteral("Nome")},
                                          {QStringLiteral("DES_DOCTO"), QStringLiteral("Matrícula")}},
                               this);
    m_lista->esticarColuna(0);
    m_lista->configurarPesquisa(QStringLiteral("Informe nome do funcionário ou sua matrícula"), 20, true);
    m_lista->grade()->setToolTip(QStringLiteral("Duplo click para selecionar"));
    // The window closes only when there is a current row, so Enter or a double click on an empty
    // or unopened table leaves it open.
    connect(m_lista, &ListaEscolha::escolhido, this, [this] {
        if (funcionarioAtual())
            accept();
    });
    connect(m_lista, &ListaEscolha::cancelado, this, &QDialog::reject);

    m_porNome->setObjectName(QStringLiteral("rbFuncionario"));
    m_porMatricula->setObjectName(QStringLiteral("rbMatricula"));
    // The name button is checked before the toggled connection exists, so this start-up state does
    // not call ordenarPorMatricula.
    m_porNome->setChecked(true);
    // Only the matrícula button is connected: the two share one parent and are exclusive, so any
    // switch toggles it, true towards matrícula and false back to name.
    connect(m_porMatricula, &QRadioButton::toggled, this, &TfmListaUser::ordenarPorMatricula);

    auto* pesquisar = new QGroupBox(QStringLiteral("Pesquisar"), this);
    auto* linha = new QHBoxLayout(pesquisar);
    linha->addWidget(m_porNome);
    linha->addWidget(m_porMatricula);
    linha->addStretch();

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(pesquisar);
    coluna->addWidget(new QLabel(QStringLiteral("Pesquisa"), this));
    coluna->addWidget(m_lista, 1);
    resize(520, 440);
    m_lista->pesquisa()->setFocus(Qt::OtherFocusReason);
}

TfmListaUser::~TfmListaUser() = default;

// The row is taken while janela still exists, since its cursor goes with it when this function
// returns.
std::optional<storage::Registro> TfmListaUser::escolherFuncionario(Sessao& sessao, Dialogo& dialogo,
                                                                   QWidget* parent) {
    TfmListaUser janela(sessao.bancoEmpresa(), dialogo, parent);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.funcionarioAtual();
}

std::optional<QString> TfmListaUser::escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    const auto funcionario = escolherFuncionario(sessao, dialogo, parent);
    if (!funcionario)
        return std::nullopt;
    return funcionario->texto(QStringLiteral("DES_DOCTO"));
}

std::optional<storage::Registro> TfmListaUser::funcionarioAtual() const {
    if (!m_cursor.aberto() || m_cursor.vazio())
        return std::nullopt;
    return m_cursor.atual();
}

// For name order an empty name is passed, as the constructor gives the cursor no order; a failed
// change is reported and the list still moves to the first row and reloads.
void TfmListaUser::ordenarPorMatricula(bool porMatricula) {
    if (Status s = m_cursor.definirOrdem(porMatricula ? QStringLiteral("DES_DOCTO") : QString()); !s)
        m_dialogo.erro(s.erro());
    m_cursor.primeiro();
    {
        // The blocker keeps clearing the text from emitting the field's signals, so no search runs
        // on the empty text; signals resume when the inner scope ends.
        const QSignalBlocker semPesquisa(m_lista->pesquisa());
        m_lista->pesquisa()->clear();
    }
    m_lista->recarregar();
}

} // namespace cronvel
