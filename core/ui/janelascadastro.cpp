#include "janelascadastro.h"

#include "abafuncionarios.h"
#include "tfmprincipal.h"

#include "reports/relatorioscadastro.h"
#include "reports/renderizador.h"

#include <QDateTime>
#include <QTabWidget>

namespace cronvel {

namespace {

void registrarListasImpressas(TfmPrincipal& principal) {
    const QList<QPair<QString, QString>> listas = {
        {QStringLiteral("relatorio.cargos"), QStringLiteral("CARGOS")},
        {QStringLiteral("relatorio.ccustos"), QStringLiteral("CCUSTOS")},
        {QStringLiteral("relatorio.setores"), QStringLiteral("SETORES")},
        {QStringLiteral("relatorio.secoes"), QStringLiteral("SECOES")},
        {QStringLiteral("relatorio.deptos"), QStringLiteral("DEPTOS")},
        {QStringLiteral("relatorio.ocorrencias"), QStringLiteral("OCORRE")},
    };
    for (const auto& [comando, tabela] : listas) {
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

void registrarAbaFuncionarios(TfmPrincipal& principal) {
    storage::Cursor* cursor = principal.tabelas().cursor(QStringLiteral("ARQUIVO"));
    if (!cursor)
        return;
    auto* aba = new AbaFuncionarios(principal.sessao(), *cursor, principal.dialogo());
    principal.definirAbaFuncionarios(aba);
    QTabWidget* abas = principal.abas();
    QObject::connect(abas, &QTabWidget::currentChanged, aba, [aba, abas](int indice) {
        const bool atual = abas->widget(indice) == aba;
        if (!atual)
            aba->sairDaAba();
        else
            aba->recarregar();
        aba->definirAbaAtual(atual);
    });
    aba->definirAbaAtual(abas->currentWidget() == aba);
}

} // namespace

void registrarJanelasCadastro(TfmPrincipal& principal) {
    registrarAbaFuncionarios(principal);
    registrarListasImpressas(principal);
}

} // namespace cronvel
