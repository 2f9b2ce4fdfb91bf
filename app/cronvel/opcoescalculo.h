#pragma once

#include "argumentos.h"

#include "calc/horarios.h"
#include "calc/selecao.h"
#include "core/storage/resultado.h"

#include <optional>

namespace cronvel::app {

/// The reported weekdays of --dias ("dom,seg,ter,qua,qui,sex,sab,fer"); all when absent, nothing when a
/// word is unknown.
std::optional<calc::DiasRelatorio> diasDoRelatorio(const Argumentos& args);

/// The employees of a report run chosen on the command line (--funcionario, --multi, --filtro, --ordem,
/// --incluir-inativo); the text of a bad option otherwise.
Resultado<calc::SelecaoFuncionarios> selecaoDe(const Argumentos& args);

} // namespace cronvel::app
