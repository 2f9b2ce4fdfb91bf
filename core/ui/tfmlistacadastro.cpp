/*
 * Picks one row, code and description, from a simple register table in a modal grid.
 * TfmListaCadastro opens a cursor on the table named by the CadastroSimples, shows it in a
 * ListaEscolha, and accepts when a row is chosen. executar runs the modal loop and reads the row
 * under the cursor. Each subclass fixes one table and offers escolher. escolher builds the window
 * on the session's company database and returns the choice, or nothing when cancelled.
 */
#include "tfmlistacadastro.h"

#include "listaescolha.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace cronvel {

namespace {
// The name must be one cadastroSimples knows: value() on an empty optional throws
// std::bad_optional_access.
CadastroSimples cadastroDe(const char* tabela) { return cadastroSimples(QString::fromLatin1(tabela)).value(); }
} // namespace

TfmListaCadastro::TfmListaCadastro(std::shared_ptr<storage::Banco> banco, const CadastroSimples& cadastro,
                                   Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_cursor(std::move(banco), cadastro.tabela), m_lista(nullptr) {
    setWindowTitle(cadastro.titulo);
    setModal(true);
    // The error is shown, but the window still opens; itemAtual then yields nothing.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    m_lista = new ListaEscolha(m_cursor, {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                               this);
    // The list is a plain grid; typing in it still goes to the hidden search by code.
    m_lista->pesquisa()->hide();
    m_lista->grade()->setToolTip(QStringLiteral("Duplo click para selecionar"));
    // A choice made over an empty or unopened table does not close the window.
    connect(m_lista, &ListaEscolha::escolhido, this, [this] {
        if (itemAtual())
            accept();
    });
    // Cancelling in the list rejects the dialog, and executar then returns nothing.
    connect(m_lista, &ListaEscolha::cancelado, this, &QDialog::reject);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_lista);
    resize(420, 360);
    // Focus starts on the grid, so keys reach it at once.
    m_lista->grade()->setFocus(Qt::OtherFocusReason);
}

TfmListaCadastro::~TfmListaCadastro() = default;

std::optional<ItemCadastro> TfmListaCadastro::itemAtual() const {
    // No item when the cursor failed to open or the table has no rows.
    if (!m_cursor.aberto() || m_cursor.vazio())
        return std::nullopt;
    const storage::Registro r = m_cursor.atual();
    return ItemCadastro{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO"))};
}

std::optional<ItemCadastro> TfmListaCadastro::executar(TfmListaCadastro& janela) {
    // exec blocks until accept or reject; only acceptance reads the row under the cursor.
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.itemAtual();
}

TfmListaCargos::TfmListaCargos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : TfmListaCadastro(std::move(banco), cadastroDe("CARGOS"), dialogo, parent) {
    setObjectName(QStringLiteral("TfmListaCargos"));
}
std::optional<ItemCadastro> TfmListaCargos::escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    // The window lives on the stack only for the modal loop; the chosen item is returned by value.
    TfmListaCargos janela(sessao.bancoEmpresa(), dialogo, parent);
    return executar(janela);
}

TfmListaDeptos::TfmListaDeptos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : TfmListaCadastro(std::move(banco), cadastroDe("DEPTOS"), dialogo, parent) {
    setObjectName(QStringLiteral("TfmListaDeptos"));
}
std::optional<ItemCadastro> TfmListaDeptos::escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    TfmListaDeptos janela(sessao.bancoEmpresa(), dialogo, parent);
    return executar(janela);
}

TfmListaSetores::TfmListaSetores(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : TfmListaCadastro(std::move(banco), cadastroDe("SETORES"), dialogo, parent) {
    setObjectName(QStringLiteral("TfmListaSetores"));
}
std::optional<ItemCadastro> TfmListaSetores::escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    TfmListaSetores janela(sessao.bancoEmpresa(), dialogo, parent);
    return executar(janela);
}

TfmListaCcustos::TfmListaCcustos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : TfmListaCadastro(std::move(banco), cadastroDe("CCUSTOS"), dialogo, parent) {
    setObjectName(QStringLiteral("TfmListaCcustos"));
}
std::optional<ItemCadastro> TfmListaCcustos::escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    TfmListaCcustos janela(sessao.bancoEmpresa(), dialogo, parent);
    return executar(janela);
}

} // namespace cronvel
