/*
 * Shows the multi-selection explanation until the user answers Yes to its closing question; that
 * Yes stores [MENSAGENS] INFO1, which configuracao.info1() then reports on later calls.
 */
#include "multiselecao.h"

namespace cronvel::calc {

QString explicacaoMultiSelecao() {
    return QStringLiteral("A multi-seleção desativa os filtros predefinidos e imprime apenas os funcionários "
                          "marcados para impressão com o botão \"Multi-Seleção\".\n\n"
                          "Não exibir mais esta mensagem?");
}

bool explicarMultiSelecao(Configuracao& configuracao, Dialogo& dialogo) {
    // Returns false without asking once INFO1 is on.
    if (configuracao.info1())
        return false;
    if (dialogo.pergunta(explicacaoMultiSelecao()))
        configuracao.ini().escreverFlag(QStringLiteral("MENSAGENS"), QStringLiteral("INFO1"), true);
    return true;
}

} // namespace cronvel::calc
