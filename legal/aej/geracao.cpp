/*
 * Produces the journey file on disk. It checks the period and target path, adds register rows for
 * unregistered clock origins, assembles and encodes the content, and optionally makes a detached
 * signature before anything is written. Then it writes the file and its ".p7s". Each output is
 * written through QSaveFile, so the target changes only on a successful commit, and a failed
 * signature write removes the file just written. mensagemAejGerado turns the result's record
 * counts and warnings into the operator's message.
 */
#include "legal/aej/geracao.h"

#include "legal/assinatura.h"

#include "calc/execucao.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace cronvel::aej {

namespace {

// QSaveFile writes to a temporary file and replaces `caminho` only on commit, so a failed open,
// short write or failed commit leaves any earlier file untouched.
Status gravar(const QString& caminho, const QByteArray& bytes) {
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return Status::falha(QStringLiteral("Não foi possível gravar %1: %2")
                                 .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    return {};
}

} // namespace

Resultado<AejGerado> gerarAej(storage::Banco& empresa, const storage::Banco& programa, const Empresa& dados,
                              const QDate& inicio, const QDate& fim, const QString& arquivo,
                              const std::optional<Certificado>& certificado) {
    using R = Resultado<AejGerado>;
    if (!inicio.isValid() || !fim.isValid())
        return R::falha(calc::mensagemPeriodoIncompleto());
    if (fim < inicio)
        return R::falha(calc::mensagemPeriodoInvertido());
    if (arquivo.trimmed().isEmpty())
        return R::falha(QStringLiteral("Informe o arquivo do AEJ."));
    // Must run before assembly so that every origin of the period's original marks has a clock row
    // when montarAej reads the register.
    if (Status s = garantirRelogiosProprios(empresa, inicio, fim); !s)
        return R::falha(s.erro());
    AejGerado gerado;
    const auto conteudo = montarAej(empresa, dados, lerPrograma(programa), inicio, fim, &gerado.avisos);
    if (!conteudo)
        return R::falha(conteudo.erro());
    const auto bytes =
        escreverAej(conteudo.valor(), certificado ? linhaAssinaturaDestacada() : QString(), &gerado.contagem);
    if (!bytes)
        return R::falha(bytes.erro());

    const QString p7s = arquivo + QStringLiteral(".p7s");
    QByteArray assinatura;
    if (certificado) {
        // Signing comes before any write, so a wrong password or unreadable certificate fails with
        // nothing on disk.
        const auto assinado = assinarDestacado(bytes.valor(), certificado->arquivo, certificado->senha);
        if (!assinado)
            return R::falha(assinado.erro());
        assinatura = assinado.valor();
    }
    if (Status s = gravar(arquivo, bytes.valor()); !s)
        return R::falha(s.erro());
    gerado.arquivo = arquivo;
    if (certificado) {
        if (Status s = gravar(p7s, assinatura); !s) {
            // Without this removal, an unsigned file would stand where a signed one was asked for.
            QFile::remove(arquivo);
            return R::falha(s.erro());
        }
        gerado.assinatura = p7s;
    } else if (QFile::exists(p7s)) {
        // A signature of an earlier file of this name would not match the new one.
        QFile::remove(p7s);
    }
    return gerado;
}

QString mensagemAejGerado(const AejGerado& g) {
    // registros[k] counts record kind k+1, so index 2 is record 03 (links), 4 is record 05 (marks)
    // and 6 is record 07 (absences and compensations).
    QString texto = QStringLiteral("Arquivo AEJ gravado em %1: %2 vínculos, %3 marcações, %4 ausências e "
                                   "compensações.")
                        .arg(QDir::toNativeSeparators(g.arquivo))
                        .arg(g.contagem.registros[2])
                        .arg(g.contagem.registros[4])
                        .arg(g.contagem.registros[6]);
    if (g.assinatura.isEmpty())
        texto += QStringLiteral("\nO arquivo NÃO foi assinado: informe um certificado digital A1 (.pfx) para "
                                "gerar a assinatura.");
    else
        texto +=
            QStringLiteral("\nAssinatura digital gravada em %1.").arg(QDir::toNativeSeparators(g.assinatura));
    if (g.avisos.marcacoesSemCadastro > 0)
        texto +=
            QStringLiteral("\n%1 marcações de matrículas que não estão no cadastro de funcionários ficaram "
                           "fora do arquivo.")
                .arg(g.avisos.marcacoesSemCadastro);
    return texto;
}

} // namespace cronvel::aej
