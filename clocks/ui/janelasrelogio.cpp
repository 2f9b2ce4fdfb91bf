/*
 * Opens the access-band, band-association and siren windows modally over the company database,
 * doing nothing when no database is given. registrarJanelasRelogioCartao binds the first two and
 * the clock-maintenance window to main-menu commands, then adds the collection windows through
 * registrarJanelasColeta.
 */
#include "janelasrelogio.h"

#include "janelascoleta.h"
#include "tfmassociacaofaixas.h"
#include "tfmcomunicacaovorlen.h"
#include "tfmfaixasacesso.h"
#include "tfmsirene.h"

#include "core/ui/tfmprincipal.h"

namespace cronvel {

void abrirFaixasAcesso(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent) {
    // A null database means no company is open, so no window is shown.
    if (!banco)
        return;
    TfmFaixasAcesso janela(std::move(banco), dialogo, parent);
    janela.exec();
}

void abrirAssociacaoFaixas(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent) {
    if (!banco)
        return;
    TfmAssociacaoFaixas janela(std::move(banco), dialogo, parent);
    janela.exec();
}

void abrirSirene(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent) {
    if (!banco)
        return;
    TfmSirene janela(std::move(banco), dialogo, parent);
    janela.exec();
}

void registrarJanelasRelogioCartao(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("cadastro.faixas"), [&principal] {
        // bancoEmpresa is read when the command runs rather than when it is registered, so the
        // window opens over whichever company is open at that moment.
        abrirFaixasAcesso(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal);
    });
    principal.registrarComando(QStringLiteral("cadastro.associacaofaixas"), [&principal] {
        abrirAssociacaoFaixas(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal);
    });
    principal.registrarComando(QStringLiteral("util.manutencaorelogio"), [&principal] {
        abrirComunicacaoVorlen(principal.sessao(), principal.dialogo(), &principal);
    });
    registrarJanelasColeta(principal);
}

} // namespace cronvel
