#pragma once

#include "core/pastaprograma.h"
#include "core/sessao.h"

#include <QString>

#include <functional>

namespace cronvel::app {

extern const QString razaoDemonstracao;

/// One room's part of the demonstration company; runs on every `cronvel demo` and adds only what is
/// missing.
using PassoDemo = std::function<Status(Sessao& sessao)>;

/// Work schedules and a parameter set; active employees without them point to them.
Status demoCadastros(Sessao& sessao);
Status demoCalculo(Sessao& sessao);
Status demoPontos(Sessao& sessao);
Status demoExportacao(Sessao& sessao);

/// Creates, or completes, a demonstration program folder with its company; returns the company code.
Resultado<QString> criarDemo(const Caminhos& caminhos);

} // namespace cronvel::app
