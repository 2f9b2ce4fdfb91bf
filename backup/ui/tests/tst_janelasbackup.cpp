/*
 * Drives the backup, restore, automatic backup, configuration, recovery and reindexing windows
 * against a temporary company. A scripted dialog service records every message by type and takes
 * the yes/no answers in advance. Each test starts from a fresh company whose CARGOS table holds
 * one row, so backups and restores can be checked by whether that row is present. Modal windows
 * opened through the main window's commands are driven by callbacks registered with quandoModal
 * before the command runs.
 */
#include "backup/backupempresa.h"
#include "backup/ui/janelasbackup.h"
#include "backup/ui/tfmbackup.h"
#include "backup/ui/tfmbackupautomatico.h"
#include "backup/ui/tfmrecupera.h"
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/storage/cursor.h"
#include "core/travaempresa.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmprincipal.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

using namespace cronvel;
using Tipo = DialogoRoteiro::Tipo;

namespace {

// Lists the CARGOS codes in ascending order; the tests use it to tell which rows survived a delete
// or came back with a restore.
QStringList cargos(storage::Banco& banco) {
    QStringList c;
    const auto linhas = banco.consulta("CARGOS", "SELECT CODIGO FROM CARGOS ORDER BY CODIGO");
    for (const auto& r : linhas.valor())
        c << r.texto("CODIGO");
    return c;
}

// Creates the parent folders and overwrites the file with the given bytes. A failed open fails the
// test through QVERIFY, which returns from this helper only.
void escrever(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

} // namespace

class TstJanelasBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    std::unique_ptr<DialogoRoteiro> dialogo;

