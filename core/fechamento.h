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

/// Whether `dia` lies in the period closed through `fechamento` (a null closing closes nothing).
inline bool diaFechado(const QDate& fechamento, const QDate& dia) {
    return fechamento.isValid() && dia.isValid() && dia <= fechamento;
}

/// The last day a write may not touch: the closing date, or a day before any punch when nothing is
/// closed, so that "DIA > fimDoFechado" selects what may change.
inline QDate fimDoFechado(const QDate& fechamento) { return fechamento.isValid() ? fechamento : QDate(1, 1, 1); }

/// What a clean-up tells when it left the closed period through `fechamento` untouched.
QString avisoLimpezaAposFechamento(const QDate& fechamento);

/// What an import tells when `quantidade` of its marks fell in the period closed through `fechamento`.
QString mensagemMarcacoesEmPeriodoFechado(int quantidade, const QDate& fechamento);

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
