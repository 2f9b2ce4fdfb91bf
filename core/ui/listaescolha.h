#pragma once

#include "core/storage/cursor.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace cronvel {

/// A column of a grid over a cursor: the field shown and its title.
struct ColunaGrade {
    QString campo;
    QString titulo;
};

/// A read-only table model over an open cursor: one line per row in the cursor's order, the chosen
/// columns, dates as "dd/mm/yyyy". Rows are read when shown and kept until `recarregar`.
class ModeloCursor : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloCursor(storage::Cursor& cursor, QList<ColunaGrade> colunas, QObject* parent = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    /// Forgets what was read and shows the cursor's rows as they are now (none when it is closed).
    void recarregar();
    const QList<ColunaGrade>& colunas() const { return m_colunas; }

private:
    storage::Cursor& m_cursor;
    QList<ColunaGrade> m_colunas;
    mutable QHash<qint64, storage::Registro> m_lidos;
};

/// The column sizing of every grid that lists employees or names: each column fits its contents and
/// `colunaEsticada` (the name) takes the room left, so names are not cut while a matrícula has room.
void ajustarColunas(QTableView* grade, int colunaEsticada);

/// The pick list of every "TfmLista..." window: a search field that moves to the nearest row of the
/// cursor's first order field, and an ordered read-only grid with whole-row selection kept in step
/// with the cursor. Enter in the search field or in the grid, or a double click on the grid, chooses;
/// Escape cancels; a key typed in the grid goes on in the search field.
class ListaEscolha : public QWidget {
    Q_OBJECT
public:
    ListaEscolha(storage::Cursor& cursor, QList<ColunaGrade> colunas, QWidget* parent = nullptr);

    /// Hint, maximum length (0: none) and upper-case typing of the search field.
    void configurarPesquisa(const QString& dica, int maximo, bool maiusculas);
    /// The column that takes the room left (a name); the others fit their contents. Unless told, the
    /// employee's name (NOM_USER) when the grid shows it, else the last column.
    void esticarColuna(int coluna);

    QLineEdit* pesquisa() const { return m_pesquisa; }
    QTableView* grade() const { return m_grade; }
    storage::Cursor& cursor() const { return m_cursor; }

    /// Shows the cursor's rows again (after it was reopened or changed) and selects its current row.
    void recarregar();
    /// Moves to the nearest row at or after `texto` in the cursor's order.
    void pesquisar(const QString& texto);

signals:
    /// The person chose the current row.
    void escolhido();
    /// The person pressed Escape.
    void cancelado();
    /// The cursor moved to another row.
    void registroMudou();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void selecionarAtual();
    void aoMudarLinha(int linha);

    storage::Cursor& m_cursor;
    ModeloCursor* m_modelo;
    QLineEdit* m_pesquisa;
    QTableView* m_grade;
    bool m_sincronizando = false;
};

} // namespace cronvel
