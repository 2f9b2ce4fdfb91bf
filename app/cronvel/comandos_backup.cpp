/*
 * Headless maintenance commands that write, restore, verify and recover backups and rebuild
 * indexes. Each body trims and checks its options and returns a usage error before touching any
 * file. It then hands the work to the backup library, with a console dialog standing in for the
 * window's questions. It prints one line per volume, file, restored path or table that the library
 * reports back.
 */
#include "comandos.h"

#include "backup/backupempresa.h"
#include "backup/recuperacao.h"
#include "backup/reindexacao.h"
#include "backup/tarefasbackup.h"

#include "core/configuracao.h"
#include "core/dialogoconsole.h"
#include "core/travaempresa.h"

#include <QDir>
#include <QFileInfo>

namespace cronvel::app {

namespace {

QString opcao(const Argumentos& args, const char* nome) {
    // Trimmed, so a value made only of spaces counts as not given.
    return args.opcao(QLatin1String(nome)).trimmed();
}

int comandoBackup(const Argumentos& args, QTextStream& saida) {
    backup::PedidoBackup pedido;
    pedido.empresa = opcao(args, "empresa");
    if (pedido.empresa.isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO ou --empresa todas."));
    pedido.arquivo = opcao(args, "arquivo");
    // A single file name cannot hold the backups of several companies, so --arquivo together with
    // "todas" is refused.
    if (!pedido.arquivo.isEmpty() && pedido.empresa == backup::todasAsEmpresas())
        return usoIncorreto(
            QStringLiteral("--arquivo vale para uma empresa só; com --empresa todas os backups "
                           "vão para a pasta [BACKUP] CAMINHO."));
    // --volume is optional. When given, it must parse as a positive byte count: "0", "-5" or "1k"
    // is refused.
    if (args.tem(QStringLiteral("volume"))) {
        bool ok = false;
        pedido.volume = opcao(args, "volume").toLongLong(&ok);
        if (!ok || pedido.volume <= 0)
            return usoIncorreto(QStringLiteral("--volume precisa de um tamanho em bytes maior que zero."));
    }
    // The same rule as --volume: --manter must be a whole number above zero when it is given.
    if (args.tem(QStringLiteral("manter"))) {
        bool ok = false;
        pedido.manter = opcao(args, "manter").toInt(&ok);
        if (!ok || pedido.manter <= 0)
            return usoIncorreto(QStringLiteral("--manter precisa de um número de backups maior que zero."));
    }
    const Caminhos caminhos = caminhosDe(args);
    pedido.pastaPrograma = caminhos.pastaPrograma;
    // The destination folder comes from the INI's backup setting, not from the command line.
    pedido.pastaBackup = Configuracao(caminhos.arquivoIni, caminhos.pastaPrograma).backupCaminho();
    pedido.hoje = QDate::currentDate();

    DialogoConsole dialogo;
    const auto feitos = backup::backupSemJanela(pedido, dialogo);
    if (!feitos)
        return recusar(feitos.erro());
    // For each set written, every volume is printed with its size, followed by any older backups
    // it removed.
    for (const backup::ConjuntoGravado& c : feitos.valor()) {
        for (const backup::VolumeGravado& v : c.volumes)
            saida << QDir::toNativeSeparators(v.caminho) << '\t' << v.tamanho << Qt::endl;
        for (const QString& removido : c.removidos)
            saida << QStringLiteral("Backup antigo removido: ") << QDir::toNativeSeparators(removido)
                  << Qt::endl;
    }
    return Sucesso;
}

int comandoRestaurar(const Argumentos& args, QTextStream& saida) {
    const QString arquivo = opcao(args, "arquivo");
    if (arquivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o backup com --arquivo CAMINHO.001."));
    // A --destino given with an empty value is a usage error. When --destino is absent, an empty
    // destination is passed on to restaurarSemJanela.
    if (args.tem(QStringLiteral("destino")) && opcao(args, "destino").isEmpty())
        return usoIncorreto(QStringLiteral("--destino precisa de uma pasta."));
    DialogoConsole dialogo;
    // Restoring works through the program folder's temp folder.
    const auto restaurados = backup::restaurarSemJanela(arquivo, pasta::temp(caminhosDe(args).pastaPrograma),
                                                        opcao(args, "destino"), dialogo);
    if (!restaurados)
        return recusar(restaurados.erro());
    for (const QString& caminho : restaurados.valor())
        saida << QDir::toNativeSeparators(caminho) << Qt::endl;
    saida << backup::mensagemArquivoRestaurado() << Qt::endl;
    return Sucesso;
}

int comandoVerificar(const Argumentos& args, QTextStream& saida) {
    const QString arquivo = opcao(args, "arquivo");
    if (arquivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o backup com --arquivo CAMINHO.001."));
    // The callback prints each file as verificarBackup reports it, with "?" for a file whose date
    // is not valid.
    const auto verificacao = backup::verificarBackup(arquivo, [&saida](const backup::ArquivoVerificado& a) {
        saida << a.nome << '\t' << a.tamanho << '\t'
              << (a.data.isValid() ? a.data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                   : QStringLiteral("?"))
              << Qt::endl;
    });
    if (!verificacao)
        return recusar(verificacao.erro());
    // Totals the bytes of the verified files: files of 100 and 250 bytes give 350.
    qint64 bytes = 0;
    for (const backup::ArquivoVerificado& a : verificacao->arquivos)
        bytes += a.tamanho;
    saida << QStringLiteral("Backup íntegro: %1 arquivo(s), %2 bytes, %3 volume(s).")
                 .arg(verificacao->arquivos.size())
                 .arg(bytes)
                 .arg(verificacao->volumes.size())
          << Qt::endl;
    return Sucesso;
}

int comandoRecuperar(const Argumentos& args, QTextStream& saida) {
    if (opcao(args, "empresa").isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    const QString informado = opcao(args, "arquivo");
    if (informado.isEmpty())
        return usoIncorreto(QStringLiteral("Informe a cópia com --arquivo REGANT/aammddhhnn.res."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    // REGANT lies in the program folder, so a relative name is looked for there first.
    QString arquivo = informado;
    if (QFileInfo(informado).isRelative()) {
        const QString naPasta = QDir(sessao.valor()->pastaPrograma()).filePath(informado);
        // The program-folder path is used when a file exists there, or when the name exists
        // nowhere relative to the current folder. A file found only in the current folder is taken
        // as given. Example: "REGANT/x.res", missing in both places, is reported with its
        // program-folder path.
        if (QFileInfo::exists(naPasta) || !QFileInfo::exists(informado))
            arquivo = naPasta;
    }
    const auto feito = backup::recuperarCopia(*sessao.valor()->bancoEmpresa(), arquivo);
    if (!feito)
        return recusar(feito.erro());
    // A successful call with no value is the missing-file case, kept apart from a real error.
    if (!feito.valor())
        return recusar(QStringLiteral("Arquivo não encontrado: %1").arg(QDir::toNativeSeparators(arquivo)));
    for (const QString& linha : feito.valor()->linhas())
        saida << linha << Qt::endl;
    return Sucesso;
}

int comandoReindexar(const Argumentos& args, QTextStream& saida) {
    if (opcao(args, "empresa").isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO."));
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    // Reindexing wants the tables to itself, as the window has them after closing its own.
    TravaEmpresa trava(sessao.valor()->pastaEmpresa());
    if (Status s = trava.adquirir(); !s)
        return recusar(s.erro());
    const Status feito = backup::reindexarTudo(
        *sessao.valor()->bancoEmpresa(), [&saida](const QString& tabela) { saida << tabela << Qt::endl; });
    if (!feito)
        return recusar(feito.erro());
    saida << backup::mensagemReindexacaoConcluida() << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeBackup() {
    return {
        {{QStringLiteral("backup")},
         {QStringLiteral("empresa"), QStringLiteral("arquivo"), QStringLiteral("volume"),
          QStringLiteral("manter")},
         comandoBackup,
         QStringLiteral(
             "backup --empresa CÓDIGO|todas [--arquivo CAMINHO.001] [--volume BYTES] [--manter N]")},
        {{QStringLiteral("restaurar")},
         {QStringLiteral("arquivo"), QStringLiteral("destino")},
         comandoRestaurar,
         QStringLiteral("restaurar --arquivo CAMINHO.001 [--destino PASTA]")},
        {{QStringLiteral("verificar-backup")},
         {QStringLiteral("arquivo")},
         comandoVerificar,
         QStringLiteral("verificar-backup --arquivo CAMINHO.001")},
        {{QStringLiteral("recuperar")},
         {QStringLiteral("empresa"), QStringLiteral("arquivo")},
         comandoRecuperar,
         QStringLiteral("recuperar --empresa CÓDIGO --arquivo REGANT/aammddhhnn.res")},
        {{QStringLiteral("reindexar")},
         {QStringLiteral("empresa")},
         comandoReindexar,
         QStringLiteral("reindexar --empresa CÓDIGO")},
    };
}

} // namespace cronvel::app
