#pragma once

#include "core/configuracao.h"
#include "core/dialogo.h"

namespace cronvel::calc {

/// The explanation shown on the first use of multi-selection, with its "Não exibir mais esta mensagem"
/// question.
QString explicacaoMultiSelecao();

/// Shows the multi-selection explanation unless [MENSAGENS] INFO1 is set; a Yes to "Não exibir mais esta
/// mensagem" sets INFO1 so that it is not shown again. True when it was shown.
bool explicarMultiSelecao(Configuracao& configuracao, Dialogo& dialogo);

} // namespace cronvel::calc
