#pragma once

#include "core/pastaprograma.h"
#include "core/sessao.h"

#include <QString>

#include <functional>

namespace cronvel::app {

extern const QString razaoDemonstracao;
/// The demonstration's night schedule; the employees on it punch across midnight.
extern const QString horarioNoturnoDemo;
/// The demonstration's day schedule with Saturday mornings.
extern const QString horarioComSabadoDemo;
/// The schedule of the demonstration employee number `numero`: every seventh works nights, the others
/// the two day schedules in turn.
QString horarioDemo(int numero);

/// One room's part of the demonstration company; runs on every `cronvel demo` and adds only what is
/// missing.
using PassoDemo = std::function<Status(Sessao& sessao)>;

/// Lookup registers, this year's holidays and the employees, each with its demonstration schedule.
Status demoCadastros(Sessao& sessao);
/// Work schedules, a parameter set and the mirror options; active employees without schedule or parameter
/// set point to them.
Status demoCalculo(Sessao& sessao);
Status demoPontos(Sessao& sessao);
Status demoExportacao(Sessao& sessao);
/// A CPF for every employee, the gate clock in the clock register and, in the program folder, last
/// month's AFD of that clock (the Sunday duty of the day staff), ready to import.
Status demoAfd(Sessao& sessao);
/// The sample AFD that `demoAfd` writes.
QString arquivoAfdDemo(const QString& pastaPrograma);

/// Creates, or completes, a demonstration program folder with its company; returns the company code.
Resultado<QString> criarDemo(const Caminhos& caminhos);

} // namespace cronvel::app
