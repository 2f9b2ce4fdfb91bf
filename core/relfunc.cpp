/*
 * Builds the employee report in two ways from the same OpcoesRelFunc. linhasConsultaRelFunc gives
 * the query as text lines for display. lerRelFunc runs a parameterised query on ARQUIVO and joins
 * each employee to the descriptions of its position and work schedule. The switch helpers map a
 * filter kind to its text prefix, column, heading label and lookup table; trocarFiltro clears
 * codigo and descricao whenever the kind changes.
 */
#include "relfunc.h"

#include <QHash>

namespace cronvel {

using storage::Registro;

namespace {

/// Each prefix has the same length, so the code lines up in the query text.
QString prefixoDoFiltro(OpcoesRelFunc::Filtro filtro) {
    // Any value other than Depto, Setor and CCusto, Cargo included, leaves the switch and gets the
    // cargo text. The helpers below follow the same pattern, which keeps a return on every path.
    switch (filtro) {
    case OpcoesRelFunc::Filtro::Depto:
        return QStringLiteral("where (depto  = ");
    case OpcoesRelFunc::Filtro::Setor:
        return QStringLiteral("where (setor  = ");
    case OpcoesRelFunc::Filtro::CCusto:
        return QStringLiteral("where (ccusto = ");
    case OpcoesRelFunc::Filtro::Cargo:
        break;
    }
    return QStringLiteral("where (cargo  = ");
}

QString campoDoFiltro(OpcoesRelFunc::Filtro filtro) {
    switch (filtro) {
    case OpcoesRelFunc::Filtro::Depto:
        return QStringLiteral("DEPTO");
    case OpcoesRelFunc::Filtro::Setor:
        return QStringLiteral("SETOR");
    case OpcoesRelFunc::Filtro::CCusto:
        return QStringLiteral("CCUSTO");
    case OpcoesRelFunc::Filtro::Cargo:
        break;
    }
    return QStringLiteral("CARGO");
}

QString nomeDoFiltro(OpcoesRelFunc::Filtro filtro) {
    switch (filtro) {
    case OpcoesRelFunc::Filtro::Depto:
        return QStringLiteral("Depto: ");
    case OpcoesRelFunc::Filtro::Setor:
        return QStringLiteral("Setor: ");
    case OpcoesRelFunc::Filtro::CCusto:
        return QStringLiteral("C. Custo: ");
    case OpcoesRelFunc::Filtro::Cargo:
        break;
    }
    return QStringLiteral("Cargo: ");
}

QString condicaoAtivo(OpcoesRelFunc::Tipo tipo) {
    return tipo == OpcoesRelFunc::Tipo::Ativos ? QStringLiteral("(ATIVO = \"TRUE\")") : QStringLiteral("(ATIVO = \"FALSE\")");
}

QHash<QString, QString> descricoes(const storage::Banco& banco, const QString& tabela) {
    QHash<QString, QString> mapa;
    // A failed query gives an empty map, so every description looked up in it comes out empty. A
    // repeated CODIGO keeps the description of its last row.
    const auto linhas = banco.consulta(tabela, QStringLiteral("SELECT CODIGO, DESCRICAO FROM %1").arg(tabela));
    if (linhas)
        for (const Registro& r : linhas.valor())
            mapa.insert(r.texto(QStringLiteral("CODIGO")), r.texto(QStringLiteral("DESCRICAO")));
    return mapa;
}

} // namespace

void OpcoesRelFunc::trocarFiltro(Filtro novo) {
    filtro = novo;
    limparFiltro();
}

void OpcoesRelFunc::limparFiltro() {
    codigo.clear();
    descricao.clear();
}

QString tabelaDoFiltro(OpcoesRelFunc::Filtro filtro) {
    switch (filtro) {
    case OpcoesRelFunc::Filtro::Depto:
        return QStringLiteral("DEPTOS");
    case OpcoesRelFunc::Filtro::Setor:
        return QStringLiteral("SETORES");
    case OpcoesRelFunc::Filtro::CCusto:
        return QStringLiteral("CCUSTOS");
    case OpcoesRelFunc::Filtro::Cargo:
        break;
    }
    return QStringLiteral("CARGOS");
}

QStringList linhasConsultaRelFunc(const OpcoesRelFunc& opcoes) {
    QStringList linhas{QStringLiteral("Select * from arquivo")};
    const bool filtrado = !opcoes.codigo.isEmpty();
    if (filtrado)
        linhas << prefixoDoFiltro(opcoes.filtro) + QLatin1Char('"') + opcoes.codigo + QStringLiteral("\")");
    if (opcoes.tipo != OpcoesRelFunc::Tipo::Todos)
        linhas << (filtrado ? QStringLiteral("and ") : QStringLiteral("where ")) + condicaoAtivo(opcoes.tipo);
    linhas << (opcoes.ordem == OpcoesRelFunc::Ordem::Nome ? QStringLiteral("order by nom_user")
                                                          : QStringLiteral("order by des_docto"));
    return linhas;
}

QString rotuloFiltroRelFunc(const OpcoesRelFunc& opcoes) {
    return opcoes.codigo.isEmpty() ? QString() : nomeDoFiltro(opcoes.filtro) + opcoes.descricao;
}

Resultado<QList<LinhaRelFunc>> lerRelFunc(const storage::Banco& banco, const OpcoesRelFunc& opcoes) {
    // The same selection as the query text, with parameters and the stored flag values.
    QStringList condicoes;
    QVariantMap parametros;
    if (!opcoes.codigo.isEmpty()) {
        // The column name comes from the fixed helper, while the code goes in as a bound
        // parameter.
        condicoes << campoDoFiltro(opcoes.filtro) + QStringLiteral(" = :codigo");
        parametros.insert(QStringLiteral("codigo"), opcoes.codigo);
    }
    if (opcoes.tipo != OpcoesRelFunc::Tipo::Todos) {
        condicoes << QStringLiteral("ATIVO = :ativo");
        // Here ATIVO is matched as 1 for Ativos and 0 for Inativos.
        parametros.insert(QStringLiteral("ativo"), opcoes.tipo == OpcoesRelFunc::Tipo::Ativos ? 1 : 0);
    }
    QString sql = QStringLiteral("SELECT * FROM ARQUIVO");
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // The Matricula order breaks ties by name. For example, Setor 12 with Ativos gives SELECT *
    // FROM ARQUIVO WHERE SETOR = :codigo AND ATIVO = :ativo, followed by ORDER BY and the
    // expression that ordenadoComoNome builds for NOM_USER.
    sql += opcoes.ordem == OpcoesRelFunc::Ordem::Nome
               ? QStringLiteral(" ORDER BY ") + storage::ordenadoComoNome(QStringLiteral("NOM_USER"))
               : QStringLiteral(" ORDER BY DES_DOCTO, NOM_USER");

    const auto funcionarios = banco.consulta(QStringLiteral("ARQUIVO"), sql, parametros);
    if (!funcionarios)
        return Resultado<QList<LinhaRelFunc>>::falha(funcionarios.erro());
    // Each lookup table is read whole once, after the employees, rather than once per row.
    const QHash<QString, QString> cargos = descricoes(banco, QStringLiteral("CARGOS"));
    const QHash<QString, QString> horarios = descricoes(banco, QStringLiteral("HORATRAB"));

    QList<LinhaRelFunc> linhas;
    // A CARGO or FAIXAHORARIO with no row in its table gives an empty string, because QHash::value
    // returns a default QString for a missing key.
    for (const Registro& f : funcionarios.valor())
        linhas << LinhaRelFunc{f.texto(QStringLiteral("DES_DOCTO")),
                               f.texto(QStringLiteral("NOM_USER")),
                               f.texto(QStringLiteral("PISCPF")),
                               cargos.value(f.texto(QStringLiteral("CARGO"))),
                               horarios.value(f.texto(QStringLiteral("FAIXAHORARIO"))),
                               f.flag(QStringLiteral("ATIVO")) ? QStringLiteral("Ativo")
                                                               : QStringLiteral("Inativo")};
    return linhas;
}

} // namespace cronvel
