/*
 * Checks the main window and the way into it: login with the supervisor password and choice of
 * company, rejection of wrong passwords, the menu against menuPrincipal, commands without windows,
 * hidden entries, the help guide, the exit confirmation with its backup, password changes and the
 * simple registers opened from the menu. init creates company 001 and a fresh DialogoRoteiro. Most
 * tests call abrirDireto to get a session and a window without the login windows. Windows opened
 * modally are answered by quandoAbrir watchers armed before the call that opens them.
 */
#include "core/dialogoroteiro.h"
#include "core/menuprincipal.h"
#include "core/ui/abafuncionarios.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/programa.h"
#include "core/ui/tfmajuda.h"
#include "core/ui/tfmcadastrosimples.h"
#include "core/ui/tfmlistaempresas.h"
#include "core/ui/tfmprincipal.h"
#include "core/ui/tfmsenha.h"
#include "janelamodal.h"
#include "testsupport/programatemporario.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;

namespace {

/// Acts on the next modal window of type T as soon as it is shown; polls without blocking, so
/// several of these can wait at once for windows that open one after the other.
template <typename T> void quandoAbrir(std::function<void(T*)> acao) {
    auto* relogio = new QTimer(qApp);
    // Shared with the lambda, so the count survives between timer ticks.
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(relogio, &QTimer::timeout, [relogio, tentativas, acao] {
        if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Deleted only later, so destroying the timer while its own timeout runs is deferred.
            // Stopping it keeps the action from running twice.
            relogio->deleteLater();
            relogio->stop();
            acao(janela);
        } else if (++*tentativas > 500) {
            relogio->stop();
            relogio->deleteLater();
            if (auto* aberta = QApplication::activeModalWidget())
                aberta->close(); // the expected window never came: do not leave the test waiting
        }
    });
    relogio->start(10);
}

// Fills the field and confirms, as a user pressing OK.
void digitarSenha(TfmSenha* janela, const QString& senha) {
    janela->campoSenha()->setText(senha);
    janela->confirmar();
}

} // namespace

