#pragma once

#include "core/dialogo.h"
#include "core/storage/banco.h"
#include "core/storage/resultado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel::backup {

/// A secondary index to rebuild: its fields and whether text compares without regard to case.
struct IndiceSecundario {
    QStringList campos;
    bool semCaixa = false;
};

/// One table of the reindexing, in its order: the name shown, its primary index (empty: the table is
/// only compacted) and its secondary indexes.
struct TabelaReindexacao {
    QString nome;
    QStringList primario;
    QList<IndiceSecundario> secundarios;
};

/// The text of the reindexing window.
QString explicacaoReindexacao();
inline QString mensagemReindexacaoConcluida() {
    return QStringLiteral("Reindexação Concluída!");
}

/// Every table of the company folder in the order the reindexing takes them.
const QList<TabelaReindexacao>& tabelasReindexacao();

/// Drops and rebuilds the indexes of every table of the list, in order, telling `mostrar` each name,
/// then compacts the database. Stops at the first refusal, with the engine's text.
Status reindexarTudo(storage::Banco& banco, const std::function<void(const QString& tabela)>& mostrar);

} // namespace cronvel::backup
