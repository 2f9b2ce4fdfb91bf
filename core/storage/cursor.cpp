/*
 * Gives an ordered, positioned view of one table. On opening or refreshing, the cursor loads every
 * rowid of the table in the current order into m_rowids and maps each rowid to its position in
 * m_indice. Navigation only moves m_posicao over that snapshot. atual reads the row's fields
 * afresh from Banco. Writes go through Banco and then reload the snapshot, keeping the cursor on
 * the affected row. abrir must run before navigation has rows. Every opened cursor is counted on
 * its Banco through registrarCursor, and fechar (also called by the destructor) undoes it.
 */
#include "cursor.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cronvel::storage {

Cursor::Cursor(std::shared_ptr<Banco> banco, QString tabela, QString ordem)
    : m_banco(std::move(banco)), m_tabela(std::move(tabela)) {
    // Only the name is kept here; the full order comes from the definition when abrir or
    // definirOrdem resolves it.
    m_ordem.nome = std::move(ordem);
}

Cursor::~Cursor() { fechar(); }

Status Cursor::abrir() {
    // A second abrir does nothing, so the cursor count on the Banco goes up only once.
    if (m_aberto)
        return {};
    const Tabela* def = m_banco->definicao(m_tabela);
    // Both the definition and the stored table must exist.
    if (!def || !m_banco->existeTabela(m_tabela))
        return Status::falha(QStringLiteral("Tabela %1 não encontrada em %2.").arg(m_tabela, m_banco->pasta()));
    if (!def->temOrdem(m_ordem.nome))
        return Status::falha(QStringLiteral("Ordem %1 não existe na tabela %2.").arg(m_ordem.nome, m_tabela));
    m_ordem = def->ordem(m_ordem.nome);
    m_aberto = true;
    m_banco->registrarCursor(m_tabela, +1);
    // Passing 0 keeps no particular row, because 0 means no row throughout the cursor. primeiro
    // then places the cursor on the first row.
    carregar(0);
    primeiro();
    return {};
}

void Cursor::fechar() {
    if (!m_aberto)
        return;
    m_aberto = false;
    // Balances the +1 of abrir; the early return above keeps a double close from counting twice.
    m_banco->registrarCursor(m_tabela, -1);
    m_rowids.clear();
    m_indice.clear();
    m_posicao = -1;
    m_fim = m_inicio = true;
}

Status Cursor::definirOrdem(const QString& nome) {
    const Tabela* def = m_banco->definicao(m_tabela);
    if (!def || !def->temOrdem(nome))
        return Status::falha(QStringLiteral("Ordem %1 não existe na tabela %2.").arg(nome, m_tabela));
    m_ordem = def->ordem(nome);
    // When closed, only the order is recorded and loading waits for abrir. When open, the rows are
    // reloaded and the cursor stays on the same row.
    if (m_aberto)
        carregar(rowidAtual());
    return {};
}

bool Cursor::comparaSemCaixa(const QString& campo) const {
    const Tabela* def = m_banco->definicao(m_tabela);
    const Campo* c = def ? def->campo(campo) : nullptr;
    const bool texto = c && (c->tipo == TipoCampo::Texto || c->tipo == TipoCampo::Memo);
    // Names of people are excluded because their collation already decides how they compare.
    return m_ordem.semCaixa && texto && !c->nomeDePessoa;
}

QString Cursor::clausulaCampo(const QString& campo) const {
    const Tabela* def = m_banco->definicao(m_tabela);
    const Campo* c = def ? def->campo(campo) : nullptr;
    // A person's name sorts by the collation, whatever the order's case setting.
    if (c && c->nomeDePessoa)
        return ordenadoComoNome(m_banco->citar(campo));
    return comparaSemCaixa(campo) ? m_banco->semCaixa(m_banco->citar(campo)) : m_banco->citar(campo);
}

QString Cursor::clausulaOrdem() const {
    QStringList partes;
    // Rows without a value come first, on every engine.
    for (const QString& campo : m_ordem.campos)
        partes << clausulaCampo(campo) + QStringLiteral(" NULLS FIRST");
    // rowid breaks ties between equal values, so the order is total and a reload gives the same
    // sequence.
    partes << QStringLiteral("rowid");
    return partes.join(QStringLiteral(", "));
}

// A failed query leaves the snapshot empty, and the cursor then sits on no row.
void Cursor::carregar(qint64 manterRowid) {
    m_rowids.clear();
    m_indice.clear();
    QSqlQuery q(m_banco->conexao());
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY %2").arg(m_banco->citar(m_tabela), clausulaOrdem()))) {
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            m_indice.insert(id, m_rowids.size());
            m_rowids.append(id);
        }
    }
    // If the row to keep is gone, the cursor keeps its numeric position, clamped to the new range.
    // Example: on position 4 of 5 rows, after that row is deleted, min(4, 3) puts it on the new
    // last row.
    const int achado = m_indice.value(manterRowid, -1);
    if (achado >= 0)
        irPara(achado);
    else
        irPara(std::min<int>(std::max(m_posicao, 0), m_rowids.size() - 1));
}

void Cursor::irPara(int posicao) {
    if (m_rowids.isEmpty()) {
        m_posicao = -1;
        m_fim = m_inicio = true;
        return;
    }
    // Every successful move clears both end flags; only proximo and anterior set them.
    m_posicao = std::clamp(posicao, 0, static_cast<int>(m_rowids.size()) - 1);
    m_fim = m_inicio = false;
}

void Cursor::primeiro() { irPara(0); }

void Cursor::ultimo() { irPara(m_rowids.size() - 1); }

