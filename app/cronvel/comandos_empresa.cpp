/*
 * Company commands over the program folder: create, list, create a demo company and check database
 * integrity. empresasDe prepares and opens the program folder's database and wraps it in Empresas
 * for creating and listing. verificar instead opens the program database and each company database
 * with Abertura::Existente and runs a full check on them. Exit statuses follow the shared Sucesso,
 * Recusado and usoIncorreto values.
 */
#include "comandos.h"
#include "demo.h"

#include "core/empresas.h"

namespace cronvel::app {

namespace {

/// The program folder prepared and its database open, or the reason it could not be.
Resultado<Empresas> empresasDe(const Argumentos& args) {
    const QString pasta = caminhosDe(args).pastaPrograma;
    auto banco = pasta::abrirPreparada(pasta);
    if (!banco)
        return Resultado<Empresas>::falha(banco.erro());
    return Empresas(banco.valor(), pasta);
}

int empresaCriar(const Argumentos& args, QTextStream& saida) {
    // The company name is trimmed and upper-cased; a blank name is bad usage, found before the
    // database is opened.
    const QString razao = args.opcao(QStringLiteral("razao")).trimmed().toUpper();
    if (razao.isEmpty())
        return usoIncorreto(QStringLiteral("Informe a razão social com --razao."));
    auto empresas = empresasDe(args);
    if (!empresas)
        return recusar(empresas.erro());
    Empresa e;
    e.razao = razao;
    e.cgc = args.opcao(QStringLiteral("cgc"));
    e.endereco = args.opcao(QStringLiteral("endereco"));
    e.cidade = args.opcao(QStringLiteral("cidade"));
    e.atividade = args.opcao(QStringLiteral("atividade"));
    QString codigo;
    // An empty result means no code was free; otherwise it is a write result, and the new code is
    // filled in only for printing on success.
    const auto g = empresas.valor().criar(e, &codigo);
    if (!g)
        return recusar(QStringLiteral("Todos os códigos de empresa (001 a 999) estão ocupados."));
    if (!g->ok())
        return recusar(g->erro == storage::ErroGravacao::Falha ? g->mensagem
                                                              : QStringLiteral("Não foi possível gravar a empresa."));
    // Only the new code is printed, so a script can capture it.
    saida << codigo << Qt::endl;
    return Sucesso;
}

int empresaListar(const Argumentos& args, QTextStream& saida) {
    auto empresas = empresasDe(args);
    if (!empresas)
        return recusar(empresas.erro());
    for (const Empresa& e : empresas.valor().listar())
        saida << e.codigo << '\t' << e.razao << Qt::endl;
    return Sucesso;
}

int demo(const Argumentos& args, QTextStream& saida) {
    const auto codigo = criarDemo(caminhosDe(args));
    if (!codigo)
        return recusar(codigo.erro());
    saida << codigo.valor() << Qt::endl;
    return Sucesso;
}

/// The full check of one company's database: what is wrong with it, if anything.
Status verificarEmpresa(const QString& pastaPrograma, const QString& codigo) {
    // Opening failures and check failures are reported with the same "da empresa" wording.
    auto banco = storage::Banco::abrir(pasta::empresa(pastaPrograma, codigo), storage::Lugar::Empresa,
                                       storage::Abertura::Existente);
    if (!banco)
        return Status::falha(
            storage::mensagemBancoInutilizavel(QStringLiteral("da empresa %1").arg(codigo), banco.erro()));
    if (Status s = banco.valor()->verificar(storage::Verificacao::Completa); !s)
        return Status::falha(storage::mensagemBancoInutilizavel(QStringLiteral("da empresa %1").arg(codigo), s.erro()));
    return {};
}

int verificar(const Argumentos& args, QTextStream& saida) {
    const QString qual = args.opcao(QStringLiteral("empresa"));
    if (qual.isEmpty())
        return usoIncorreto(QStringLiteral("Informe a empresa com --empresa CÓDIGO ou --empresa todas."));
    const QString pastaPrograma = caminhosDe(args).pastaPrograma;
    auto programa = storage::Banco::abrir(pastaPrograma, storage::Lugar::Programa, storage::Abertura::Existente);
    if (!programa)
        return recusar(storage::mensagemBancoInutilizavel(QStringLiteral("da pasta do programa"), programa.erro()));
    QStringList codigos;
    // "todas" matches in any case. It checks the program database first and stops if that fails,
    // then collects every listed company. A single code is checked only when registered, and then
    // the program database gets no full check.
    if (qual.compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0) {
        if (Status s = programa.valor()->verificar(storage::Verificacao::Completa); !s)
            return recusar(storage::mensagemBancoInutilizavel(QStringLiteral("da pasta do programa"), s.erro()));
        saida << QStringLiteral("Pasta do programa: íntegro") << Qt::endl;
        for (const Empresa& e : Empresas(programa.valor(), pastaPrograma).listar())
            codigos << e.codigo;
    } else if (Empresas(programa.valor(), pastaPrograma).buscar(qual)) {
        codigos << qual;
    } else {
        return recusar(QStringLiteral("Empresa %1 não cadastrada.").arg(qual));
    }
    bool tudoIntegro = true;
    // Every company is checked even after one fails; any failure makes the exit status Recusado.
    for (const QString& codigo : std::as_const(codigos)) {
        const Status resultado = verificarEmpresa(pastaPrograma, codigo);
        tudoIntegro = tudoIntegro && resultado.ok();
        saida << QStringLiteral("Empresa %1: %2").arg(codigo, resultado ? QStringLiteral("íntegro") : resultado.erro())
              << Qt::endl;
    }
    return tudoIntegro ? Sucesso : Recusado;
}

} // namespace

QList<Comando> comandosDeEmpresa() {
    return {
        {{QStringLiteral("empresa"), QStringLiteral("criar")},
         {QStringLiteral("razao"), QStringLiteral("cgc"), QStringLiteral("endereco"), QStringLiteral("cidade"),
          QStringLiteral("atividade")},
         empresaCriar,
         QStringLiteral("empresa criar --razao TEXTO [--cgc T] [--endereco T] [--cidade T] [--atividade T]"), true},
        {{QStringLiteral("empresa"), QStringLiteral("listar")}, {}, empresaListar, QStringLiteral("empresa listar")},
        {{QStringLiteral("demo")}, {}, demo, QStringLiteral("demo --home PASTA"), true},
        {{QStringLiteral("verificar")},
         {QStringLiteral("empresa")},
         verificar,
         QStringLiteral("verificar --empresa C|todas   (verificação completa dos bancos de dados)")},
    };
}

} // namespace cronvel::app
