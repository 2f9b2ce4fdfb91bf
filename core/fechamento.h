#pragma once

#include "tratamentos.h"

#include <QDate>
#include <QString>

namespace cronvel {

/// The closing of a company's periods: once paid, nothing dated on or before the closing date may be
/// written to PONTOS, OBSS or TURNOS by any path, until a supervisor reopens it.

/// The date up to which the company's periods are closed; a null date when none is.
Resultado<QDate> dataFechamento(const storage::Banco& banco);

/// Why a write dated on or before `fechamento` is refused.
QString mensagemPeriodoFechado(const QDate& fechamento);

/// Refuses, with `mensagemPeriodoFechado`, a write dated `dia` when the period is closed through it.
Status conferirPeriodoAberto(const storage::Banco& banco, const QDate& dia);

/// The first day after the closing (a null date when nothing is closed): where a write may start.
Resultado<QDate> primeiroDiaAberto(const storage::Banco& banco);

/// Closes the periods up to `ate` (not later than `hoje`, not before the present closing) and records it
/// in the trail.
Status fecharPeriodo(storage::Banco& banco, const QDate& ate, const Autor& autor,
                     const QDate& hoje = QDate::currentDate());

/// Undoes the latest closing (the one before it, if any, holds again) and records it with `motivo`.
Status reabrirPeriodo(storage::Banco& banco, const QString& motivo, const Autor& autor);

} // namespace cronvel
