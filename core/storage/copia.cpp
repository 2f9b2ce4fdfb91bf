/*
 * Copies a company's data between two databases of either engine, and counts rows per table. Both
 * entry points start from tabelasDefinidas, which keeps only the stored tables that have a
 * definition. copiarTabelas holds one read transaction on the origin and one write transaction on
 * the destination. For each table it recreates the table, streams the rows through copiarLinhas,
 * and compares the two row counts from contar. Only when every table matches and the catalogue is
 * completed does the destination commit. Any earlier failure returns before that commit.
 */
#include "copia.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cronvel::storage {

namespace {

/// The defined tables of `banco`, in the catalogue's spelling.
QList<Tabela> tabelasDefinidas(const Banco& banco) {
    // Tables with no definition are skipped, so a stray table of the origin is neither counted nor
    // copied.
    QList<Tabela> definidas;
    for (const QString& nome : banco.tabelas())
        if (const Tabela* def = banco.definicao(nome))
            definidas << *def;
    return definidas;
}

// Fails with the engine's message both when the query is refused and when it yields no row.
Resultado<qint64> contar(const Banco& banco, const QString& tabela) {
    QSqlQuery q(banco.conexao());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(banco.citar(tabela))) || !q.next())
        return Resultado<qint64>::falha(banco.mensagemDoErro(q.lastError()));
    return q.value(0).toLongLong();
}

/// Copies the rows of `def` in the order they were written; only the fields both sides store.
Status copiarLinhas(Banco& origem, Banco& destino, const Tabela& def, const AvancoCopia& avanco) {
    // Only fields that the definition lists and the origin actually stores are copied. A
    // definition field missing from an older origin table is left to the destination's default.
    const QStringList guardados = origem.colunas(def.nome);
    QStringList campos, colunas;
    for (const Campo& campo : def.campos)
        if (guardados.contains(campo.nome, Qt::CaseInsensitive)) {
            campos << campo.nome;
            colunas << origem.citar(campo.nome);
        }
    // A table whose stored columns share nothing with its definition still gets created by the
    // caller, but stays empty.
    if (campos.isEmpty())
        return {};
    QSqlQuery leitura(origem.conexao());
    // Forward-only reading avoids caching the whole table in the driver.
    leitura.setForwardOnly(true);
    // Ordering by rowid keeps the order the rows were written in, so a cursor in storage order
    // sees the same sequence on the destination.
    if (!leitura.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                          .arg(colunas.join(QStringLiteral(", ")), origem.citar(def.nome))))
        return Status::falha(origem.mensagemDoErro(leitura.lastError()));
    InsercaoLote lote(destino, def.nome, campos);
    if (!lote.preparacao())
        return lote.preparacao();
    QList<const Campo*> definidos;
    for (const QString& nome : campos)
        definidos << def.campo(nome);
    // Progress is reported every 5000 rows and once more at the end. A false answer aborts before
    // the destination commits, which is what the message's "nothing was written" relies on.
    qint64 linhas = 0;
    QVariantList valores;
    while (leitura.next()) {
        valores.clear();
        for (int i = 0; i < definidos.size(); ++i)
            valores << Banco::doBanco(*definidos.at(i), leitura.value(i));
        if (Gravacao g = lote.inserir(valores); !g.ok())
            return Status::falha(QStringLiteral("Tabela %1: %2").arg(def.nome, g.mensagem.isEmpty() ? g.campo : g.mensagem));
        if (++linhas % 5000 == 0 && avanco && !avanco(def.nome, linhas))
            return Status::falha(QStringLiteral("Cópia cancelada; nada foi gravado."));
    }
    // Reads that stop early through an error end the loop like the last row does, so the error is
    // checked here.
    if (leitura.lastError().isValid())
        return Status::falha(origem.mensagemDoErro(leitura.lastError()));
    if (avanco && !avanco(def.nome, linhas))
        return Status::falha(QStringLiteral("Cópia cancelada; nada foi gravado."));
    return {};
}

} // namespace

// Stops at the first table that cannot be counted.
Resultado<QList<QPair<QString, qint64>>> contarLinhas(const Banco& banco) {
    QList<QPair<QString, qint64>> contagens;
    for (const Tabela& def : tabelasDefinidas(banco)) {
        const auto n = contar(banco, def.nome);
        if (!n)
            return Resultado<QList<QPair<QString, qint64>>>::falha(n.erro());
        contagens.append({def.nome, n.valor()});
    }
    return contagens;
}

Status copiarTabelas(Banco& origem, Banco& destino, const AvancoCopia& avanco) {
    const QList<Tabela> tabelas = tabelasDefinidas(origem);
    // Every table is read as it stood at one moment, while other stations go on writing: an embedded
    // file holds its read lock to the end of the transaction; a server is asked for one snapshot.
    Transacao leitura(origem);
    // SET TRANSACTION only takes effect as the first statement of a transaction, so it runs right
    // after the read transaction opens. Its result is not checked.
    if (origem.motor() == TipoMotor::PostgreSQL)
        QSqlQuery(origem.conexao()).exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    Transacao transacao(destino);
    if (!transacao.iniciada())
        return Status::falha(transacao.erro());
    for (const Tabela& def : tabelas) {
        if (Status s = destino.criarTabela(def); !s)
            return Status::falha(QStringLiteral("Tabela %1: %2").arg(def.nome, s.erro()));
        if (Status s = copiarLinhas(origem, destino, def, avanco); !s)
            return s;
        // A count that differs means rows were lost or added on the way. The whole copy is then
        // refused before the commit.
        const auto de = contar(origem, def.nome);
        const auto para = contar(destino, def.nome);
        if (!de || !para)
            return Status::falha(!de ? de.erro() : para.erro());
        if (de.valor() != para.valor())
            return Status::falha(QStringLiteral("Tabela %1: %2 linhas na origem e %3 no destino; nada foi gravado.")
                                     .arg(def.nome)
                                     .arg(de.valor())
                                     .arg(para.valor()));
    }
    // Tables the catalogue has and the origin lacked are made empty, as a new database has them.
    if (Status s = destino.completarCatalogo(); !s)
        return s;
    if (!transacao.confirmar())
        return Status::falha(transacao.erro());
    return {};
}

} // namespace cronvel::storage
