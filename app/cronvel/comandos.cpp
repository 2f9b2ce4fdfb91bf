/*
 * Dispatches the headless sub-commands. The tables of every room are gathered once into one list,
 * and executarComando looks for the entry whose words equal the command line's words. Before the
 * matched body runs, it rejects unknown options, configures the base, prepares or checks the
 * program folder and checks that requested output files can be written. Refusals and usage errors
 * go to stderr with the exit statuses Recusado and UsoIncorreto. textoUso builds the help text
 * from the same list, so every registered command appears in it.
 */
#include "comandos.h"

#include "saidarelatorio.h"

#include "core/pastaprograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cronvel::app {

namespace {

QTextStream& erros() {
    // One stderr stream shared by recusar and usoIncorreto.
    static QTextStream err(stderr);
    return err;
}

const QList<Comando>& comandos() {
    // Built on the first call and then kept. The order of these tables is the order of the usage
    // text and the order in which a match is searched for.
    static const QList<Comando> lista = [] {
        QList<Comando> todos;
        todos << comandosDeEmpresa();
        todos << comandosDeCalculo();
        todos << comandosDeRelatorio();
        todos << comandosDeEspelho();
        todos << comandosDeGrade();
        todos << comandosDeIntake();
        todos << comandosDeExportacao();
        todos << comandosDeListagens();
        todos << comandosDeCartao();
        todos << comandosDeBackup();
        todos << comandosDeColeta();
        todos << comandosDeBase();
        todos << comandosDeFechamento();
        todos << comandosDeBanco();
        todos << comandosDeAej();
        return todos;
    }();
    return lista;
}

/// A mistyped --home must not become a new, empty program folder: only the commands that create one
/// may run where none is.
Status conferirPastaPrograma(const QString& pasta, bool podeCriar) {
    if (podeCriar || storage::existeBancoPrograma(pasta))
        return {};
    return Status::falha(QStringLiteral("A pasta %1 não é uma pasta de programa do Cronvel (não contém %2). Confira "
                                        "--home ou CRONVEL_HOME; uma pasta nova é preparada por \"cronvel empresa "
                                        "criar\" ou pela janela do programa.")
                             .arg(QDir::toNativeSeparators(pasta), QString::fromLatin1(storage::Banco::nomeArquivo)));
}

} // namespace

Caminhos caminhosDe(const Argumentos& args) {
    return Caminhos::resolver(args.opcao(QStringLiteral("home")), args.opcao(QStringLiteral("ini")),
                              QCoreApplication::applicationDirPath());
}

Resultado<std::unique_ptr<Sessao>> sessaoDaEmpresa(const Argumentos& args) {
    const QString codigo = args.opcao(QStringLiteral("empresa"));
    if (codigo.isEmpty())
        return Resultado<std::unique_ptr<Sessao>>::falha(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    return abrirSessao(caminhosDe(args), codigo);
}

// Anything that fails after the command line itself was correct ends here, with exit status 1.
int recusar(const QString& mensagem) {
    erros() << mensagem << Qt::endl;
    return Recusado;
}

int usoIncorreto(const QString& mensagem) {
    erros() << mensagem << Qt::endl << textoUso();
    return UsoIncorreto;
}

QString textoUso() {
    QString uso = QStringLiteral("Uso:\n  cronvel [--home PASTA] [--ini ARQUIVO]   abre a janela do programa\n");
    for (const Comando& c : comandos())
        for (const QString& linha : c.uso.split(QLatin1Char('\n'))) // one command may show several forms
            uso += QStringLiteral("  cronvel ") + linha + QLatin1Char('\n');
    return uso + QStringLiteral("Todos os comandos aceitam --home (pasta do programa) e --ini (arquivo CRONVEL.INI).\n");
}

bool ehComando(const Argumentos& args) { return !args.palavras.isEmpty(); }

int executarComando(const Argumentos& args, QTextStream& saida) {
    // A malformed line is reported before any command is looked for, so a parse error never
    // reaches a command body.
    if (!args.erro.isEmpty())
        return usoIncorreto(args.erro);
    for (const Comando& c : comandos()) {
        // The words must match in full and in order: "aej" does not match "aej programa", so each
        // form is its own entry.
        if (args.palavras != c.palavras)
            continue;
        const QString desconhecida =
            args.opcaoDesconhecida(c.opcoes + QStringList{QStringLiteral("home"), QStringLiteral("ini")});
        if (!desconhecida.isEmpty())
            return usoIncorreto(QStringLiteral("Opção desconhecida: --%1").arg(desconhecida));
        if (Status s = pasta::configurarBase(caminhosDe(args)); !s)
            return recusar(s.erro());
        const Caminhos caminhos = caminhosDe(args);
        // An installed program's own default folder is made on its first start, as the window does.
        if (caminhos.criadaNaPrimeiraExecucao() && !storage::existeBancoPrograma(caminhos.pastaPrograma))
            if (Status s = pasta::preparar(caminhos.pastaPrograma); !s)
                return recusar(s.erro());
        // Runs after the first-start preparation, so a freshly prepared default folder passes the
        // check even for commands that cannot create one.
        if (Status s = conferirPastaPrograma(caminhos.pastaPrograma, c.criaPastaPrograma); !s)
            return recusar(s.erro());
        // A report whose file cannot be written is refused before it is computed.
        for (const QString& saida : {QStringLiteral("pdf"), QStringLiteral("csv")})
            if (c.opcoes.contains(saida) && args.tem(saida))
                if (Status s = conferirArquivoDeSaida(args.opcao(saida)); !s)
                    return recusar(s.erro());
        return c.executar(args, saida);
    }
    // Reached when no entry's words match, including a line whose words are only a prefix or an
    // extension of a real command.
    return usoIncorreto(QStringLiteral("Comando desconhecido: %1").arg(args.palavras.join(QLatin1Char(' '))));
}

} // namespace cronvel::app
