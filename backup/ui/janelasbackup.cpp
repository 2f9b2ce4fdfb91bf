/*
 * Registers the backup-related commands on the main window. Each command is a lambda that opens
 * its modal window over the main window's session and dialog service. The backup and reindexing
 * commands run inside the main window's maintenance frame. A restore that replaced the open
 * company's database ends by reopening that company, first in the session and then in the main
 * window.
 */
#include "janelasbackup.h"

#include "tfmbackup.h"
#include "tfmbackupautomatico.h"
#include "tfmrecupera.h"

#include "core/empresas.h"
#include "core/ui/tfmprincipal.h"

namespace cronvel {

void registrarJanelasBackup(TfmPrincipal& principal) {
    TfmPrincipal* p = &principal;
    principal.registrarComando(QStringLiteral("util.backup"), [p] {
        p->executarManutencao([p] {
            TfmBackup janela(p->sessao(), p->dialogo(), p);
            janela.exec();
            if (!janela.empresaRestaurada())
                return;
            // The database file was replaced: the run must stop using the old one.
            Sessao& sessao = p->sessao();
            // The company record is looked up again in the program database by the session's code;
            // if it is no longer found, nothing is reopened.
            const auto empresa =
                Empresas(sessao.bancoPrograma(), sessao.pastaPrograma()).buscar(sessao.codigoEmpresa());
            if (!empresa)
                return;
            // When the session cannot reopen the company, its error is shown and the main window's
            // abrirEmpresa is skipped.
            if (Status s = sessao.abrirEmpresa(*empresa); !s) {
                p->dialogo().erro(s.erro());
                return;
            }
            p->abrirEmpresa();
        });
    });
    principal.registrarComando(QStringLiteral("util.reindexacao"), [p] {
        p->executarManutencao([p] { TfmReindexa(p->sessao(), p->dialogo(), p).exec(); });
    });
    principal.registrarComando(QStringLiteral("util.buscarregistros"),
                               [p] { TfmRecupera(p->sessao(), p->dialogo(), p).exec(); });
    principal.registrarComando(QStringLiteral("config.backupautomatico"),
                               [p] { TfmConfigBackup(p->sessao().configuracao(), p->dialogo(), p).exec(); });
    // Run by the main window on exit, inside its maintenance frame, when [BACKUP] ATIVO is set.
    principal.registrarComando(TfmPrincipal::comandoBackupAutomatico,
                               [p] { TfmBackupAutomatico(p->sessao(), p->dialogo(), p).exec(); });
}

} // namespace cronvel
