#pragma once

#include "storage/banco.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cronvel {

/// The choices of the employee report: order, one optional filter and the kind of employees.
struct OpcoesRelFunc {
    enum class Ordem { Nome, Matricula };
    enum class Filtro { Depto, Setor, CCusto, Cargo };
    enum class Tipo { Todos, Ativos, Inativos };

    Ordem ordem = Ordem::Nome;
    Filtro filtro = Filtro::Depto;
    QString codigo;    ///< the chosen code; empty means no filter
    QString descricao; ///< the description shown in the filter field
    Tipo tipo = Tipo::Todos;

    /// Changes the filter kind; the chosen code and its description are dropped with it.
    void trocarFiltro(Filtro novo);
    /// Drops the chosen code and its description.
    void limparFiltro();
};

/// The lookup table of each filter kind (DEPTOS, SETORES, CCUSTOS, CARGOS).
QString tabelaDoFiltro(OpcoesRelFunc::Filtro filtro);

/// The query of the report, as lines of text in their order.
QStringList linhasConsultaRelFunc(const OpcoesRelFunc& opcoes);
/// The filter label of the printed heading ("Setor: " and the filter text); empty with no filter.
QString rotuloFiltroRelFunc(const OpcoesRelFunc& opcoes);

/// One printed line of the employee report.
struct LinhaRelFunc {
    QString matricula;
    QString nome;
    QString pisCpf;  ///< the PIS/CPF digits as the register keeps them
    QString cargo;   ///< the position's description; empty when its code has no row
    QString horario; ///< the work schedule's description; empty when its code has no row
    QString situacao; ///< "Ativo" or "Inativo"
};

/// The employees the query selects, in its order, joined to their position and schedule.
Resultado<QList<LinhaRelFunc>> lerRelFunc(const storage::Banco& banco, const OpcoesRelFunc& opcoes);

} // namespace cronvel
