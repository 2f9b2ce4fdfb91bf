#pragma once

#include "banco.h"

#include <QHash>
#include <QVector>

#include <memory>

namespace cronvel::storage {

/// An ordered cursor over one table: positions, exact and nearest look-ups, and the insert, edit
/// and delete of the current row. Several cursors over one table may be open at once; a cursor sees
/// the rows of the moment it was opened or last refreshed (`atualizar`).
class Cursor {
public:
    /// A cursor over `tabela` of `banco`, ordered by `ordem` (empty: the key; no key: storage order).
    Cursor(std::shared_ptr<Banco> banco, QString tabela, QString ordem = {});
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    Status abrir();
    void fechar();
    bool aberto() const { return m_aberto; }
    QString tabela() const { return m_tabela; }
    Banco& banco() const { return *m_banco; }

    /// Switches the order, staying on the current row.
    Status definirOrdem(const QString& ordem);
    QString ordem() const { return m_ordem.nome; }

    void primeiro();
    void anterior();
    void proximo();
    void ultimo();
    /// True after `proximo` on the last row, and on an empty table.
    bool fim() const { return m_fim; }
    /// True after `anterior` on the first row, and on an empty table.
    bool inicio() const { return m_inicio; }
    bool vazio() const { return m_rowids.isEmpty(); }
    int quantidade() const { return m_rowids.size(); }
    int posicao() const { return m_posicao; }

    /// The current row as stored now; empty when the table is empty or the row is gone.
    Registro atual() const;
    QVariant valor(const QString& campo) const { return atual().valor(campo); }
    qint64 rowidAtual() const;
    /// The row at `posicao` of the current order (as loaded), 0 outside the rows; lets a grid show
    /// every row without moving the cursor.
    qint64 rowidEm(int posicao) const;
    /// Positions on the loaded row `rowid`; false (and no move) when it is not among the rows.
    bool posicionar(qint64 rowid);

    /// Exact look-up on the fields of the current order; positions on the row when found.
    bool localizar(const QVariantList& valores);
    /// Positions on the first row whose first order field is at or after `valor`; on the last row when
    /// none is.
    void localizarProximo(const QVariant& valor);

    /// Inserts a row and positions on it.
    Gravacao inserir(const Registro& registro);
    /// Changes the fields present in `alteracoes` of the current row.
    Gravacao editar(const Registro& alteracoes);
    /// The current row as the person saw it when an edit began: `editar` then writes only while the
    /// row still holds it, refusing a row that another workstation changed meanwhile (again on every try,
    /// until the row is read anew). Forgotten after a successful `editar` and by `esquecerLido`.
    void definirLido(const Registro& lido) { m_lido = lido; }
    /// The row given to `definirLido` (empty when none), for a write that goes past `editar`.
    const Registro& lido() const { return m_lido; }
    void esquecerLido() { m_lido = {}; }
    /// Deletes the current row; the cursor goes to the row that followed it (or the new last).
    Gravacao excluir();

    /// Re-reads the rows and the order, staying on the current row when it still exists.
    void atualizar();

private:
    QString clausulaOrdem() const;
    /// Whether the order compares `campo` without regard to case (a text of a case-blind order).
    bool comparaSemCaixa(const QString& campo) const;
    QString clausulaCampo(const QString& campo) const;
    void carregar(qint64 manterRowid);
    void irPara(int posicao);

    std::shared_ptr<Banco> m_banco;
    QString m_tabela;
    Ordem m_ordem;
    bool m_aberto = false;
    QVector<qint64> m_rowids;
    QHash<qint64, int> m_indice;
    int m_posicao = -1;
    bool m_fim = true;
    bool m_inicio = true;
    Registro m_lido;
};

} // namespace cronvel::storage
