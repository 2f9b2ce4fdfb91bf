/*
 * Wires the punch intake and export screens into the main window. registrarJanelasIntake builds
 * the day view and binds each Utilitários command name to a handler. Each handler runs its window
 * modally and then refreshes the day view. Maintenance windows go through the main window's
 * executarManutencao, and the deletion commands first ask for the supervisor password. The import
 * handlers open a file dialog, run the importer and write its report into the day view's note.
 * registrarJanelasExportacao expects the day view at tab 0, so it must run after
 * registrarJanelasIntake or the Exportar button is silently skipped.
 */
#include "janelasintake.h"

#include "tfmconfigarq.h"
#include "tfmimportaf.h"
#include "tfmlimpeza.h"
#include "tfmmanipula.h"
#include "visaodia.h"

#include "intake/importaafd.h"
#include "intake/importacao.h"

#include "core/ui/listaverificar.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmsenha.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cronvel::intake::ui {

namespace {

/// Runs a maintenance window modally with the shared tables closed, then refreshes the day view.
template <typename Janela> void abrirManutencao(TfmPrincipal& principal, VisaoDia* visao) {
    // The window is built inside the callback, so it exists only while executarManutencao runs it.
    // The refresh comes after executarManutencao has returned.
    principal.executarManutencao([&principal] {
        Janela janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    visao->atualizar();
}

// The password prompt is passed as a callback, so it is shown only when autorizarSupervisor calls
// it. It checks against passwords built from the program database, not the company one.
bool supervisor(TfmPrincipal& principal) {
    return autorizarSupervisor(principal.dialogo(), [&principal] {
        return TfmSenha::pedir(Senhas(principal.sessao().bancoPrograma()), principal.dialogo(), &principal);
    });
}

void importarTmd(TfmPrincipal& principal, VisaoDia* visao) {
    const QString arquivo = QFileDialog::getOpenFileName(&principal, QStringLiteral("Importar TMD"), QString(),
                                                         QStringLiteral("Arquivos TMD (*.TMD *.tmd)"));
    // Cancelling the dialog gives an empty name. A path that no longer exists is dropped quietly,
    // with no message.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    ImportadorPontos importador(principal.sessao(), principal.dialogo());
    const auto contagem = importador.ImportaTMD(arquivo);
    // A failed import returns before the note, the message or the view are touched.
    if (!contagem)
        return;
    visao->nota()->setPlainText(notaImportacaoTmd(contagem.valor()).join(QLatin1Char('\n')));
    principal.dialogo().informa(mensagemImportacaoTmdConcluida());
    visao->atualizar();
}

/// One or several AFDs, each in its own transaction; the report of every file goes to the import note.
void importarAfd(TfmPrincipal& principal, VisaoDia* visao) {
    const QStringList arquivos = QFileDialog::getOpenFileNames(
        &principal, QStringLiteral("Importar pontos de arquivo AFD"), QString(),
        QStringLiteral("Arquivos AFD (*.txt *.TXT *.afd *.AFD);;Todos os arquivos (*)"));
    if (arquivos.isEmpty())
        return;
    ImportadorAfd importador(principal.sessao(), principal.dialogo());
    QStringList nota;
    // All files go through the same importer, one after another. A file that fails adds nothing to
    // the note and does not stop the rest.
    for (const QString& arquivo : arquivos) {
        const auto contagem = importador.importar(arquivo);
        if (contagem)
            nota << relatorioImportacaoAfd(arquivo, contagem.valor());
    }
    // The note is replaced even when empty, so a run in which every file failed clears the
    // previous report.
    visao->nota()->setPlainText(nota.join(QLatin1Char('\n')));
    // The message box appears only if at least one file was imported.
    if (!nota.isEmpty())
        principal.dialogo().informa(nota.join(QLatin1Char('\n')));
    visao->atualizar();
}

} // namespace

void registrarJanelasIntake(TfmPrincipal& principal) {
    // The view gets a callback rather than a cursor, so ARQUIVO_DIA is looked up in the main
    // window's tables each time the view calls it.
    auto* visao = new VisaoDia(principal.sessao(), principal.dialogo(),
                               [&principal] { return principal.tabelas().cursor(QStringLiteral("ARQUIVO_DIA")); },
                               &principal);
    // Lets the view run its own work through the same maintenance path as the menu commands below.
    visao->definirManutencao([&principal](const std::function<void()>& trabalho) { principal.executarManutencao(trabalho); });
    principal.definirAbaGerenciamento(visao);

    // The lambdas keep a pointer to the view. The view is parented to principal, so it lives as
    // long as the window holding these commands.
    principal.registrarComando(QStringLiteral("util.importarafd"), [&principal, visao] { importarAfd(principal, visao); });
    // Punch maintenance runs its window directly, outside executarManutencao, unlike the
    // maintenance commands below it.
    principal.registrarComando(QStringLiteral("util.manutencaopontos"), [&principal, visao] {
        TfmManipula janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
        visao->atualizar();
    });
    principal.registrarComando(QStringLiteral("util.eliminarsequencia"),
                               [&principal, visao] { abrirManutencao<TfmExcPont>(principal, visao); });
    principal.registrarComando(QStringLiteral("util.visualizarpontos"),
                               [&principal, visao] { abrirManutencao<TfmExcluiMov>(principal, visao); });
    principal.registrarComando(QStringLiteral("util.exclusaomovimentos"), [&principal, visao] {
        if (supervisor(principal))
            abrirManutencao<TfmDelMov>(principal, visao);
    });
    // Anomaly deletion also needs the supervisor, but it runs outside maintenance and does not
    // refresh the day view.
    principal.registrarComando(QStringLiteral("util.exclusaoanormalidades"), [&principal] {
        if (!supervisor(principal))
            return;
        TfmExcAnormal janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    principal.registrarComando(QStringLiteral("util.importarfuncionarios"), [&principal, visao] {
        TfmImportaf janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
        // The import can add rows to ARQUIVO behind the open cursors. Each of the two cursors is
        // refreshed only if it exists and is open.
        for (const char* nome : {"ARQUIVO", "ARQUIVO_DIA"})
            if (storage::Cursor* c = principal.tabelas().cursor(QString::fromLatin1(nome)); c && c->aberto())
                c->atualizar();
        visao->atualizar();
        // Imported employees come without schedule or parameter set: the "Verificar" list shows them now.
        if (auto* verificar = principal.findChild<ListaVerificar*>())
            verificar->recarregar();
    });
    principal.registrarComando(QStringLiteral("util.importartmd"), [&principal, visao] { importarTmd(principal, visao); });
}

void registrarJanelasExportacao(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("config.exportacao"), [&principal] {
        TfmConfigArq janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    // This depends on registrarJanelasIntake having placed the VisaoDia at tab 0. Otherwise the
    // cast fails and no button is added.
    if (auto* visao = qobject_cast<VisaoDia*>(principal.abas()->widget(0))) {
        auto* botao = new QPushButton(QStringLiteral("&Exportar"), visao);
        botao->setObjectName(QStringLiteral("botaoExportar"));
        botao->setToolTip(QStringLiteral("Exporta pontos (arquivo texto)"));
        // The click goes through the command registry, so it runs whatever is registered under
        // exportar at that moment. The context object ties the connection's lifetime to principal.
        QObject::connect(botao, &QPushButton::clicked, &principal,
                         [&principal] { principal.executarComando(QStringLiteral("exportar")); });
        // Index 0 puts the button ahead of everything the verification area already holds.
        visao->areaVerificar()->insertWidget(0, botao);
    }
}

} // namespace cronvel::intake::ui
