// cronvel coletar: the collection windows' path run unattended (a nightly job, say).
#include "comandos.h"

#include "clocks/coleta.h"
#include "clocks/coletadireta.h"
#include "clocks/comunicacaovorlen.h"
#include "clocks/protocolovorlen.h"
#include "intake/importacao.h"

#include "core/arquivos.h"
#include "core/dialogoconsole.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace cronvel::app {

namespace {

using clocks::AcaoDalvex;
using clocks::LigacaoDalvex;
using intake::OrigemColeta;

/// Longest run of a collector program before it is taken for stalled.
constexpr int limiteColetorMs = 30 * 60 * 1000;
// Poll interval of the collector wait: the 30-minute limit is reached after 9000 polls of 200 ms.
constexpr int passoEsperaMs = 200;

/// What a collector run left: its exit status and its error output, as lines.
struct RodadaColetor {
    // True only when the process ended on its own with a normal exit within the limit; a crash or
    // a kill leaves it false.
    bool terminou = false;
    // Stays -1 when the program never started.
    int saida = -1;
    QStringList erros;
    // Standard output of the collector, read once after it ends.
    QString texto;
};

/// Runs `programa` in the program folder with no window system (nobody is at the screen) and the program
/// folder as its home, so that it writes the file the import reads. A USB adapter that does not answer
/// keeps mdalvex waiting for an operator: `desiste` tells from its output when to stop waiting.
RodadaColetor rodar(const QString& programa, const QStringList& argumentos, const QString& pasta,
                    const std::function<bool(const QString&)>& desiste = {}) {
    QProcess processo;
    // Starts from a copy of the current environment, so only the two variables below differ for
    // the child.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRONVEL_HOME"), pasta);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    processo.setProcessEnvironment(ambiente);
    processo.setWorkingDirectory(pasta);
    processo.start(programa, argumentos);
    RodadaColetor rodada;
    // When the program cannot start, the result has terminou false, saida -1 and a single error
    // line.
    if (!processo.waitForStarted()) {
        rodada.erros
            << QStringLiteral("Não foi possível executar %1: %2").arg(programa, traduzirErroDoSistema(processo.errorString()));
        return rodada;
    }
    QString erros;
    // Standard error accumulates between polls, so `desiste` always sees all the output so far.
    // Leaving the loop by the time limit or by `desiste` leaves the process running for the kill
    // below.
    for (int esperado = 0; esperado < limiteColetorMs; esperado += passoEsperaMs) {
        if (processo.waitForFinished(passoEsperaMs)) {
            // waitForFinished also returns true for a crash, so the exit status decides
            // `terminou`.
            rodada.terminou = processo.exitStatus() == QProcess::NormalExit;
            break;
        }
        erros += QString::fromUtf8(processo.readAllStandardError());
        if (desiste && desiste(erros))
            break;
    }
    // Kills and waits, so the exit code and the remaining output can still be read below.
    if (processo.state() != QProcess::NotRunning) {
        processo.kill();
        processo.waitForFinished();
    }
    erros += QString::fromUtf8(processo.readAllStandardError());
    rodada.saida = processo.exitCode();
    // Empty lines are dropped, so a trailing newline does not add a blank error.
    rodada.erros = erros.split(u'\n', Qt::SkipEmptyParts);
    rodada.texto = QString::fromUtf8(processo.readAllStandardOutput());
    return rodada;
}

/// The state mdalvex reported last ("mdalvex: OK. " when the operation went well).
QString estadoMdalvex(const RodadaColetor& rodada) {
    // Scans from the last line back for the collector's own "mdalvex: " prefix; mid(9) drops those
    // 9 characters, so "mdalvex: OK. " gives "OK. ".
    for (qsizetype i = rodada.erros.size() - 1; i >= 0; --i)
        if (rodada.erros[i].startsWith(QLatin1String("mdalvex: ")))
            return rodada.erros[i].mid(9);
    // Without a prefixed line, the last error line, or a fixed message when there was no output at
    // all.
    return rodada.erros.isEmpty() ? QStringLiteral("O coletor terminou sem relatar o resultado.")
                                  : rodada.erros.last();
}

bool mdalvexConcluiu(const RodadaColetor& rodada) {
    // Success needs a normal exit and a last reported state of "OK." once trimmed; the exit code
    // is not consulted.
    return rodada.terminou && estadoMdalvex(rodada).trimmed() == QLatin1String("OK.");
}

/// The adapter's "not connected" state in the collector's two languages.
bool adaptadorAusente(const QString& erros) {
    // Used as `desiste`: checked on every poll, so the wait ends as soon as either message
    // appears.
    return erros.contains(QLatin1String("mdalvex: Não conectado")) ||
           erros.contains(QLatin1String("mdalvex: No conectado"));
}

std::optional<LigacaoDalvex> ligacaoDe(const QString& enlace) {
    // Lower-cased first, so "USB" and "Lpt1" are accepted.
    const QString e = enlace.toLower();
    if (e == QLatin1String("lpt1"))
        return LigacaoDalvex::Lpt1;
    if (e == QLatin1String("lpt2"))
        return LigacaoDalvex::Lpt2;
    if (e == QLatin1String("usb"))
        return LigacaoDalvex::Usb;
    if (e == QLatin1String("serial"))
        return LigacaoDalvex::Serial;
    return std::nullopt;
}

void imprimirImportacao(QTextStream& saida, const intake::ContagemImportacao& c) {
    saida << intake::textoStatusImportacao(c.importados, c.ignorados) << Qt::endl;
}

/// Imports the collected file in one transaction through the window's import; nothing on failure.
std::optional<intake::ContagemImportacao> importar(Sessao& sessao, Dialogo& dialogo, OrigemColeta origem) {
    // The collected file's path in the program folder depends on the origin.
    const QString arquivo = origem == OrigemColeta::Dalvex ? intake::arquivoDalvex(sessao.pastaPrograma())
                                                           : intake::arquivoZumbel(sessao.pastaPrograma());
    intake::ImportadorPontos importador(sessao, dialogo);
    const auto contagem = importador.ImportaRegistros(arquivo, origem);
    if (!contagem)
        return std::nullopt;
    return contagem.valor();
}

/// Where the collectors are looked for: the program folder, then beside this program, then PATH. A
/// collector found elsewhere gets its language and layout files in the program folder.
clocks::BuscaColetor procurar(const Sessao& sessao, const QString& nome) {
    // The executable folder is set before the search, so the step "beside this program" can look
    // there.
    clocks::definirPastaExecutavel(QCoreApplication::applicationDirPath());
    return clocks::procurarColetorDoPrograma(sessao.pastaPrograma(), nome);
}

int coletarDalvex(const Argumentos& args, Sessao& sessao, Dialogo& dialogo, QTextStream& saida) {
    const Configuracao& config = sessao.configuracao();
    // The configured link type is clamped to 0..3, so an out-of-range setting such as 7 maps to 3.
    LigacaoDalvex ligacao = LigacaoDalvex(std::clamp(config.tipoComDx(), 0, 3));
    if (args.tem(QStringLiteral("enlace")))
        ligacao = *ligacaoDe(args.opcao(QStringLiteral("enlace")));
    const QString relogio =
        args.tem(QStringLiteral("relogio")) ? args.opcao(QStringLiteral("relogio")) : config.numRdx();
    // Without --porta, the serial port name is built from the configured port number.
    const QString porta = args.tem(QStringLiteral("porta")) ? args.opcao(QStringLiteral("porta"))
                                                            : clocks::nomePortaSerial(config.numComDx());
    const clocks::BuscaColetor busca = procurar(sessao, QStringLiteral("mdalvex"));
    if (busca.caminho.isEmpty())
        return recusar(clocks::mensagemColetorAusente(QStringLiteral("mdalvex"), true, busca));

    // A file left by an earlier run goes in first, so that the file after this run is this run's alone.
    if (!importar(sessao, dialogo, OrigemColeta::Dalvex))
        return Recusado;
    const QString pasta = sessao.pastaPrograma();
    // adaptadorAusente as `desiste` ends the wait on a missing adapter instead of letting mdalvex
    // wait out the 30 minutes.
    const RodadaColetor coleta =
        rodar(busca.caminho, clocks::argumentosDalvex(AcaoDalvex::Coletar, ligacao, relogio, porta), pasta,
              adaptadorAusente);
    if (!mdalvexConcluiu(coleta)) {
        // The cartridge keeps every record: what this run wrote before it failed is read again next time.
        QFile::remove(intake::arquivoDalvex(pasta));
        return recusar(estadoMdalvex(coleta));
    }
    // The second import reads the file this run produced.
    const auto importado = importar(sessao, dialogo, OrigemColeta::Dalvex);
    if (!importado)
        return Recusado;
    imprimirImportacao(saida, *importado);
    // Records are erased only with --apagar and only after the import succeeded, so they are never
    // erased before they are stored.
    if (!args.tem(QStringLiteral("apagar")))
        return Sucesso;
    const RodadaColetor apagamento =
        rodar(busca.caminho, clocks::argumentosDalvex(AcaoDalvex::Apagar, ligacao, relogio, porta), pasta,
              adaptadorAusente);
    // On failure the imported points stay; the message says that only the erasure failed.
    if (!mdalvexConcluiu(apagamento))
        return recusar(QStringLiteral("Os pontos foram importados, mas os registros não foram apagados: %1")
                           .arg(estadoMdalvex(apagamento)));
    saida << QStringLiteral("Registros apagados.") << Qt::endl;
    return Sucesso;
}

int coletarZumbel(const Argumentos& args, Sessao& sessao, Dialogo& dialogo, QTextStream& saida) {
    const clocks::BuscaColetor busca = procurar(sessao, QStringLiteral("mzumbel"));
    if (busca.caminho.isEmpty())
        return recusar(clocks::mensagemColetorAusente(QStringLiteral("mzumbel"), true, busca));
    if (!importar(sessao, dialogo, OrigemColeta::Zumbel))
        return Recusado;
    const QString pasta = sessao.pastaPrograma();
    const QString arquivo = intake::arquivoZumbel(pasta);
    // mzumbel gets the output file path and is expected to print "lidos N" on standard output.
    const RodadaColetor coleta = rodar(busca.caminho, {QStringLiteral("--coletar"), arquivo}, pasta);
    const QString lidosTexto = coleta.texto.trimmed();
    bool ok = false;
    // "lidos 42" gives 42 after mid(6) skips "lidos ". Any other output leaves `ok` false, which
    // is treated as a failure even with exit code 0.
    const int lidos = lidosTexto.startsWith(QLatin1String("lidos ")) ? lidosTexto.mid(6).toInt(&ok) : 0;
    // On failure the partial file is removed, and the collector's error lines become the message.
    if (!coleta.terminou || coleta.saida != 0 || !ok) {
        QFile::remove(arquivo);
        return recusar(coleta.erros.join(u'\n'));
    }
    const auto importado = importar(sessao, dialogo, OrigemColeta::Zumbel);
    if (!importado)
        return Recusado;
    imprimirImportacao(saida, *importado);
    // With zero records read there is nothing to erase, so the second run is skipped.
    if (!args.tem(QStringLiteral("apagar")) || lidos == 0)
        return Sucesso;
    const RodadaColetor apagamento =
        rodar(busca.caminho, {QStringLiteral("--apagar-registros"), QString::number(lidos)}, pasta);
    if (!apagamento.terminou || apagamento.saida != 0)
        return recusar(QStringLiteral("Os pontos foram importados, mas os registros não foram apagados: %1")
                           .arg(apagamento.erros.join(u'\n')));
    saida << QStringLiteral("Registros apagados.") << Qt::endl;
    return Sucesso;
}

// Collection through the clock model's library, used when the session does not use the external
// collector programs. The library name follows the origin.
int coletarDireto(const Argumentos& args, Sessao& sessao, Dialogo& dialogo, QTextStream& saida, bool dalvex) {
    const auto biblioteca = clocks::carregarBibliotecaModelo(dalvex ? QStringLiteral("Dalvex.Dll")
                                                                    : QStringLiteral("Zumbel.Dll"));
    if (!biblioteca)
        return recusar(clocks::mensagemBibliotecaAusente(dalvex ? QStringLiteral("Dalvex.Dll")
                                                                : QStringLiteral("Zumbel.Dll")));
    clocks::ColetaDireta coleta(sessao, dialogo, *biblioteca);
    const auto contagem = coleta.coletar(args.tem(QStringLiteral("apagar")));
    // A missing cartridge counts as a refusal even when the collection returned a count.
    if (!contagem || contagem->semCartucho)
        return Recusado;
    // Prints the last three lines of the collection's list.
    for (const QString& linha : coleta.lista().linhas().mid(coleta.lista().linhas().size() - 3))
        saida << linha << Qt::endl;
    // With --apagar, valid records that were not erased make the command fail; zero valid records
    // with nothing erased is still success.
    if (args.tem(QStringLiteral("apagar")) && contagem->validos > 0 && !contagem->apagado)
        return recusar(
            QStringLiteral("Os pontos foram gravados, mas nem todos os registros foram apagados."));
    if (contagem->apagado)
        saida << QStringLiteral("Registros apagados.") << Qt::endl;
    return Sucesso;
}

int coletarVorlen(const Argumentos& args, Sessao& sessao, Dialogo& dialogo, QTextStream& saida) {
    // --porta takes a port number (1 for "COM 1" .. 8) or the path of any serial device; without it,
    // the port the window keeps.
    QString textoPorta = clocks::textoPortaRelogio(sessao.configuracao().relogioCartao());
    if (args.tem(QStringLiteral("porta"))) {
        bool numero = false;
        const QString opcao = args.opcao(QStringLiteral("porta"));
        const int escolhida = opcao.toInt(&numero);
        if (numero && (escolhida < 1 || escolhida > 8))
            return usoIncorreto(
                QStringLiteral("Informe a porta do relógio com --porta 1 a 8 ou o dispositivo."));
        // A number becomes "COM n" (3 gives "COM 3"), a value containing '/' becomes an absolute
        // path, and any other text is passed unchanged to lerPortaRelogio.
        textoPorta = numero                 ? QStringLiteral("COM %1").arg(escolhida)
                     : opcao.contains(u'/') ? QFileInfo(opcao).absoluteFilePath()
                                            : opcao;
    }
    const auto porta = clocks::lerPortaRelogio(textoPorta);
    if (!porta)
        return recusar(porta.erro());
    const auto banco = sessao.bancoEmpresa();
    if (!banco)
        return recusar(QStringLiteral("Nenhuma empresa aberta."));
    const bool apagar = args.tem(QStringLiteral("apagar"));
    // The serial clock is built from the environment variable named by variavelPortaVorlen.
    clocks::RelogioCartaoSerial relogio(qEnvironmentVariable(clocks::variavelPortaVorlen));
    // Progress lines are echoed as they arrive; the current time is passed to the collection.
    const auto resultado = clocks::coletarDados(
        relogio, porta.valor(), *banco, sessao.pastaPrograma(), QDateTime::currentDateTime(), dialogo,
        [&saida](const QString& linha) { saida << linha << Qt::endl; }, apagar);
    if (!resultado)
        return Recusado;
    // Same rule as the direct collection: records received but not erased on the clock fail the
    // command.
    if (apagar && resultado->recebidos > 0 && !resultado->apagadoNoRelogio)
        return recusar(
            QStringLiteral("Os pontos foram gravados, mas os registros não foram apagados no relógio."));
    if (resultado->apagadoNoRelogio)
        saida << QStringLiteral("Registros apagados.") << Qt::endl;
    return Sucesso;
}

// Checks every option before any company is opened: the origin, a non-empty --empresa, a known
// --enlace and a non-negative integer --relogio. Vorlen always goes to its own path. Dalvex and
// Zumbel use the external programs when usarProgKovra() is true, and the model library otherwise.
int coletar(const Argumentos& args, QTextStream& saida) {
    const QString origem = args.opcao(QStringLiteral("origem")).toLower();
    if (origem != QLatin1String("dalvex") && origem != QLatin1String("zumbel") &&
        origem != QLatin1String("vorlen"))
        return usoIncorreto(QStringLiteral("Informe a origem com --origem dalvex, zumbel ou vorlen."));
    if (args.opcao(QStringLiteral("empresa")).isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    if (args.tem(QStringLiteral("enlace")) && !ligacaoDe(args.opcao(QStringLiteral("enlace"))))
        return usoIncorreto(QStringLiteral("Informe o enlace com --enlace serial, usb, lpt1 ou lpt2."));
    if (args.tem(QStringLiteral("relogio"))) {
        bool ok = false;
        const int numero = args.opcao(QStringLiteral("relogio")).toInt(&ok);
        // "0" is accepted, while "-1" or "x" is bad usage.
        if (!ok || numero < 0)
            return usoIncorreto(QStringLiteral("Informe o número do relógio com --relogio N."));
    }
    auto aberta = sessaoDaEmpresa(args);
    if (!aberta)
        return recusar(aberta.erro());
    Sessao& sessao = *aberta.valor();
    DialogoConsole dialogo;
    if (origem == QLatin1String("vorlen"))
        return coletarVorlen(args, sessao, dialogo, saida);
    const bool dalvex = origem == QLatin1String("dalvex");
    if (!sessao.usarProgKovra())
        return coletarDireto(args, sessao, dialogo, saida, dalvex);
    return dalvex ? coletarDalvex(args, sessao, dialogo, saida) : coletarZumbel(args, sessao, dialogo, saida);
}

} // namespace

QList<Comando> comandosDeColeta() {
    return {
        {{QStringLiteral("coletar")},
         {QStringLiteral("empresa"), QStringLiteral("origem"), QStringLiteral("enlace"),
          QStringLiteral("porta"), QStringLiteral("relogio"), QStringLiteral("apagar")},
         coletar,
         QStringLiteral(
             "coletar --empresa CÓDIGO --origem dalvex|zumbel|vorlen [--enlace serial|usb|lpt1|lpt2] "
             "[--porta DISPOSITIVO] [--relogio N] [--apagar]")},
    };
}

} // namespace cronvel::app
