// Headless commands of the period closing: closing a company's periods up to a date, and reopening the
// latest closing with its reason. They run as the system user with the supervisor's level.

#include "comandos.h"

#include "core/datas.h"
#include "core/fechamento.h"
#include "core/historicofechamento.h"

namespace cronvel::app {

namespace {

// Handles both directions of the closing: --ate DATA closes periods up to that date, and --reabrir
// --motivo TEXTO undoes the latest closing.
int comandoFechamento(const Argumentos& args, QTextStream& saida) {
    const bool reabrir = args.tem(QStringLiteral("reabrir"));
    // Comparing the two flags rejects both extremes at once: --reabrir with --ate gives
    // true==true, and neither gives false==false, so exactly one must be present.
    if (reabrir == args.tem(QStringLiteral("ate")))
        return usoIncorreto(
            QStringLiteral("Informe --ate DATA para fechar o período ou --reabrir --motivo TEXTO para "
                           "reabri-lo."));
    // The reason is trimmed, so a --motivo made only of spaces counts as empty in the reopening
    // check.
    const QString motivo = args.opcao(QStringLiteral("motivo")).trimmed();
    // This tests the presence of the option, not its text, so even an empty --motivo is refused
    // when closing.
    if (!reabrir && args.tem(QStringLiteral("motivo")))
        return usoIncorreto(QStringLiteral("A opção --motivo acompanha --reabrir."));
    if (reabrir && motivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o motivo da reabertura do período com --motivo TEXTO."));
    // The date is parsed on both paths, but a bad or missing value matters only when closing.
    const auto ate = lerData(args.opcao(QStringLiteral("ate")));
    if (!reabrir && !ate)
        return usoIncorreto(QStringLiteral("Data inválida em --ate: use dd/mm/aaaa."));

    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    storage::Banco& banco = *sessao.valor()->bancoEmpresa();
    const Autor autor = Autor::local(NivelOperador::Supervisor);
    if (!reabrir) {
        if (Status s = fecharPeriodo(banco, *ate, autor); !s)
            return recusar(s.erro());
        saida << textoSituacaoFechamento(*ate) << Qt::endl;
        return Sucesso;
    }
    // The closing date is read before and after reopening, so the message can show the date that
    // was undone and the one now in force.
    const auto reaberto = dataFechamento(banco);
    if (!reaberto)
        return recusar(reaberto.erro());
    if (Status s = reabrirPeriodo(banco, motivo, autor); !s)
        return recusar(s.erro());
    const auto vigente = dataFechamento(banco);
    if (!vigente)
        return recusar(vigente.erro());
    saida << mensagemReabertura(reaberto.valor(), vigente.valor()) << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeFechamento() {
    return {
        {{QStringLiteral("fechamento")},
         {QStringLiteral("empresa"), QStringLiteral("ate"), QStringLiteral("reabrir"),
          QStringLiteral("motivo")},
         comandoFechamento,
         QStringLiteral("fechamento --empresa CÓDIGO (--ate DD/MM/AAAA | --reabrir --motivo TEXTO)")},
    };
}

} // namespace cronvel::app
