/*
 * Registers the two supervisor commands of the main window, the closing of a period and the purge.
 * Each runs its window modally over the company database, and only after supervisor() accepts the
 * password.
 */
#include "janelastratamentos.h"

#include "tfmexpurgo.h"
#include "tfmfechamento.h"
#include "tfmprincipal.h"
#include "tfmsenha.h"

namespace cronvel {

namespace {

// Returns true only when autorizarSupervisor accepts. The lambda it is given asks for the
// password, checked against the passwords held in the program database.
bool supervisor(TfmPrincipal& principal) {
    return autorizarSupervisor(principal.dialogo(), [&principal] {
        return TfmSenha::pedir(Senhas(principal.sessao().bancoPrograma()), principal.dialogo(), &principal);
    });
}

} // namespace

void registrarJanelasTratamentos(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("util.fechamento"), [&principal] {
        if (!supervisor(principal))
            return;
        // Whoever logged in, the password just typed was the supervisor's: the trail says so.
        TfmFechamento(principal.sessao().bancoEmpresa(), Autor::local(NivelOperador::Supervisor),
                      principal.dialogo(), &principal)
            .exec();
    });
    // Unlike the closing, the purge window is given no author for its trail.
    principal.registrarComando(QStringLiteral("util.expurgo"), [&principal] {
        if (supervisor(principal))
            TfmExpurgo(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal).exec();
    });
}

} // namespace cronvel
