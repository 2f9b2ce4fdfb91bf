/*
 * Opens a modal pick list over one table of the company database and returns the record the user
 * settles on. The private helper opens a cursor over the table in the requested order and builds a
 * dialog around a ListaEscolha showing the given columns. The list's chosen and cancelled signals
 * become accepting and rejecting the dialog. The two public functions only fix the table, title
 * and columns.
 */
#include "escolhas.h"

#include "core/storage/cursor.h"
#include "core/ui/listaescolha.h"

#include <QDialog>
#include <QVBoxLayout>

namespace cronvel::intake::ui {

namespace {

std::optional<storage::Registro> escolher(std::shared_ptr<storage::Banco> banco, const QString& tabela,
                                          const QString& ordem, const QString& titulo, QList<ColunaGrade> colunas,
                                          QWidget* pai) {
    // The cursor is declared before the dialog, so it is destroyed after the list built over it.
    // If the cursor fails to open, the pick ends with nothing and no window is shown.
    storage::Cursor cursor(std::move(banco), tabela, ordem);
    if (!cursor.abrir())
        return std::nullopt;
    QDialog janela(pai);
    janela.setWindowTitle(titulo);
    janela.resize(520, 420);
    auto* lista = new ListaEscolha(cursor, std::move(colunas), &janela);
    auto* layout = new QVBoxLayout(&janela);
    layout->addWidget(lista);
    QObject::connect(lista, &ListaEscolha::escolhido, &janela, &QDialog::accept);
    QObject::connect(lista, &ListaEscolha::cancelado, &janela, &QDialog::reject);
    // The record is read from the cursor's current position after exec returns. An accepted dialog
    // over an empty table still yields nothing.
    if (janela.exec() != QDialog::Accepted || cursor.vazio())
        return std::nullopt;
    return cursor.atual();
}

} // namespace

std::optional<storage::Registro> escolherFuncionario(std::shared_ptr<storage::Banco> banco, QWidget* pai,
                                                     const QString& ordem) {
    return escolher(std::move(banco), QStringLiteral("ARQUIVO"), ordem, QStringLiteral("Funcionários"),
                    {{QStringLiteral("NOM_USER"), QStringLiteral("Nome")},
                     {QStringLiteral("DES_DOCTO"), QStringLiteral("Matrícula")}},
                    pai);
}

std::optional<storage::Registro> escolherOcorrencia(std::shared_ptr<storage::Banco> banco, QWidget* pai) {
    return escolher(std::move(banco), QStringLiteral("OCORRE"), {}, QStringLiteral("Ocorrências"),
                    {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
                    pai);
}

} // namespace cronvel::intake::ui
