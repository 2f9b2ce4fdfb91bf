/*
 * Reads the lookup registers and the occurrences from the database through storage::Banco queries,
 * and supplies the fixed list of simple registers. A failed query gives nothing from
 * proximoCodigoCadastro and gives an empty list or an empty text from the other readers.
 */
#include "cadastros.h"

#include "codigos.h"

#include <QSet>

namespace cronvel {

using storage::Registro;

const QList<CadastroSimples>& cadastrosSimples() {
    static const QList<CadastroSimples> lista = {
        {QStringLiteral("CARGOS"), QStringLiteral("Cargos")},
        {QStringLiteral("DEPTOS"), QStringLiteral("Departamentos")},
        {QStringLiteral("SETORES"), QStringLiteral("Setores")},
        {QStringLiteral("SECOES"), QStringLiteral("Seções")},
        {QStringLiteral("CCUSTOS"), QStringLiteral("Centros de Custos")},
    };
    return lista;
}

CadastroSimples cadastroMotivos() {
    // The third field, false, keeps the descriptions as typed instead of in upper case.
    return {QStringLiteral("MOTIVOS"), QStringLiteral("Motivos de tratamento"), false};
}

std::optional<CadastroSimples> cadastroSimples(const QString& tabela) {
    for (const CadastroSimples& c : cadastrosSimples())
        if (c.tabela.compare(tabela, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

std::optional<QString> proximoCodigoCadastro(const storage::Banco& banco, const QString& tabela) {
    // The table name is pasted into the SQL text, so it has to be a known register table; only
    // codigo is bound as a parameter, in descricaoCadastro.
    const auto linhas = banco.consulta(tabela, QStringLiteral("SELECT CODIGO FROM %1").arg(tabela));
    if (!linhas)
        return std::nullopt;
    QSet<QString> ocupados;
    for (const Registro& r : linhas.valor())
        ocupados.insert(r.texto(QStringLiteral("CODIGO")));
    // Every code already in the table is gathered, and the lowest three-digit code not among them
    // is chosen; with 001, 002 and 004 taken, the new row gets 003.
    return primeiroCodigoLivre([&ocupados](const QString& codigo) { return ocupados.contains(codigo); });
}

QList<ItemCadastro> itensCadastro(const storage::Banco& banco, const QString& tabela) {
    QList<ItemCadastro> itens;
    const auto linhas =
        banco.consulta(tabela, QStringLiteral("SELECT CODIGO, DESCRICAO FROM %1 ORDER BY CODIGO").arg(tabela));
    if (linhas)
        for (const Registro& r : linhas.valor())
            itens << ItemCadastro{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO"))};
    return itens;
}

QString descricaoCadastro(const storage::Banco& banco, const QString& tabela, const QString& codigo) {
    const auto linhas =
        banco.consulta(tabela, QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CODIGO = :codigo").arg(tabela),
                       {{QStringLiteral("codigo"), codigo}});
    // A failed query and a code that no row has both give an empty description.
    if (!linhas || linhas.valor().isEmpty())
        return {};
    return linhas.valor().first().texto(QStringLiteral("DESCRICAO"));
}

void prepararNovaOcorrencia(Registro& ocorrencia) {
    ocorrencia.define(QStringLiteral("ABONA"), true);
    ocorrencia.define(QStringLiteral("HORAS"), QStringLiteral("00:00"));
}

QList<LinhaOcorrencia> ocorrencias(const storage::Banco& banco) {
    QList<LinhaOcorrencia> lista;
    const auto linhas = banco.consulta(QStringLiteral("OCORRE"), QStringLiteral("SELECT * FROM OCORRE ORDER BY CODIGO"));
    if (linhas)
        for (const Registro& r : linhas.valor())
            lista << LinhaOcorrencia{r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO")),
                                     r.texto(QStringLiteral("HORAS")), r.flag(QStringLiteral("ABONA")),
                                     r.texto(QStringLiteral("FALTAS"))};
    return lista;
}

} // namespace cronvel
