/*
 * Registers each room's windows on the main window through a fixed sequence of registration calls.
 * After that, it places the employee register's check list inside the day view, using the day
 * view's refresh as the list's callback. This last step needs tab 0 of the main window to be a
 * VisaoDia; otherwise the cast gives null and no list is installed.
 */
#include "janelas.h"

#include "backup/ui/janelasbackup.h"
#include "calc/ui/janelascalc.h"
#include "calc/ui/tfmcartao.h"
#include "calc/ui/tfmespelho.h"
#include "calc/ui/tfmgrade.h"
#include "calc/ui/tfmpresencas.h"
#include "calc/ui/tfmrelhorariomovel.h"
#include "clocks/ui/janelasrelogio.h"
#include "core/ui/listaverificar.h"
#include "hourbank/ui/tfmbancohoras.h"
#include "intake/ui/janelasintake.h"
#include "intake/ui/visaodia.h"
#include "legal/ui/tfmaej.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace cronvel::app {

void plugarJanelas(TfmPrincipal& principal) {
    registrarJanelasCalc(principal);
    registrarJanelaEspelho(principal);
    registrarJanelaPresencas(principal);
    registrarJanelasGrade(principal);
    registrarJanelaCartao(principal);
    registrarJanelasListagensHorario(principal);
    registrarJanelasRelogioCartao(principal);
    intake::ui::registrarJanelasIntake(principal);
    intake::ui::registrarJanelasExportacao(principal);
    registrarJanelasBackup(principal);
    registrarJanelasBanco(principal);
    registrarJanelaAej(principal);
    // The employee register's "Verificar" list lives in the day view's room for it.
    if (auto* visao = qobject_cast<intake::ui::VisaoDia*>(principal.abas()->widget(0)))
        instalarListaVerificar(principal, visao->areaVerificar(), [visao] { visao->atualizar(); });
}

} // namespace cronvel::app
