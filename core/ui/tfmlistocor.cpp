/*
 * Lists OCORRE rows so an occurrence code can be chosen, ordered by code or description. The
 * constructor opens the cursor, puts it in a ListaEscolha with code and description columns and
 * wires the order buttons. escolher runs the window modally and returns codigoAtual, the CODIGO of
 * the cursor's current row, which also decides whether a choice may close the window.
 */
#include "tfmlistocor.h"

#include "listaescolha.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace cronvel {

// The two order buttons get this window as parent and are moved into the "Ordem" group box by its
// layout.
Tfmlistocor::Tfmlistocor(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_dialogo(dialogo), m_cursor(std::move(banco), QStringLiteral("OCORRE")),
      m_lista(nullptr), m_porCodigo(new QRadioButton(QStringLiteral("&Código"), this)),
      m_porDescricao(new QRadioButton(QStringLiteral("&Descrição"), this)) {
    setObjectName(QStringLiteral("Tfmlistocor"));
    setWindowTitle(QStringLiteral("Lista Ocorrências"));
    setModal(true);
    // A failed open is only reported; codigoAtual then yields nothing and the list cannot close
    // with OK.
    if (Status aberto = m_cursor.abrir(); !aberto)
        m_dialogo.erro(aberto.erro());

    m_lista = new ListaEscolha(m_cursor, {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                               this);
    m_lista->configurarPesquisa(QStringLiteral("Pesquisa"), 50, false);
    m_lista->grade()->setToolTip(QStringLiteral("Duplo click para selecionar"));
    // A choice closes the window only when there is a current code, so an empty or unopened table
    // keeps it open.
    connect(m_lista, &ListaEscolha::escolhido, this, [this] {
        if (codigoAtual())
            accept();
    });
    connect(m_lista, &ListaEscolha::cancelado, this, &QDialog::reject);

    m_porCodigo->setObjectName(QStringLiteral("rbCodigo"));
    m_porDescricao->setObjectName(QStringLiteral("rbDescricao"));
    // The code button is checked before any connection, so the start-up state calls nothing;
    // toggled on the description button alone covers both directions, true for description and
    // false for code.
    m_porCodigo->setChecked(true);
    connect(m_porDescricao, &QRadioButton::toggled, this, &Tfmlistocor::ordenarPorDescricao);

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* linhaOrdem = new QHBoxLayout(ordem);
    linhaOrdem->addWidget(m_porCodigo);
    linhaOrdem->addWidget(m_porDescricao);
    linhaOrdem->addStretch();

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(new QLabel(QStringLiteral("Pesquisa"), this));
    coluna->addWidget(m_lista, 1);
    coluna->addWidget(ordem);
    resize(480, 400);
    m_lista->pesquisa()->setFocus(Qt::OtherFocusReason);
}

Tfmlistocor::~Tfmlistocor() = default;

// The code is read before janela, and with it its cursor, is destroyed at the end of this
// function.
std::optional<QString> Tfmlistocor::escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    Tfmlistocor janela(sessao.bancoEmpresa(), dialogo, parent);
    if (janela.exec() != QDialog::Accepted)
        return std::nullopt;
    return janela.codigoAtual();
}

std::optional<QString> Tfmlistocor::codigoAtual() const {
    if (!m_cursor.aberto() || m_cursor.vazio())
        return std::nullopt;
    return m_cursor.atual().texto(QStringLiteral("CODIGO"));
}

// Code order is asked for with an empty name, like the cursor built with no order; a failed change
// is reported and the list still reloads.
void Tfmlistocor::ordenarPorDescricao(bool porDescricao) {
    if (Status s = m_cursor.definirOrdem(porDescricao ? QStringLiteral("DESCRICAO") : QString()); !s)
        m_dialogo.erro(s.erro());
    {
        // Blocking the field's signals keeps the clear from starting a search on empty text; they
        // resume at the end of the scope.
        const QSignalBlocker semPesquisa(m_lista->pesquisa());
        m_lista->pesquisa()->clear();
    }
    m_lista->recarregar();
}

} // namespace cronvel
