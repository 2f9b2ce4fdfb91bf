// Headless commands of the legal journey file (AEJ): writing a company's period, signed when a
// certificate is given, and the program's identification that its record 08 carries.

#include "comandos.h"
#include "senhaterminal.h"

#include "core/datas.h"
#include "core/pastaprograma.h"
#include "legal/aej/geracao.h"

namespace cronvel::app {

namespace {

// Reads the period and the target file first, so usage errors appear before any password prompt or
// session. The certificate password comes from the environment variable named by
// variavelSenhaCertificado when that is set and not empty, and otherwise from a terminal prompt.
int comandoAej(const Argumentos& args, QTextStream& saida) {
    const auto inicio = lerData(args.opcao(QStringLiteral("inicio")));
    const auto fim = lerData(args.opcao(QStringLiteral("fim")));
    // Both dates must parse as dd/mm/aaaa. A missing option reads as an empty string and fails
    // here too.
    if (!inicio || !fim)
        return usoIncorreto(QStringLiteral("Informe o período com --inicio e --fim (dd/mm/aaaa)."));
    const QString arquivo = args.opcao(QStringLiteral("arquivo"));
    if (arquivo.isEmpty())
        return usoIncorreto(QStringLiteral("Informe o arquivo do AEJ com --arquivo."));
    std::optional<aej::Certificado> certificado;
    if (args.tem(QStringLiteral("certificado"))) {
        // The password starts empty and is filled just below.
        certificado = aej::Certificado{args.opcao(QStringLiteral("certificado")), {}};
        const QByteArray ambiente = qgetenv(aej::variavelSenhaCertificado());
        if (!ambiente.isEmpty()) {
            certificado->senha = QString::fromLocal8Bit(ambiente);
        } else {
            const auto senha = lerSenhaTerminal(QStringLiteral("Senha do certificado: "));
            // An unanswered prompt refuses the command rather than trying the certificate without
            // a password.
            if (!senha)
                return recusar(QStringLiteral("Senha do certificado não informada."));
            certificado->senha = *senha;
        }
    }
    auto sessao = sessaoDaEmpresa(args);
    if (!sessao)
        return recusar(sessao.erro());
    Sessao& s = *sessao.valor();
    // The company record is looked up in the program base by the session's code, because gerarAej
    // needs it alongside both databases.
    const auto empresa = Empresas(s.bancoPrograma(), s.pastaPrograma()).buscar(s.codigoEmpresa());
    if (!empresa)
        return recusar(QStringLiteral("Empresa %1 não encontrada.").arg(s.codigoEmpresa()));
    const auto gerado =
        aej::gerarAej(*s.bancoEmpresa(), *s.bancoPrograma(), *empresa, *inicio, *fim, arquivo, certificado);
    if (!gerado)
        return recusar(gerado.erro());
    // The message is built by the AEJ library from what gerarAej returned.
    saida << aej::mensagemAejGerado(gerado.valor()) << Qt::endl;
    return Sucesso;
}

// Reads the stored identification and overwrites only the fields whose options were given. An
// option given empty, such as "--nome=", clears its field. It saves only when something changed,
// then prints every field.
int comandoProgramaAej(const Argumentos& args, QTextStream& saida) {
    const auto caminhos = caminhosDe(args);
    auto banco = pasta::abrirPreparada(caminhos.pastaPrograma);
    if (!banco)
        return recusar(banco.erro());
    ProgramaAej p = aej::lerPrograma(*banco.valor());
    // Maps each option name to the field it sets, so the loop handles all five fields alike.
    const struct {
        const char* opcao;
        QString* campo;
    } campos[] = {{"nome", &p.nome},
                  {"versao", &p.versao},
                  {"documento", &p.documento},
                  {"razao", &p.razao},
                  {"email", &p.email}};
    bool alterou = false;
    for (const auto& c : campos) {
        if (args.tem(QString::fromLatin1(c.opcao))) {
            *c.campo = args.opcao(QString::fromLatin1(c.opcao));
            alterou = true;
        }
    }
    if (alterou)
        if (Status s = aej::gravarPrograma(*banco.valor(), p); !s)
            return recusar(s.erro());
    // Read again after saving, so the printed values are the ones the base now holds rather than
    // the ones just typed.
    p = aej::lerPrograma(*banco.valor());
    saida << "nome\t" << p.nome << Qt::endl
          << "versao\t" << p.versao << Qt::endl
          << "documento\t" << p.documento << Qt::endl
          << "razao\t" << p.razao << Qt::endl
          << "email\t" << p.email << Qt::endl;
    return Sucesso;
}

} // namespace

QList<Comando> comandosDeAej() {
    return {
        {{QStringLiteral("aej")},
         {QStringLiteral("empresa"), QStringLiteral("inicio"), QStringLiteral("fim"),
          QStringLiteral("arquivo"), QStringLiteral("certificado")},
         comandoAej,
         QStringLiteral("aej --empresa CÓDIGO --inicio DD/MM/AAAA --fim DD/MM/AAAA --arquivo ARQUIVO "
                        "[--certificado ARQUIVO.pfx]")},
        {{QStringLiteral("aej"), QStringLiteral("programa")},
         {QStringLiteral("nome"), QStringLiteral("versao"), QStringLiteral("documento"),
          QStringLiteral("razao"), QStringLiteral("email")},
         comandoProgramaAej,
         QStringLiteral("aej programa [--nome TEXTO] [--versao TEXTO] [--documento CNPJ/CPF] [--razao TEXTO] "
                        "[--email TEXTO]")},
    };
}

} // namespace cronvel::app
