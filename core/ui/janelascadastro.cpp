/*
 * Registers the main window's commands for the register windows and the printed lists, plus the
 * employee tab. The tab is built first because the register commands capture its pointer to settle
 * and reload it around each window. Every command is a lambda stored by TfmPrincipal that captures
 * it by reference, so the commands rely on the main window outliving them.
 */
#include "janelascadastro.h"

#include "abafuncionarios.h"
#include "tfmcadastrosimples.h"
#include "tfmferiados.h"
#include "tfmocorre.h"
#include "tfmprincipal.h"
#include "tfmrelfunc.h"
#include "tfmrelogios.h"

#include "reports/relatorioscadastro.h"
#include "reports/renderizador.h"

#include <QDateTime>
#include <QTabWidget>

namespace cronvel {

namespace {

// Each list command builds the report of one table, stamped with the current date and time, and
// shows an error box when building fails.
void registrarListasImpressas(TfmPrincipal& principal) {
    const QList<QPair<QString, QString>> listas = {
        {QStringLiteral("relatorio.cargos"), QStringLiteral("CARGOS")},
        {QStringLiteral("relatorio.ccustos"), QStringLiteral("CCUSTOS")},
        {QStringLiteral("relatorio.setores"), QStringLiteral("SETORES")},
        {QStringLiteral("relatorio.secoes"), QStringLiteral("SECOES")},
        {QStringLiteral("relatorio.deptos"), QStringLiteral("DEPTOS")},
        {QStringLiteral("relatorio.ocorrencias"), QStringLiteral("OCORRE")},
        {QStringLiteral("relatorio.feriados"), QStringLiteral("FERIADOS")},
        {QStringLiteral("relatorio.horarios"), QStringLiteral("HORATRAB")},
    };
    for (const auto& [comando, tabela] : listas) {
        // The init-capture copies the table name into the lambda, which runs long after the loop's
        // pair is gone.
        principal.registrarComando(comando, [&principal, tabela = tabela] {
            const auto documento =
                relatorios::relatorioCadastro(principal.sessao(), tabela, QDateTime::currentDateTime());
            if (!documento) {
                principal.dialogo().erro(documento.erro());
                return;
            }
            relatorios::mostrarVisualizacao(documento.valor(), &principal);
        });
    }
}

/// Runs a register window with the main window's tables closed; the employee register then reads
/// its choices again, so that they show the changes.
void abrirCadastro(TfmPrincipal& principal, AbaFuncionarios* aba, const std::function<void()>& janela) {
    // A pending edit on the employee tab is settled before the tables close. The reload afterwards
    // happens only after the register window has finished.
    if (aba)
        aba->decidirEdicaoPendente();
    principal.executarManutencao(janela);
    if (aba)
        aba->recarregar();
}

void registrarCadastros(TfmPrincipal& principal, AbaFuncionarios* aba) {
    const QList<QPair<QString, QString>> simples = {
        {QStringLiteral("cadastro.cargos"), QStringLiteral("CARGOS")},
        {QStringLiteral("cadastro.ccustos"), QStringLiteral("CCUSTOS")},
        {QStringLiteral("cadastro.setores"), QStringLiteral("SETORES")},
        {QStringLiteral("cadastro.secoes"), QStringLiteral("SECOES")},
        {QStringLiteral("cadastro.deptos"), QStringLiteral("DEPTOS")},
    };
    for (const auto& [comando, tabela] : simples) {
        // This assumes cadastroSimples yields a value for each of these five tables. The outer
        // lambda keeps its own copy of cadastro.
        const CadastroSimples cadastro = *cadastroSimples(tabela);
        principal.registrarComando(comando, [&principal, aba, cadastro] {
            // Capturing cadastro by reference is sound because abrirCadastro runs the inner lambda
            // before the outer one returns.
            abrirCadastro(principal, aba, [&principal, &cadastro] {
                TfmCadastroSimples(principal.sessao().bancoEmpresa(), cadastro, principal.dialogo(), &principal).exec();
            });
        });
    }
    principal.registrarComando(QStringLiteral("cadastro.motivos"), [&principal, aba] {
        abrirCadastro(principal, aba, [&principal] {
            TfmCadastroSimples(principal.sessao().bancoEmpresa(), cadastroMotivos(), principal.dialogo(), &principal)
                .exec();
        });
    });
    principal.registrarComando(QStringLiteral("cadastro.feriados"), [&principal, aba] {
        abrirCadastro(principal, aba, [&principal] {
            TfmFeriados(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal).exec();
        });
    });
    principal.registrarComando(QStringLiteral("cadastro.ocorrencias"), [&principal, aba] {
        abrirCadastro(principal, aba, [&principal] {
            TfmOcorre(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal).exec();
        });
    });
    principal.registrarComando(QStringLiteral("cadastro.relogios"), [&principal, aba] {
        abrirCadastro(principal, aba, [&principal] {
            TfmRelogios(principal.sessao().bancoEmpresa(), principal.dialogo(), &principal).exec();
        });
    });
    // The employee report is not wrapped in abrirCadastro, so the tables stay open and the tab is
    // not reloaded.
    principal.registrarComando(QStringLiteral("relatorio.funcionarios"), [&principal] {
        TfmRelFunc(principal.sessao(), principal.dialogo(), &principal).exec();
    });
}

AbaFuncionarios* registrarAbaFuncionarios(TfmPrincipal& principal) {
    storage::Cursor* cursor = principal.tabelas().cursor(QStringLiteral("ARQUIVO"));
    // Without the ARQUIVO cursor there is no tab, and the register commands receive a null aba,
    // which abrirCadastro checks.
    if (!cursor)
        return nullptr;
    auto* aba = new AbaFuncionarios(principal.sessao(), *cursor, principal.dialogo());
    principal.definirAbaFuncionarios(aba);
    QTabWidget* abas = principal.abas();
    // Leaving the tab calls sairDaAba and entering it reloads, and every change records whether
    // the tab is current. Using aba as the context drops the connection when the tab is destroyed.
    QObject::connect(abas, &QTabWidget::currentChanged, aba, [aba, abas](int indice) {
        const bool atual = abas->widget(indice) == aba;
        if (!atual)
            aba->sairDaAba();
        else
            aba->recarregar();
        aba->definirAbaAtual(atual);
    });
    // currentChanged does not fire for the tab already shown, so the starting state is set here.
    aba->definirAbaAtual(abas->currentWidget() == aba);
    return aba;
}

} // namespace

// The order matters: the tab must exist before registrarCadastros captures its pointer.
void registrarJanelasCadastro(TfmPrincipal& principal) {
    AbaFuncionarios* aba = registrarAbaFuncionarios(principal);
    registrarCadastros(principal, aba);
    registrarListasImpressas(principal);
}

} // namespace cronvel