    // The folder the windows default to: BACKUP under the program folder.
    QString pastaBackup() { return empresa->programa().pasta() + "/BACKUP"; }

private slots:
    // Runs before every test slot, so each test gets its own company, an empty message record and
    // the single CARGOS row 001.
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        dialogo = std::make_unique<DialogoRoteiro>();
        QVERIFY(empresa->banco()->inserir("CARGOS", {{"CODIGO", "001"}, {"DESCRICAO", "GERENTE"}}).ok());
    }

    // The archive name follows the set name field, with .001 appended under the backup folder. A
    // set name that climbs out of that folder is refused.
    void backupFormaONomeEGrava() {
        TfmBackup janela(empresa->sessao(), *dialogo);
        const QString conjunto = backup::conjuntoPadrao(empresa->codigo(), QDate::currentDate());
        QCOMPARE(janela.campoConjunto()->text(), conjunto);
        QCOMPARE(janela.rotuloArquivo()->text(), pastaBackup() + "/" + conjunto + ".001");
        janela.campoConjunto()->setText("copia");
        QCOMPARE(janela.rotuloArquivo()->text(), pastaBackup() + "/copia.001");
        janela.iniciarBackup();
        QCOMPARE(dialogo->textos(Tipo::Informacao), QStringList{"Processo de backup concluído!"});
        QVERIFY(QFile::exists(pastaBackup() + "/copia.001"));

        dialogo->limpar();
        // A name escaping the folder must produce exactly one error and leave no file one level
        // up.
        janela.campoConjunto()->setText("../fora");
        janela.iniciarBackup();
        QCOMPARE(dialogo->erros().size(), 1);
        QVERIFY(!QFile::exists(empresa->programa().pasta() + "/fora.001"));
    }

    // A second backup to the same name asks before overwriting. Answering no leaves the marker
    // contents in place; answering yes replaces them with a real archive.
    void segundoBackupDoDiaPerguntaAntesDeSubstituir() {
        TfmBackup janela(empresa->sessao(), *dialogo);
        janela.show();
        // The folder field shows a whole path, not a sliver beside the volume list.
        QVERIFY(janela.campoPasta()->width() >= janela.campoPasta()->fontMetrics().averageCharWidth() * 40);
        janela.iniciarBackup();
        const QString arquivo = janela.arquivoBackup();
        QVERIFY(QFile::exists(arquivo));
        // Overwrites the archive with an 8-byte marker, so the later size check (> 8) can tell
        // whether it was replaced.
        escrever(arquivo, "primeiro");
        dialogo->limpar();
        // Queues the answer to the next question; false means the backup must stop before writing.
        dialogo->responder(false);
        janela.iniciarBackup();
        QCOMPARE(dialogo->textos(Tipo::Pergunta),
                 QStringList{"Já existe o backup " + QDir::toNativeSeparators(arquivo) + ".\n\nSubstituir?"});
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        QCOMPARE(lido.readAll(), QByteArray("primeiro"));
        lido.close();
        dialogo->limpar();
        dialogo->responder(true);
        janela.iniciarBackup();
        QCOMPARE(dialogo->textos(Tipo::Informacao), QStringList{"Processo de backup concluído!"});
        QVERIFY(QFileInfo(arquivo).size() > 8);
    }

    // A long configured path must show from its start, with the cursor at 0, in a field at least
    // 40 average characters wide.
    void configuracaoMostraOCaminhoDoComeco() {
        Configuracao& config = empresa->sessao().configuracao();
        config.ini().escreverTexto("BACKUP", "CAMINHO", "/um/caminho/bem/comprido/para/as/copias/de/seguranca/da/empresa");
        TfmConfigBackup janela(config, *dialogo);
        janela.show();
        QCOMPARE(janela.campoCaminho()->cursorPosition(), 0);
        QVERIFY(janela.campoCaminho()->width() >= janela.campoCaminho()->fontMetrics().averageCharWidth() * 40);
        QCOMPARE(janela.windowTitle(), QString("Configurações do Backup Automático"));
    }

    // Backs up, empties CARGOS, then restores. A missing file gives one error, a declined
    // confirmation changes nothing, and an accepted one brings row 001 back and flags the open
    // company as restored.
    void restauracaoPerguntaERestaura() {
        TfmBackup janela(empresa->sessao(), *dialogo);
        janela.campoConjunto()->setText("copia");
        janela.iniciarBackup();
        QVERIFY(empresa->banco()->executa("CARGOS", "DELETE FROM CARGOS").ok());

        janela.campoRestaurar()->setText(pastaBackup() + "/nao-ha.001");
        janela.iniciarRestauracao();
        QCOMPARE(dialogo->erros(), QStringList{"O arquivo selecionado não existe!"});

        janela.campoRestaurar()->setText(pastaBackup() + "/copia.001");
        dialogo->responder(false);
        janela.iniciarRestauracao();
        QVERIFY(!janela.empresaRestaurada());
        QVERIFY(!dialogo->textos(Tipo::Informacao).contains("Arquivo restaurado!"));

        dialogo->responder(true);
        janela.iniciarRestauracao();
        QCOMPARE(dialogo->textos(Tipo::Pergunta).last(), backup::perguntaRestaurar());
        QVERIFY(dialogo->textos(Tipo::Informacao).contains("Arquivo restaurado!"));
        QVERIFY(janela.empresaRestaurada());
        // Opens the company database afresh from disk, so the check reads the restored file and
        // not the session's open connection.
        auto novo = storage::Banco::abrir(empresa->sessao().pastaEmpresa(), storage::Lugar::Empresa);
        QCOMPARE(cargos(*novo.valor()), QStringList{"001"});
    }

    // definirAgora fixes the clock so the automatic archive name is predictable: code_1209.001 for
    // 9 December (MMdd). The countdown starts at 10, nine ticks bring it to 1 with no file yet,
    // and the tenth tick starts the backup and accepts the dialog.
    void automaticoContaDezSegundosEGrava() {
        TfmBackupAutomatico janela(empresa->sessao(), *dialogo);
        janela.definirAgora(QDateTime(QDate(2024, 12, 9), QTime(9, 15)));
        QCOMPARE(janela.rotuloContagem()->text(), QString("10 segundos"));
        for (int i = 0; i < 9; ++i)
            janela.tique();
        QCOMPARE(janela.rotuloContagem()->text(), QString("1 segundos"));
        QVERIFY(!QFile::exists(pastaBackup() + "/" + empresa->codigo() + "_1209.001"));
        janela.tique();
        QCOMPARE(janela.rotuloContagem()->text(), QString("Backup em progresso..."));
        QVERIFY(QFile::exists(pastaBackup() + "/" + empresa->codigo() + "_1209.001"));
        QCOMPARE(dialogo->textos(Tipo::Informacao), QStringList{"Processo de backup concluído!"});
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    }

    // With code_1209.001 already present, a second automatic backup on the same day asks nothing.
    // It writes code_12091740.001, adding hour and minute, and leaves the first file untouched.
    void segundoAutomaticoDoDiaGanhaAHora() {
        const QString primeiro = pastaBackup() + "/" + empresa->codigo() + "_1209.001";
        escrever(primeiro, "primeiro");
        TfmBackupAutomatico janela(empresa->sessao(), *dialogo);
        janela.definirAgora(QDateTime(QDate(2024, 12, 9), QTime(17, 40)));
        janela.iniciar();
        QCOMPARE(dialogo->textos(Tipo::Informacao), QStringList{"Processo de backup concluído!"});
        QCOMPARE(dialogo->textos(Tipo::Pergunta), QStringList());
        QFile lido(primeiro);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        QCOMPARE(lido.readAll(), QByteArray("primeiro"));
        QVERIFY(QFileInfo(pastaBackup() + "/" + empresa->codigo() + "_12091740.001").size() > 8);
    }

    // With the automatic backup off, exiting makes no archive. With it on, Esc on the countdown
    // window still leaves without one, while calling iniciar from that window makes today's
    // archive before leaving.
    void saidaComEsemBackupAutomatico() {
        TfmPrincipal principal(empresa->sessao(), *dialogo);
        registrarJanelasBackup(principal);
        const QString arquivo =
            pastaBackup() + "/" + empresa->codigo() + "_" + QDate::currentDate().toString("MMdd") + ".001";

        // The fields are the active flag, the volume and the folder, in the order confirmar builds
        // them.
        QVERIFY((backup::ConfigBackupAutomatico{false, "/", pastaBackup()}.gravar(
            empresa->sessao().configuracao())));
        // The queued yes lets the exit go ahead.
        dialogo->responder(true);
        QVERIFY(principal.confirmarSaida());
        QVERIFY(!QFile::exists(arquivo));

        QVERIFY((backup::ConfigBackupAutomatico{true, "/", pastaBackup()}.gravar(
            empresa->sessao().configuracao())));
        // Esc leaves without a backup.
        teste::quandoModal<TfmBackupAutomatico>(
            [](TfmBackupAutomatico* j) { QTest::keyClick(j, Qt::Key_Escape); });
        dialogo->responder(true);
        QVERIFY(principal.confirmarSaida());
        QVERIFY(!QFile::exists(arquivo));

        // This time the modal callback starts the backup at once instead of waiting out the
        // countdown.
        teste::quandoModal<TfmBackupAutomatico>([](TfmBackupAutomatico* j) { j->iniciar(); });
        dialogo->responder(true);
        QVERIFY(principal.confirmarSaida());
        QVERIFY(QFile::exists(arquivo));
    }

    // Cancelling leaves the configuration as it was. Only confirmar writes the active flag, the
    // folder and the volume shown in the selector.
    void configuracaoGravaSoNoOk() {
        Configuracao& config = empresa->sessao().configuracao();
        {
            TfmConfigBackup janela(config, *dialogo);
            // The temporary company starts with the automatic backup active and pointed at its
            // BACKUP folder.
            QVERIFY(janela.caixaAtivo()->isChecked());
            QCOMPARE(QDir::cleanPath(janela.campoCaminho()->text()), QDir::cleanPath(pastaBackup()));
            janela.caixaAtivo()->setChecked(false);
            janela.campoCaminho()->setText("/tmp/outra");
            janela.reject();
        }
        QVERIFY(config.backupAtivo());
        TfmConfigBackup janela(config, *dialogo);
        janela.caixaAtivo()->setChecked(false);
        janela.campoCaminho()->setText("/tmp/outra");
        janela.confirmar();
        QVERIFY(!config.backupAtivo());
        QCOMPARE(config.backupCaminho(), QString("/tmp/outra"));
        QCOMPARE(config.backupDrive(), janela.seletorDrive()->currentText());
    }

    // The .res file is named yymmddHHmm, so 2403051430 is shown as 05/03/2024 at 14:30. It lists
    // two records, but only document 00101 exists in ARQUIVO, so recovery counts one valid and one
    // ignored. apagar then deletes the file and empties the list.
    void recuperacaoListaRecuperaEApaga() {
        QVERIFY(empresa->banco()->inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00101"}}).ok());
        const QString regant = pasta::regant(empresa->programa().pasta());
        escrever(regant + "/2403051430.res", "05/03/24 07:58 00101\r\n05/03/24 08:00 00999\r\n");
        TfmRecupera janela(empresa->sessao(), *dialogo);
        QCOMPARE(janela.listaCopias()->count(), 1);
        QCOMPARE(janela.listaCopias()->item(0)->text(),
                 QString("Registros coletados em 05/03/2024 às 14:30"));
        janela.recuperar(); // nothing ticked
        QCOMPARE(janela.listaResultado()->count(), 0);
        janela.listaCopias()->item(0)->setCheckState(Qt::Checked);
        janela.recuperar();
        QCOMPARE(janela.listaResultado()->item(1)->text(), QString("Registros válidos: 1"));
        QCOMPARE(janela.listaResultado()->item(3)->text(), QString("Registros ignorados: 1"));
        janela.apagar();
        QCOMPARE(janela.listaResultado()->item(janela.listaResultado()->count() - 1)->text(),
                 QString("Arquivos apagados: 1"));
        QCOMPARE(janela.listaCopias()->count(), 0);
    }

    // Without the regant folder, the window reports exactly one error naming the missing path.
    void recuperacaoSemPastaAvisa() {
        QVERIFY(QDir(pasta::regant(empresa->programa().pasta())).removeRecursively());
        TfmRecupera janela(empresa->sessao(), *dialogo);
        QCOMPARE(dialogo->erros().size(), 1);
        QVERIFY(dialogo->erros().first().startsWith("Caminho não encontrado: "));
    }

    // Reindexing through util.reindexacao must finish with no error while the main window keeps
    // ARQUIVO open, and ARQUIVO must be open again afterwards.
    void reindexacaoPeloMenuFechaAsTabelasDaJanelaPrincipal() {
        TfmPrincipal principal(empresa->sessao(), *dialogo);
        registrarJanelasBackup(principal);
        QVERIFY(principal.tabelas().cursor("ARQUIVO")->aberto());
        teste::quandoModal<TfmReindexa>([](TfmReindexa* j) {
            j->reindexar();
            j->accept();
        });
        principal.executarComando("util.reindexacao");
        QCOMPARE(dialogo->erros(), QStringList{});
        QCOMPARE(dialogo->textos(Tipo::Informacao), QStringList{"Reindexação Concluída!"});
        QVERIFY(principal.tabelas().cursor("ARQUIVO")->aberto());
    }

    // A cursor held open on OBSS outside any window stops reindexing with "Tabela Obss em uso.",
    // and Obss is the last table the window listed.
    void reindexacaoComTabelaAbertaMostraOErro() {
        storage::Cursor aberto(empresa->banco(), "OBSS");
        QVERIFY(aberto.abrir());
        TfmReindexa janela(empresa->sessao(), *dialogo);
        janela.reindexar();
        QCOMPARE(dialogo->erros(), QStringList{"Tabela Obss em uso."});
        QCOMPARE(janela.tabelasMostradas().last(), QString("Obss"));
    }

    // Restores through util.backup. After the archive replaces the open company's database, the
    // session must use the restored file: row 002 written through the session is found by a fresh
    // open next to the restored 001.
    void restauracaoPeloMenuReabreAEmpresa() {
        TfmPrincipal principal(empresa->sessao(), *dialogo);
        registrarJanelasBackup(principal);
        const QString arquivo = pastaBackup() + "/menu.001";
        QVERIFY(backup::fazerBackup(empresa->sessao().pastaEmpresa(), arquivo, 0, *dialogo));
        QVERIFY(empresa->banco()->executa("CARGOS", "DELETE FROM CARGOS").ok());
        teste::quandoModal<TfmBackup>([arquivo](TfmBackup* j) {
            j->campoRestaurar()->setText(arquivo);
            j->iniciarRestauracao();
            j->accept();
        });
        dialogo->responder(true);
        principal.executarComando("util.backup");
        QVERIFY(dialogo->textos(Tipo::Informacao).contains("Arquivo restaurado!"));
        // The run reads the restored file, and what it writes now lands there.
        QCOMPARE(cargos(*empresa->sessao().bancoEmpresa()), QStringList{"001"});
        QVERIFY(empresa->sessao()
                    .bancoEmpresa()
                    ->inserir("CARGOS", {{"CODIGO", "002"}, {"DESCRICAO", "X"}})
                    .ok());
        auto novo = storage::Banco::abrir(empresa->sessao().pastaEmpresa(), storage::Lugar::Empresa);
        QCOMPARE(cargos(*novo.valor()), (QStringList{"001", "002"}));
        QVERIFY(principal.tabelas().cursor("ARQUIVO")->aberto());
    }

    // While it lives, the main window holds empresa.lck in the company folder, and a second
    // TravaEmpresa cannot acquire it. Destroying the window removes the file without any warning.
    void principalMarcaAEmpresaAbertaEDesmarcaAoSair() {
        const QString marca = empresa->sessao().pastaEmpresa() + "/empresa.lck";
        {
            TfmPrincipal principal(empresa->sessao(), *dialogo);
            QVERIFY(principal.travaEmpresa() && principal.travaEmpresa()->travada());
            QVERIFY(QFile::exists(marca));
            TravaEmpresa outra(empresa->sessao().pastaEmpresa());
            QVERIFY(!outra.adquirir().ok());
        }
        QVERIFY(!QFile::exists(marca));
        QVERIFY(dialogo->textos(Tipo::Aviso).isEmpty());
    }

    // A restore into another company that is locked elsewhere is refused with one error containing
    // "em uso pelo programa" and changes nothing. Once the lock is released, the same restore
    // brings back row 007.
    void restauracaoDeEmpresaAbertaEmOutroProgramaERecusada() {
        const QString codigo = empresa->programa().criarEmpresa("SEGUNDA");
        const QString outraPasta = pasta::empresa(empresa->programa().pasta(), codigo);
        auto outra = storage::Banco::abrir(outraPasta, storage::Lugar::Empresa);
        // The SEGUNDA company gets row 007, is backed up, then emptied, so a successful restore
        // shows as that row coming back.
        QVERIFY(outra && outra.valor()->inserir("CARGOS", {{"CODIGO", "007"}, {"DESCRICAO", "X"}}).ok());
        const QString arquivo = pastaBackup() + "/segunda.001";
        QVERIFY(backup::fazerBackup(outraPasta, arquivo, 0, *dialogo));
        QVERIFY(outra.valor()->executa("CARGOS", "DELETE FROM CARGOS").ok());

        TravaEmpresa aberta(outraPasta);
        QVERIFY(aberta.adquirir().ok());
        TfmBackup janela(empresa->sessao(), *dialogo);
        janela.campoRestaurar()->setText(arquivo);
        dialogo->responder(true);
        janela.iniciarRestauracao();
        QCOMPARE(dialogo->erros().size(), 1);
        QVERIFY2(dialogo->erros().first().contains("em uso pelo programa"),
                 qPrintable(dialogo->erros().first()));
        QVERIFY(cargos(*outra.valor()).isEmpty());

        aberta.liberar();
        dialogo->responder(true);
        janela.iniciarRestauracao();
        // Still one error: the count includes the earlier refusal, so the second attempt added
        // none.
        QCOMPARE(dialogo->erros().size(), 1);
        auto restaurada = storage::Banco::abrir(outraPasta, storage::Lugar::Empresa);
        QCOMPARE(cargos(*restaurada.valor()), QStringList{"007"});
    }
};

QTEST_MAIN(TstJanelasBackup)
#include "tst_janelasbackup.moc"
