/*
 * Connects the main menu to the Dalvex and Zumbel collection windows. Each open function runs its
 * window modally inside an inner scope, so the window is destroyed before importarAoFechar takes
 * in what was collected and asks the first tab to refresh. A model library is loaded only when the
 * session is not set to use the external collector programs.
 */
#include "janelascoleta.h"

#include "tfmcoletadalvex.h"
#include "tfmcoletazumbel.h"

#include "core/ui/tfmprincipal.h"

#include <QTabWidget>

namespace cronvel {

namespace {

/// Takes in what the collector left and shows the day view again.
void importarAoFechar(TfmPrincipal& principal, intake::OrigemColeta origem) {
    // Without a company database there is nowhere to import into, so neither the import nor the
    // refresh happens.
    if (!principal.sessao().bancoEmpresa())
        return;
    clocks::importarColetado(principal.sessao(), principal.dialogo(), origem);
    // The day view belongs to another room: it is reached through its "atualizar" slot.
    QWidget* visao = principal.abas() ? principal.abas()->widget(0) : nullptr;
    // The slot is looked up by name first, so a first tab without atualizar() is left alone
    // instead of failing the invoke.
    if (visao && visao->metaObject()->indexOfMethod("atualizar()") >= 0)
        QMetaObject::invokeMethod(visao, "atualizar");
}

// Returns null when usarProgKovra is set, so the window works through collector programs;
// otherwise it loads the named library.
std::unique_ptr<clocks::BibliotecaModelo> bibliotecaSeDireto(TfmPrincipal& principal, const QString& nome) {
    return principal.sessao().usarProgKovra() ? nullptr : clocks::carregarBibliotecaModelo(nome);
}

} // namespace

void abrirColetaDalvex(TfmPrincipal& principal, clocks::Lancador& lancador,
                       std::unique_ptr<clocks::BibliotecaModelo> biblioteca, clocks::Espera esperar) {
    {
        TfmColetaDalvex janela(principal.sessao(), principal.dialogo(), lancador, std::move(biblioteca),
                               &principal, std::move(esperar));
        janela.abrir();
        janela.exec();
    }
    // Runs only after the window's scope has ended, so the collection is finished before the
    // import starts.
    importarAoFechar(principal, intake::OrigemColeta::Dalvex);
}

void abrirColetaZumbel(TfmPrincipal& principal, clocks::Lancador& lancador,
                       std::unique_ptr<clocks::BibliotecaModelo> biblioteca) {
    {
        TfmColetaZumbel janela(principal.sessao(), principal.dialogo(), lancador, std::move(biblioteca),
                               &principal);
        janela.abrir();
        janela.exec();
    }
    importarAoFechar(principal, intake::OrigemColeta::Zumbel);
}

void registrarJanelasColeta(TfmPrincipal& principal) {
    // Each command creates its own LancadorProcessos, which lives only while the window is open.
    principal.registrarComando(QStringLiteral("util.coletadalvex"), [&principal] {
        clocks::LancadorProcessos lancador;
        abrirColetaDalvex(principal, lancador, bibliotecaSeDireto(principal, QStringLiteral("Dalvex.Dll")));
    });
    principal.registrarComando(QStringLiteral("util.coletazumbel"), [&principal] {
        clocks::LancadorProcessos lancador;
        abrirColetaZumbel(principal, lancador, bibliotecaSeDireto(principal, QStringLiteral("Zumbel.Dll")));
    });
}

} // namespace cronvel
