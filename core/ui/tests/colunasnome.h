#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QString>
#include <QTableView>

namespace cronvel::teste {

/// What is wrong with the columns of a shown grid that lists names; empty when nothing is: column `nome`
/// takes the room left, every other column fits its contents, and no column cuts its texts.
inline QString problemaNasColunas(const QTableView* grade, int nome) {
    const QHeaderView* cabecalho = grade->horizontalHeader();
    const QAbstractItemView* vista = grade; // the size hint of a column is public only here
    QStringList problemas;
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
        const auto esperado = c == nome ? QHeaderView::Stretch : QHeaderView::ResizeToContents;
        if (cabecalho->sectionResizeMode(c) != esperado)
            problemas << QStringLiteral("\"%1\" não %2")
                             .arg(titulo, c == nome ? QStringLiteral("estica") : QStringLiteral("se ajusta"));
        if (grade->columnWidth(c) < vista->sizeHintForColumn(c))
            problemas << QStringLiteral("\"%1\" corta o texto (%2 < %3)")
                             .arg(titulo)
                             .arg(grade->columnWidth(c))
                             .arg(vista->sizeHintForColumn(c));
    }
    return problemas.join(QStringLiteral("; "));
}

} // namespace cronvel::teste
