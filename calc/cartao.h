#pragma once

#include "horarios.h"
#include "parametros.h"
#include "selecao.h"

#include "core/configuracao.h"
#include "core/dialogo.h"
#include "core/tratamentos.h"
#include "core/storage/banco.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cronvel::calc {

/// Words the time card writes where a punch is missing.
inline QString palavraFalta() {
    return QStringLiteral("FALTA");
}
inline QString palavraFeriado() {
    return QStringLiteral("FERIADO");
}
/// The weekday of a date in capitals without accents: "DOMINGO", "SEGUNDA", "TERCA" ... "SABADO".
QString palavraDiaSemana(const QDate& data);

/// The six columns of a card row: Periodo1_Ini, Periodo1_Fim, Periodo2_Ini, Periodo2_Fim, Extra_Ini,
/// Extra_Fim.
using ColunasCartao = std::array<QString, 6>;

/// One row of the time card (a row of the work table Temp).
struct LinhaCartao {
    QString matricula;
    QDate data;
    ColunasCartao colunas;

    bool operator==(const LinhaCartao&) const = default;
};

/// What the card reads of one employee's date.
struct DiaCartao {
    QDate data;
    std::optional<Turno> turno; ///< the flexible-schedule entry of the date
    bool feriado = false;
    QStringList batidas;               ///< the distinct punch times of the date, in time order
    QStringList inseridas;             ///< those of `batidas` a person inserted
    std::optional<QString> observacao; ///< the OBS text of the date's observation
};

/// The columns of one date: marks from the flexible schedule, the holiday row or the weekday; the
/// first four punches; "FALTA", "FERIADO", the weekday word or the observation where a punch is
/// missing; and, with overtime after the schedule counted, the split of a late last punch at the end
/// of the schedule when it passes that end by more than the overtime tolerance. An inserted punch
/// carries marcaInserida() beside its time, wherever it is printed.
ColunasCartao preencherDiaCartao(const DiaCartao& dia, const HorarioTrabalho& horario,
                                 const Parametros& parametros);

/// The choices of a time-card run: the period as typed and the employees.
struct OpcoesCartao {
    QString inicio; ///< "dd/mm/yyyy" as typed
    QString fim;
    SelecaoFuncionarios selecao;
};

/// One printed employee of the card and its rows in date order.
struct CartaoFuncionario {
    QString matricula;
    QList<LinhaCartao> linhas;
};

/// How a time-card run ended and what it printed.
struct ExecucaoCartao {
    bool concluido = false; ///< false: a check or a failure ended it and the reason was told
    Periodo periodo;
    QString textoInicio; ///< as typed, for the printed title
    QString textoFim;
    QStringList calculados;           ///< matrículas written to Temp, in order
    int linhas = 0;                   ///< rows written to Temp
    QList<CartaoFuncionario> cartoes; ///< the employees printed, in order
    QHash<QString, DiaTratado> tratados; ///< the days of the period whose marks a person treated, by chaveDia
};

/// Temp's fields of the card, in order.
const QStringList& camposCartao();
/// Title of the card's progress.
inline QString tituloProgressoCartao() {
    return QStringLiteral("Cartão de Ponto");
}

/// The time-card run: checks the period, selects the employees (an inactive chosen one is computed),
/// re-creates Temp in `temp` with one row per employee and date, then selects the employees to print
/// (active ones only; without multi-selection or a chosen employee, only those with a schedule) and
/// reads their rows. An employee without parameter set ends the run with Temp left empty.
ExecucaoCartao executarCartao(storage::Banco& empresa, storage::Banco& temp, const OpcoesCartao& opcoes,
                              Dialogo& dialogo);

} // namespace cronvel::calc