class TstPrincipal : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Company 001 must exist, since abrirDireto opens it and the login chooses it.
        programa = std::make_unique<ProgramaTemporario>();
        QVERIFY(programa->valido());
        QCOMPARE(programa->criarEmpresa("EMPRESA DEMONSTRAÇÃO LTDA"), QString("001"));
        dialogo = std::make_unique<DialogoRoteiro>();
    }

    void cleanup() {
        // Torn down in the order that releases users before what they use: window, session,
        // dialog, then program.
        janela.reset();
        sessao.reset();
        dialogo.reset();
        programa.reset();
    }

    void loginEEscolhaDaEmpresaMostramAJanelaPrincipal() {
        // The password is set to CHEFE and typed below as "chefe", which still gives the
        // supervisor level.
        Senhas(programa->bancoPrograma()).trocarSupervisor("CHEFE");
        // Both watchers are armed before iniciar, since the password window and then the company
        // list open inside it, one after the other.
        quandoAbrir<TfmSenha>([](TfmSenha* j) { digitarSenha(j, "chefe"); });
        quandoAbrir<TfmListaEmpresas>([](TfmListaEmpresas* j) { j->entrar(); });
        JanelasInicioGui janelas(*dialogo, nullptr);
        sessao = iniciar(programa->caminhos(), janelas, *dialogo);
        QVERIFY(sessao);
        janela = criarJanelaPrincipal(*sessao, *dialogo);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QCOMPARE(janela->windowTitle(), QString("Cronvel - Gerenciamento de Pontos"));
        QCOMPARE(janela->rotuloNivel()->text(), QString("Supervisor"));
        QCOMPARE(janela->rotuloFuncionarios()->text(), QString("Funcionários cadastrados: 0"));
        QCOMPARE(janela->abas()->currentIndex(), 0);
        QCOMPARE(janela->abas()->tabText(1), QString("&Funcionários"));
        QVERIFY(janela->tabelas().cursor("ARQUIVO_DIA")->aberto());
        QCOMPARE(janela->tabelas().cursor("ARQUIVO_DIA")->ordem(), QString("DES_DOCTO"));
        // Before the first update the clock label contains three blanks. After atualizarRelogio it
        // shows the date and time, separated by two spaces.
        QVERIFY(janela->rotuloRelogio()->text().contains("   ")); // three blanks at start-up
        janela->atualizarRelogio();
        QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d$").match(janela->rotuloRelogio()->text()).hasMatch());
    }

    void senhaInvalidaQuatroVezesEncerra() {
        Senhas(programa->bancoPrograma()).trocarSupervisor("CHEFE");
        quandoAbrir<TfmSenha>([](TfmSenha* j) {
            // All four attempts run inside the one password window.
            for (int i = 0; i < 4; ++i)
                digitarSenha(j, "ERRADA");
        });
        JanelasInicioGui janelas(*dialogo, nullptr);
        QVERIFY(!iniciar(programa->caminhos(), janelas, *dialogo));
        // Four attempts give three "Senha Inválida" errors, and iniciar returns no session.
        QCOMPARE(dialogo->erros(), QStringList(3, "Senha Inválida"));
    }

    void menuSegueAEdicaoDistribuida() {
        abrirDireto();
        // Each entry of menuPrincipal must have an action, with the entry's visibility and
        // shortcut.
        for (const EntradaMenu& e : menuPrincipal()) {
            QAction* acao = janela->acao(e.comando);
            QVERIFY2(acao, qPrintable(e.comando));
            QCOMPARE(acao->isVisible(), e.visivel);
            // A hidden entry cannot be reached at all, short-cut included.
            QVERIFY2(acao->isEnabled() == (e.visivel && e.habilitado), qPrintable(e.comando));
            QCOMPARE(acao->shortcut(), QKeySequence(e.atalho));
        }
    }

    // Not registering a command is what makes it answer with the "not available" notice.
    void comandoSemJanelaAvisaQueNaoEstaDisponivel() {
        abrirDireto();
        janela->executarComando("util.buscarregistros");
        QCOMPARE(dialogo->textos(DialogoRoteiro::Tipo::Informacao),
                 QStringList({"Esta função ainda não está disponível nesta versão do Cronvel."}));
        bool executou = false;
        // Registering a command afterwards makes its existing action run the new handler.
        janela->registrarComando("util.buscarregistros", [&] { executou = true; });
        janela->acao("util.buscarregistros")->trigger();
        QVERIFY(executou);
    }

    void entradasOcultasDizemQualFuncaoSao() {
        abrirDireto();
        const struct {
            const char* comando;
            const char* caption;
        } casos[] = {{"relatorio.cartaoanalitico", "Cartão de ponto analítico"},
                     {"relatorio.crachas", "Crachás"},
                     {"relatorio.observacoes", "Observações/justificativas"},
                     {"relatorio.anormalidades", "Anormalidades"},
                     {"cadastro.mensagens", "Mensagens para funcionários"}};
        for (const auto& c : casos) {
            // Cleared each round, so each hidden entry must produce exactly one notice of its own.
            dialogo->limpar();
            QVERIFY2(!janela->acao(c.comando)->isVisible(), c.comando);
            janela->executarComando(c.comando);
            const QStringList ditos = dialogo->textos(DialogoRoteiro::Tipo::Informacao);
            QVERIFY2(ditos.size() == 1, c.comando);
            // The notice names the function by its caption followed by ": ", and it must not be
            // the generic text used for unregistered commands.
            QVERIFY2(ditos[0].startsWith(QString::fromUtf8(c.caption) + ": "), qPrintable(ditos[0]));
            QVERIFY2(ditos[0].contains("não"), qPrintable(ditos[0]));
            QVERIFY2(!ditos[0].contains("ainda não está disponível"), qPrintable(ditos[0]));
        }
        // "Importar pontos de banco de dados" stays hidden and does nothing, not even a message.
        dialogo->limpar();
        QVERIFY(!janela->acao("util.importarbanco")->isVisible());
        // Registered yet silent, so it neither shows the generic notice nor anything else.
        QVERIFY(janela->comandoRegistrado("util.importarbanco"));
        janela->executarComando("util.importarbanco");
        QVERIFY(dialogo->mensagens().isEmpty());
    }

    void ajudaEF1AbremOGuiaDoOperador() {
        abrirDireto();
        QStringList vistos;
        for (const char* como : {"menu", "F1"}) {
            // A new watcher is armed for each round, since each one removes itself after acting.
            quandoAbrir<TfmAjuda>([&vistos](TfmAjuda* ajuda) {
                vistos << ajuda->texto()->toPlainText();
                // The pictures lie beside the guide and are found.
                const QVariant figura = ajuda->texto()->document()->resource(QTextDocument::ImageResource,
                                                                            QUrl("imagens/principal.png"));
                QVERIFY(figura.isValid() && !figura.value<QImage>().isNull());
                ajuda->reject();
            });
            // In the F1 round the shortcut is checked, and then the same action is triggered.
            if (QByteArray(como) == "F1")
                QCOMPARE(janela->acao("ajuda.topicos")->shortcut(), QKeySequence(Qt::Key_F1));
            janela->acao("ajuda.topicos")->trigger();
        }
        QCOMPARE(vistos.size(), 2);
        // The guide text from the first opening must contain each of these section names.
        for (const char* secao : {"Guia do operador do Cronvel", "Coletar", "Importar", "Corrigir",
                                  "Espelho de ponto", "Exportar para a folha", "Cópia de segurança"})
            QVERIFY2(vistos.first().contains(QString::fromUtf8(secao)), secao);
        QVERIFY(!vistos.first().contains("não foi encontrado"));
    }

    void fecharPerguntaENaoMantemOPrograma() {
        abrirDireto();
        janela->show();
        dialogo->responder(false);
        // Closing asks "Sair do sistema?". With No, close() returns false and the window stays
        // visible.
        QVERIFY(!janela->close());
        QVERIFY(janela->isVisible());
        QCOMPARE(dialogo->textos(DialogoRoteiro::Tipo::Pergunta), QStringList({"Sair do sistema?"}));

        bool backup = false;
        // Replaces the automatic backup command, so the test sees when it runs and that ARQUIVO is
        // closed at that moment.
        janela->registrarComando(TfmPrincipal::comandoBackupAutomatico, [&] {
            backup = true;
            QVERIFY(!janela->tabelas().cursor("ARQUIVO")->aberto()); // tables closed around the backup
        });
        dialogo->responder(true);
        // With Yes the window closes, and the backup has run on the way out.
        QVERIFY(janela->close());
        QVERIFY(backup);
    }

    void operadorNaoTrocaSenha() {
        Senhas(programa->bancoPrograma()).trocarSupervisor("CHEFE");
        abrirDireto();
        // The empty password gives the operator level, which config.senhas refuses with an error.
        quandoAbrir<TfmSenha>([](TfmSenha* j) { digitarSenha(j, ""); }); // empty: the operator
        janela->executarComando("config.senhas");
        QCOMPARE(dialogo->erros(), QStringList({"Operador não autorizado a usar esta opção!"}));
    }

    void trocaDeSenhaSoGravaOQueFoiDigitado() {
        Senhas senhas(programa->bancoPrograma());
        senhas.trocarSupervisor("CHEFE");
        {
            TfmTrocasenha troca(senhas, *dialogo);
            // Confirming the untouched field keeps the password CHEFE.
            troca.confirmar(); // OK on the untouched field keeps the password
        }
        QCOMPARE(senhas.conferir("CHEFE"), NivelOperador::Supervisor);
        TfmTrocasenha troca(senhas, *dialogo);
        QTest::keyClicks(troca.campoSenha(), "nova");
        // The field upper-cases what is typed, so "nova" is shown as NOVA.
        QCOMPARE(troca.campoSenha()->text(), QString("NOVA"));
        troca.confirmar();
        QCOMPARE(dialogo->erros(), QStringList());
        // The new password is accepted as typed, and the old one now gives Cancelado.
        QCOMPARE(senhas.conferir("nova"), NivelOperador::Supervisor);
        QCOMPARE(senhas.conferir("CHEFE"), NivelOperador::Cancelado);
    }

    void cadastrosERelatorioDeFuncionariosEstaoNoMenu() {
        abrirDireto();
        // Each of these commands must have a handler registered on the window.
        for (const char* comando : {"cadastro.cargos", "cadastro.ccustos", "cadastro.setores", "cadastro.secoes",
                                    "cadastro.deptos", "cadastro.feriados", "cadastro.ocorrencias",
                                    "relatorio.funcionarios"})
            QVERIFY2(janela->comandoRegistrado(comando), comando);

        // A register runs with the shared tables closed; afterwards they are open again and the
        // employee register offers the new position.
        auto* aba = janela->findChild<AbaFuncionarios*>();
        QVERIFY(aba);
        QCOMPARE(aba->escolha("CARGO")->count(), 0);
        bool fechadas = false;
        teste::quandoModal<TfmCadastroSimples>([this, &fechadas](TfmCadastroSimples* j) {
            // Inside the register window, CARGOS and ARQUIVO must both be closed.
            fechadas = !janela->tabelas().cursor("CARGOS")->aberto() && !janela->tabelas().cursor("ARQUIVO")->aberto();
            QCOMPARE(j->windowTitle(), QString("Cargos"));
            j->navegador()->incluir();
            // Typed in lower case, the new position later shows in the employee tab as ANALISTA.
            QTest::keyClicks(j->campoDescricao(), "analista");
            j->navegador()->gravar();
            j->accept();
        });
        janela->executarComando("cadastro.cargos");
        QVERIFY(fechadas);
        // Once the window returns, both tables are open again, and the employee tab's CARGO choice
        // has been refilled with the new position.
        QVERIFY(janela->tabelas().cursor("CARGOS")->aberto());
        QVERIFY(janela->tabelas().cursor("ARQUIVO")->aberto());
        QCOMPARE(aba->escolha("CARGO")->count(), 1);
        QCOMPARE(aba->escolha("CARGO")->itemText(0), QString("ANALISTA"));
        // A register that opens and saves shows no notice.
        QVERIFY(dialogo->textos(DialogoRoteiro::Tipo::Informacao).isEmpty());
    }

private:
    /// A started session on company 001 with its main window, without the login windows.
    void abrirDireto() {
        // Opens the program and temporary databases directly from the test program's folder, with
        // no login or company choice.
        auto programaBanco = storage::Banco::abrir(programa->pasta(), storage::Lugar::Programa).valor();
        auto temp = storage::Banco::abrir(pasta::temp(programa->pasta()), storage::Lugar::Temp).valor();
        sessao = std::make_unique<Sessao>(programa->pasta(),
                                          std::make_unique<Configuracao>(programa->arquivoIni(), programa->pasta()),
                                          programaBanco, temp);
        // The session is at supervisor level, so entries that need the supervisor run without the
        // password window.
        sessao->definirNivel(NivelOperador::Supervisor);
        QVERIFY(sessao->abrirEmpresa(*programa->empresas().buscar("001")).ok());
        janela = criarJanelaPrincipal(*sessao, *dialogo);
    }

    // Declared in the order of their dependencies, so the default destruction order also releases
    // the window first and the program last.
    std::unique_ptr<ProgramaTemporario> programa;
    std::unique_ptr<DialogoRoteiro> dialogo;
    std::unique_ptr<Sessao> sessao;
    std::unique_ptr<TfmPrincipal> janela;
};

QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
