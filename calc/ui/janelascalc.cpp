/*
 * Registers three register windows and the treatments report on the main window under command
 * names. Each command builds its window on the stack when run and shows it modally, so the window
 * lives only while its exec() lasts. The lambdas capture principal by reference, so the main
 * window must outlive its commands.
 */
#include "janelascalc.h"

#include "tfmhorariomovel.h"
#include "tfmhorarios.h"
#include "tfmparametros.h"
#include "tfmreltratamentos.h"

#include "core/ui/tfmprincipal.h"

namespace cronvel {

void registrarJanelasCalc(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("cadastro.parametros"), [&principal] {
        TfmParametros janela(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal);
        janela.exec();
    });
    principal.registrarComando(QStringLiteral("cadastro.horarios"), [&principal] {
        TfmHorarios janela(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal);
        janela.exec();
    });
    principal.registrarComando(QStringLiteral("cadastro.horariomovel"), [&principal] {
        TfmHorarioMovel janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    registrarJanelaTratamentos(principal);
}

} // namespace cronvel
