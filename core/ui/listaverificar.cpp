/*
 * Shows the employees still to be reviewed in a three-column table and keeps that table current.
 * recarregar rebuilds every row from funcionariosAVerificar over the company database.
 * instalarListaVerificar places the list in the day view and ties it to the employee tab's signal
 * for leaving with changes. That signal also re-reads two of the main window's cursors and
 * refreshes the day view.
 */
#include "listaverificar.h"

#include "abafuncionarios.h"
#include "listaescolha.h"
#include "tfmprincipal.h"

#include "core/funcionarios.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace cronvel {

ListaVerificar::ListaVerificar(Sessao& sessao, QWidget* parent)
    : QWidget(parent), m_sessao(sessao), m_grade(new QTableWidget(this)) {
    setObjectName(QStringLiteral("ListaVerificar"));
    m_grade->setObjectName(QStringLiteral("gradeVerificar"));
    m_grade->setColumnCount(3);
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Status"), QStringLiteral("Funcionário"), QStringLiteral("Matrícula")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->hide();
    // Column 1, the employee's name, takes the room left over.
    ajustarColunas(m_grade, 1);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(new QLabel(QStringLiteral("Verificar"), this));
    coluna->addWidget(m_grade, 1);
    recarregar();
}

void ListaVerificar::recarregar() {
    // The grid is emptied first, so with no company open it shows nothing rather than the previous
    // rows.
    m_grade->setRowCount(0);
    if (!m_sessao.bancoEmpresa())
        return;
    const QList<storage::Registro> funcionarios = funcionariosAVerificar(*m_sessao.bancoEmpresa());
    // The row count is set once before filling; each item created below is owned by the grid.
    m_grade->setRowCount(int(funcionarios.size()));
    for (int i = 0; i < funcionarios.size(); ++i) {
        const storage::Registro& f = funcionarios[i];
        const QStringList textos = {statusAVerificar(f), f.texto(QStringLiteral("NOM_USER")),
                                    f.texto(QStringLiteral("DES_DOCTO"))};
        for (int c = 0; c < textos.size(); ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
}

ListaVerificar* instalarListaVerificar(TfmPrincipal& principal, QBoxLayout* area,
                                       std::function<void()> atualizarVisao) {
    // With no area there is nothing to place, and the caller gets null.
    if (!area)
        return nullptr;
    // Created without a parent; the layout's addWidget places it in the layout's widget.
    auto* lista = new ListaVerificar(principal.sessao());
    area->addWidget(lista, 1);
    auto* aba = principal.findChild<AbaFuncionarios*>();
    // Without the employee tab, the list is placed but refreshes only when something else calls
    // recarregar.
    if (!aba)
        return lista;
    QObject::connect(aba, &AbaFuncionarios::saiuComAlteracoes, lista,
                     [&principal, lista, atualizarVisao = std::move(atualizarVisao)] {
                         lista->recarregar();
                         // Only cursors that the main window's tables hold open are re-read; a
                         // missing or closed one is skipped.
                         for (const char* nome : {"ARQUIVO_DIA", "PARAMETR"})
                             if (storage::Cursor* c = principal.tabelas().cursor(QString::fromLatin1(nome));
                                 c && c->aberto())
                                 c->atualizar();
                         if (atualizarVisao)
                             atualizarVisao();
                     });
    return lista;
}

} // namespace cronvel
