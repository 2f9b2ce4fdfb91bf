/*
 * Registers the intake commands: importar for punch files from the dalvex, zumbel, tmd or afd
 * sources, consistir, and marcacao incluir/desconsiderar. Each handler checks its options before
 * it opens the company session through sessaoDaEmpresa, so missing options surface as usage errors
 * rather than refusals. A DialogoConsole is passed to the importers and to the processing. AFD
 * files go through ImportadorAfd one by one, and the other sources go through ImportadorPontos.
 * Results are reported as Sucesso, Recusado or a usage error.
 */
#include "comandos.h"

#include "intake/importaafd.h"
#include "intake/importacao.h"
#include "intake/manutencao.h"

#include "core/datas.h"
#include "core/dialogoconsole.h"

#include <QDir>

namespace cronvel::app {

namespace {

using intake::ImportadorPontos;
using intake::OrigemColeta;

/// Each AFD in its own transaction; a refused file does not stop the others, but fails the command.
int importarAfd(Sessao& sessao, const QStringList& arquivos, QTextStream& saida) {
    DialogoConsole dialogo;
    intake::ImportadorAfd importador(sessao, dialogo);
    // The flag collects any failure while the loop goes on. For example, if files a, b and c are
    // given and b is refused, the reports for a and c are still printed and the command returns
    // Recusado.
    bool recusado = false;
    for (const QString& arquivo : arquivos) {
        const auto contagem = importador.importar(arquivo);
        if (!contagem) {
            recusado = true;
            continue;
        }
        // A refused file prints no report lines here; only successful files add their lines to the
        // output.
        for (const QString& linha : intake::relatorioImportacaoAfd(arquivo, contagem.valor()))
            saida << linha << Qt::endl;
    }
    return recusado ? Recusado : Sucesso;
}

int importar(const Argumentos& args, QTextStream& saida) {
    // The source is lowercased, so "AFD" or "Dalvex" are accepted too.
    const QString origem = args.opcao(QStringLiteral("origem")).toLower();
    if (origem != QLatin1String("dalvex") && origem != QLatin1String("zumbel") && origem != QLatin1String("tmd") &&
        origem != QLatin1String("afd"))
        return usoIncorreto(QStringLiteral("Informe a origem com --origem dalvex, zumbel, tmd ou afd."));
    if (origem == QLatin1String("afd")) {
        // Every repeated --arquivo is collected, and at least one is required for AFD.
        const QStringList arquivos = args.opcoesRepetidas(QStringLiteral("arquivo"));
        if (arquivos.isEmpty())
            return usoIncorreto(QStringLiteral("Informe cada AFD com --arquivo."));
        // The company is checked before the session is opened, so a missing --empresa is a usage
        // error and not a refusal.
        if (args.opcao(QStringLiteral("empresa")).isEmpty())
            return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
        auto sessao = sessaoDaEmpresa(args);
        if (!sessao)
            return recusar(sessao.erro());
        return importarAfd(*sessao.valor(), arquivos, saida);
    }
    // The other sources take at most one file; extra --arquivo options are rejected rather than
    // ignored.
    if (args.opcoesRepetidas(QStringLiteral("arquivo")).size() > 1)
        return usoIncorreto(QStringLiteral("Só a origem afd aceita mais de um --arquivo."));
    QString arquivo = args.opcao(QStringLiteral("arquivo"));
    // Only tmd requires an explicit file; for dalvex and zumbel a missing --arquivo falls back to
    // a default path under the program folder.
    if (origem == QLatin1String("tmd") && arquivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o arquivo TMD com --arquivo."));
    if (args.opcao(QStringLiteral("empresa")).isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    DialogoConsole dialogo;
    ImportadorPontos importador(s, dialogo);
    if (origem == QLatin1String("tmd")) {
        const auto contagem = importador.ImportaTMD(arquivo);
        if (!contagem)
            return Recusado;
        for (const QString& linha : intake::notaImportacaoTmd(contagem.valor()))
            saida << linha << Qt::endl;
        return Sucesso;
    }
    // Only dalvex and zumbel can reach this point, so any value other than dalvex means Zumbel.
    const OrigemColeta fonte = origem == QLatin1String("dalvex") ? OrigemColeta::Dalvex : OrigemColeta::Zumbel;
    if (arquivo.isEmpty())
        arquivo = fonte == OrigemColeta::Dalvex ? intake::arquivoDalvex(s.pastaPrograma())
                                                : intake::arquivoZumbel(s.pastaPrograma());
    const auto contagem = importador.ImportaRegistros(arquivo, fonte);
    // A failed import returns Recusado without a message from this function.
    if (!contagem)
        return Recusado;
    // The window shows a missing file as an import of nothing; a script is told that nothing was there.
    if (!contagem->arquivoEncontrado)
        return recusar(QStringLiteral("Arquivo não encontrado: %1").arg(QDir::toNativeSeparators(arquivo)));
    saida << intake::textoStatusImportacao(contagem->importados, contagem->ignorados) << Qt::endl;
    return Sucesso;
}

// Runs consistency processing over the company database as the session's own operator level, which
// differs from the fixed Supervisor level used by the closing command.
int consistir(const Argumentos& args, QTextStream& saida) {
    if (args.opcao(QStringLiteral("empresa")).isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    DialogoConsole dialogo;
    // A false result from ConsistePontos ends in Recusado, and the closing line is not printed.
    if (!intake::ConsistePontos(*sessao.valor()->bancoEmpresa(), dialogo, Autor::local(sessao.valor()->nivel())))
        return Recusado;
    saida << QStringLiteral("Fim de Processamento !") << Qt::endl;
    return Sucesso;
}

/// `marcacao incluir|desconsiderar`: one treatment of a punch, with its reason, in the trail.
int tratarMarcacao(const Argumentos& args, QTextStream& saida, bool incluir) {
    // Each required option is tested after trimming, so a value made only of spaces counts as
    // missing; the values passed on later are the untrimmed ones.
    for (const char* opcao : {"empresa", "funcionario", "dia", "hora", "motivo"})
        if (args.opcao(QString::fromLatin1(opcao)).trimmed().isEmpty())
            return usoIncorreto(QStringLiteral("Informe --empresa, --funcionario, --dia, --hora e --motivo."));
    // Only the day is parsed here; the hour is passed on as plain text.
    const auto dia = lerData(args.opcao(QStringLiteral("dia")));
    if (!dia)
        return usoIncorreto(intake::mensagemNaoData(args.opcao(QStringLiteral("dia"))));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    auto& banco = *sessao.valor()->bancoEmpresa();
    const Autor autor = Autor::local(sessao.valor()->nivel());
    const QString matricula = args.opcao(QStringLiteral("funcionario"));
    const QString hora = args.opcao(QStringLiteral("hora"));
    const QString motivo = args.opcao(QStringLiteral("motivo"));
    // The incluir flag, fixed by each registered lambda, picks between the two treatments, and
    // both receive the same arguments.
    const Status feito = incluir ? intake::incluirMarcacao(banco, autor, matricula, *dia, hora, motivo)
                                 : intake::desconsiderarMarcacao(banco, autor, matricula, *dia, hora, motivo);
    if (!feito)
        return recusar(feito.erro());
    saida << (incluir ? QStringLiteral("Marcação incluída.") : QStringLiteral("Marcação desconsiderada.")) << Qt::endl;
    return Sucesso;
}

} // namespace

// The importar usage text holds two lines joined by a newline: one for the single-file sources and
// one for AFD with repeated files.
QList<Comando> comandosDeIntake() {
    return {
        {{QStringLiteral("importar")},
         {QStringLiteral("empresa"), QStringLiteral("origem"), QStringLiteral("arquivo")},
         importar,
         QStringLiteral("importar --empresa CÓDIGO --origem dalvex|zumbel|tmd [--arquivo ARQUIVO]\n"
                        "importar --empresa CÓDIGO --origem afd --arquivo AFD [--arquivo AFD ...]")},
        {{QStringLiteral("consistir")}, {QStringLiteral("empresa")}, consistir,
         QStringLiteral("consistir --empresa CÓDIGO")},
        {{QStringLiteral("marcacao"), QStringLiteral("incluir")},
         {QStringLiteral("empresa"), QStringLiteral("funcionario"), QStringLiteral("dia"), QStringLiteral("hora"),
          QStringLiteral("motivo")},
         [](const Argumentos& args, QTextStream& saida) { return tratarMarcacao(args, saida, true); },
         QStringLiteral("marcacao incluir --empresa CÓDIGO --funcionario MATRÍCULA --dia DD/MM/AAAA --hora HH:MM "
                        "--motivo TEXTO")},
        {{QStringLiteral("marcacao"), QStringLiteral("desconsiderar")},
         {QStringLiteral("empresa"), QStringLiteral("funcionario"), QStringLiteral("dia"), QStringLiteral("hora"),
          QStringLiteral("motivo")},
         [](const Argumentos& args, QTextStream& saida) { return tratarMarcacao(args, saida, false); },
         QStringLiteral("marcacao desconsiderar --empresa CÓDIGO --funcionario MATRÍCULA --dia DD/MM/AAAA "
                        "--hora HH:MM --motivo TEXTO")},
    };
}

} // namespace cronvel::app
