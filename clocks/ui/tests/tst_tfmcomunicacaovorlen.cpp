/*
 * Drives the card-clock communication window against an in-memory simulated clock,
 * sim::RelogioVorlen, and checks what reached the clock, the screen and the company's data. The
 * window receives the database, the stored configuration, the program folder, the scripted dialog,
 * the clock and a function returning agoraFixo, so its date and time fields are fixed. Each send
 * button asks a question answered through dialogo.responder, and the tests inspect the simulated
 * clock's received lists, history and pending punches afterwards. The tests show that port index 1
 * (COM 2) reaches the simulated clock and index 0 (COM 1) does not.
 */
#include "clocks/comunicacaovorlen.h"
#include "clocks/ui/janelasrelogio.h"
#include "clocks/ui/tfmcomunicacaovorlen.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmprincipal.h"
#include "relogio_vorlen.h"
#include "testsupport/empresatemporaria.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace cronvel;
using storage::Registro;

namespace {

// The window's "now": its date and time fields, and the settings sent to the clock, are built from
// this instant.
const QDateTime agoraFixo(QDate(2026, 3, 4), QTime(9, 7));

} // namespace

class TstTfmComunicacaoVorlen : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
    DialogoRoteiro dialogo;
    // Rebuilt in init, so punches and received lists do not carry over between tests.
    std::unique_ptr<sim::RelogioVorlen> relogio;

    // The window keeps a reference to *relogio, so it must not outlive the test that created it.
    std::unique_ptr<TfmComunicacaoVorlen> janela() {
        auto j = std::make_unique<TfmComunicacaoVorlen>(empresa->banco(), empresa->sessao().configuracao(),
                                                        empresa->programa().pasta(), dialogo, *relogio,
                                                        [] { return agoraFixo; });
        j->show();
        return j;
    }

    // A missing button fails the test with its object name instead of crashing on a null pointer.
    void clicar(QWidget& j, const char* nome) {
        auto* b = j.findChild<QPushButton*>(QString::fromLatin1(nome));
        QVERIFY2(b, nome);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        dialogo = DialogoRoteiro();
        relogio = std::make_unique<sim::RelogioVorlen>(2);
    }
    void cleanup() { empresa.reset(); }

    void abreComAsConfiguracoesEGravaAoFechar() {
        ConfigRelogioCartao c = empresa->sessao().configuracao().relogioCartao();
        QCOMPARE(c.mensagem, QString("*    CRONVEL   *"));
        // The port is stored as an index, so 1 is shown as "COM 2".
        c.porta = 1;
        c.senha = "77";
        c.usaSenha = true;
        empresa->sessao().configuracao().gravarRelogioCartao(c);
        auto j = janela();
        QCOMPARE(j->windowTitle(), QString("Comunicação com Kovra Vorlen"));
        QCOMPARE(j->campoPorta()->currentText(), QString("COM 2"));
        QCOMPARE(j->campoData()->text(), QString("04/03/2026"));
        QCOMPARE(j->campoHora()->text(), QString("09:07"));
        QCOMPARE(j->campoSenha()->text(), QString("77"));
        QVERIFY(j->marcaSenha()->isChecked());
        QVERIFY(j->marcaTeclado()->isChecked());
        QVERIFY(!j->campoVeraoDe()->isEnabled());
        // Ticking the daylight-saving box enables its start field, which is disabled until then.
        QTest::mouseClick(j->marcaVerao(), Qt::LeftButton);
        QVERIFY(j->campoVeraoDe()->isEnabled());
        j->campoMensagem()->setText("OLA");
        // Closing the window saves every field back to the configuration, including the typed
        // message and the ticked daylight-saving box.
        clicar(*j, "btRetorna");
        const ConfigRelogioCartao gravada = empresa->sessao().configuracao().relogioCartao();
        QCOMPARE(gravada.mensagem, QString("OLA"));
        QVERIFY(gravada.controlaVerao);
        QCOMPARE(gravada.porta, 1);
    }

    void configuracoesVaoAoRelogioEMensagemFicaCom16() {
        auto j = janela();
        j->campoPorta()->setCurrentIndex(1);
        j->campoMensagem()->setText("BOM D");
        dialogo.responder(true);
        clicar(*j, "btConfiguracoes");
        QCOMPARE(dialogo.erros(), QStringList());
        // The message is padded with spaces to 16 characters in the field, and that padded text is
        // what is sent.
        QCOMPARE(j->campoMensagem()->text(), QString("BOM D           "));
        const QByteArray r = relogio->configuracoes();
        // The settings are 31 bytes. The first five come from agoraFixo's date and time, and bytes
        // 14 to 29 are the 16-character message.
        QCOMPARE(r.size(), 31);
        QCOMPARE(r.left(5).toHex(' '), QByteArray("1a 03 04 09 07"));
        QCOMPARE(r.mid(14, 16), QByteArray("BOM D           "));

        // A wrong port reaches no clock: the failure is shown.
        j->campoPorta()->setCurrentIndex(0);
        // The question is answered "yes", so the failure comes from the port and not from a
        // refusal.
        dialogo.responder(true);
        clicar(*j, "btConfiguracoes");
        QCOMPARE(dialogo.erros().size(), 1);
        QVERIFY(dialogo.erros()[0].startsWith("Não foi possível comunicar com o relógio na porta COM 1."));
    }

    void horaInvalidaNaoEnvia() {
        auto j = janela();
        j->campoPorta()->setCurrentIndex(1);
        j->campoHora()->setText("25:00");
        clicar(*j, "btConfiguracoes");
        QCOMPARE(dialogo.erros(), QStringList({"Hora inválida!"}));
        // The invalid time is caught before any question or exchange, so the simulated clock's
        // history stays empty.
        QVERIFY(relogio->historico().isEmpty());
    }

    void coletarDadosEncheALista() {
        QVERIFY(empresa->banco()->inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00139"}}).ok());
        // The six values show up as "05/12/07 08:30" and badge 00139 in the listing. The badge
        // matches ANA's document number.
        relogio->baterPonto({5, 12, 7, 8, 30, 139});
        auto j = janela();
        j->campoPorta()->setCurrentIndex(1);
        // An old line is added to show that collecting clears the list first.
        j->lista()->addItem("linha antiga");
        clicar(*j, "btColetar");
        QStringList linhas;
        for (int i = 0; i < j->lista()->count(); ++i)
            linhas << j->lista()->item(i)->text();
        QCOMPARE(linhas, QStringList({"Iniciando coleta de dados", "", "Registros armazenados: 1", "",
                                      "05/12/07 08:30 00139", "", "Registros recebidos: 1"}));
        const auto pontos = empresa->banco()->consulta("PONTOS", "SELECT MATRICULA, HORABATIDA FROM PONTOS");
        QVERIFY(pontos.ok());
        QCOMPARE(pontos->size(), 1);
        QCOMPARE(pontos->first().texto("HORABATIDA"), QString("08:30"));
        // After a successful collection the clock keeps no punches.
        QVERIFY(relogio->batidas().isEmpty());
    }

    void sireneEAcessosPedemConfirmacao() {
        QVERIFY(
            clocks::adicionarToque(*empresa->banco(), clocks::montarToque("07:30", 5, {true}).valor()).ok());
        auto j = janela();
        j->campoPorta()->setCurrentIndex(1);
        // A "no" sends nothing. The next click, answered "yes", sends the siren list.
        dialogo.responder(false);
        clicar(*j, "btSirene");
        QVERIFY(relogio->listaSirene().isEmpty());
        dialogo.responder(true);
        clicar(*j, "btSirene");
        QCOMPARE(relogio->listaSirene().left(4).toHex(' '), QByteArray("07 1e 01 05"));
        dialogo.responder(true);
        clicar(*j, "btAcessos");
        // The access list is 900 bytes even though no employee has a band.
        QCOMPARE(relogio->listaAcessos().size(), 900);
        // Three clicks asked three questions, including the declined one.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size(), 3);
    }

    void cadastroAbreAsJanelasDeFaixasESirene() {
        auto j = janela();
        const struct {
            QAction* acao;
            const char* janela;
        } casos[] = {
            {j->acaoSirene(), "TfmSirene"},
            {j->acaoFaixas(), "TfmFaixasAcesso"},
            {j->acaoAssociacao(), "TfmAssociacaoFaixas"},
        };
        for (const auto& c : casos) {
            QString aberta;
            // Each action opens its window modally. Rejecting it lets trigger return so the next
            // case can run.
            teste::quandoModal<QDialog>([&aberta](QDialog* d) {
                aberta = d->objectName();
                d->reject();
            });
            c.acao->trigger();
            QCOMPARE(aberta, QString(c.janela));
        }
    }

    void menuPrincipalAbreAJanela() {
        TfmPrincipal principal(empresa->sessao(), dialogo);
        registrarJanelasRelogioCartao(principal);
        QString aberta;
        teste::quandoModal<QDialog>([&aberta](QDialog* d) {
            aberta = d->objectName();
            d->reject();
        });
        principal.executarComando("util.manutencaorelogio");
        QCOMPARE(aberta, QString("TfmComunicacaoVorlen"));
    }
};

QTEST_MAIN(TstTfmComunicacaoVorlen)
#include "tst_tfmcomunicacaovorlen.moc"