void Cursor::proximo() {
    // At the last row the position stays put and only the end flag rises.
    if (m_rowids.isEmpty() || m_posicao >= m_rowids.size() - 1) {
        m_fim = true;
        return;
    }
    irPara(m_posicao + 1);
}

void Cursor::anterior() {
    if (m_rowids.isEmpty() || m_posicao <= 0) {
        m_inicio = true;
        return;
    }
    irPara(m_posicao - 1);
}

qint64 Cursor::rowidAtual() const {
    // Returns 0 with no current row, which atual, editar and excluir treat as nothing selected.
    return m_posicao >= 0 && m_posicao < m_rowids.size() ? m_rowids[m_posicao] : 0;
}

qint64 Cursor::rowidEm(int posicao) const {
    return posicao >= 0 && posicao < m_rowids.size() ? m_rowids[posicao] : 0;
}

bool Cursor::posicionar(qint64 rowid) {
    const int achado = m_indice.value(rowid, -1);
    if (achado < 0)
        return false;
    irPara(achado);
    return true;
}

Registro Cursor::atual() const {
    const qint64 id = rowidAtual();
    return id ? m_banco->ler(m_tabela, id) : Registro();
}

bool Cursor::localizar(const QVariantList& valores) {
    // Values match the order's fields from the first one on, so fewer values than fields search on
    // a prefix of the order.
    if (!m_aberto || valores.isEmpty() || valores.size() > m_ordem.campos.size())
        return false;
    const Tabela* def = m_banco->definicao(m_tabela);
    QStringList condicoes;
    QVariantMap parametros;
    for (int i = 0; i < valores.size(); ++i) {
        const QString campo = m_ordem.campos[i];
        const Campo* c = def->campo(campo);
        const QString marca = QStringLiteral(":v%1").arg(i);
        condicoes << clausulaCampo(campo) + QStringLiteral(" = ") + (comparaSemCaixa(campo) ? m_banco->semCaixa(marca) : marca);
        parametros.insert(QStringLiteral("v%1").arg(i), c ? Banco::paraBanco(*c, valores[i]) : valores[i]);
    }
    // LIMIT 1 under the cursor's own order returns the first match as the cursor would meet it.
    const auto linhas = m_banco->consulta(
        m_tabela, QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                      .arg(m_banco->citar(m_tabela), condicoes.join(QStringLiteral(" AND ")), clausulaOrdem()),
        parametros);
    if (!linhas.ok() || linhas.valor().isEmpty())
        return false;
    // A matching row inserted elsewhere after the last load is not in the snapshot and counts as
    // not found.
    const int achado = m_indice.value(linhas.valor().first().rowid(), -1);
    if (achado < 0)
        return false;
    irPara(achado);
    return true;
}

void Cursor::localizarProximo(const QVariant& valor) {
    if (!m_aberto || m_rowids.isEmpty())
        return;
    if (m_ordem.campos.isEmpty()) {
        primeiro();
        return;
    }
    const QString campo = m_ordem.campos.first();
    const Campo* c = m_banco->definicao(m_tabela)->campo(campo);
    // Rows sort with empty values first; the nearest row is the first one not below the value.
    const auto linhas = m_banco->consulta(
        m_tabela, QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2 IS NULL OR %3 < %4")
                      .arg(m_banco->citar(m_tabela), m_banco->citar(campo), clausulaCampo(campo),
                           comparaSemCaixa(campo) ? m_banco->semCaixa(QStringLiteral(":v")) : QStringLiteral(":v")),
        {{QStringLiteral("v"), c ? Banco::paraBanco(*c, valor) : valor}});
    // Rows sort with nulls first, so the number of rows that are null or below the value is the
    // position of the first row at or after it. Example: first-field values NULL, A, C, E and a
    // seek for D give 3, which is E. A failed count falls back to 0.
    const int abaixo = linhas.ok() && !linhas.valor().isEmpty() ? linhas.valor().first().inteiro(QStringLiteral("N")) : 0;
    // A value past every row clamps to the last row: seeking Z above gives 4, then min(4, 3) = 3.
    irPara(std::min<int>(abaixo, m_rowids.size() - 1));
}

Gravacao Cursor::inserir(const Registro& registro) {
    Gravacao g = m_banco->inserir(m_tabela, registro);
    // The new row's rowid is kept on reload, so the cursor lands on it under the current order.
    if (g.ok() && m_aberto)
        carregar(g.rowid);
    return g;
}

Gravacao Cursor::editar(const Registro& alteracoes) {
    const qint64 id = rowidAtual();
    if (!id)
        return Gravacao::falha(QStringLiteral("Nenhum registro selecionado."));
    // The stored row is compared only when the seen copy belongs to this same row; otherwise the
    // edit writes without checking.
    const bool conferir = !m_lido.vazio() && m_lido.rowid() == id;
    Gravacao g = conferir ? m_banco->editar(m_tabela, id, alteracoes, m_lido) : m_banco->editar(m_tabela, id, alteracoes);
    if (g.ok()) {
        // The seen copy is dropped only on success, so a refused edit keeps refusing until a new
        // definirLido.
        m_lido = {};
        carregar(id);
    }
    return g;
}

Gravacao Cursor::excluir() {
    const qint64 id = rowidAtual();
    if (!id)
        return Gravacao::falha(QStringLiteral("Nenhum registro selecionado."));
    Gravacao g = m_banco->excluir(m_tabela, id);
    // Reloading with 0 keeps the numeric position, which now holds the row that followed the
    // deleted one.
    if (g.ok())
        carregar(0);
    return g;
}

void Cursor::atualizar() {
    if (m_aberto)
        carregar(rowidAtual());
}

} // namespace cronvel::storage
