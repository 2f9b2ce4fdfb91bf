/*
 * Holds the fixed, ordered list of tables the reindexing walks, each with its primary and
 * secondary index fields, and runs the reindexing over it. The helpers t and s build list entries
 * from Latin-1 field names. reindexarTudo goes through the list in order, reports each name, and
 * asks the database to reindex only the tables that have a primary index. It then compacts the
 * database.
 */
#include "reindexacao.h"

namespace cronvel::backup {

namespace {

// Moves the secondary indexes in and converts the primary fields one by one; an empty initializer
// gives an empty primario, which reindexarTudo treats as compact-only.
TabelaReindexacao t(const char* nome, std::initializer_list<const char*> primario,
                    QList<IndiceSecundario> secundarios = {}) {
    TabelaReindexacao tabela{QString::fromLatin1(nome), {}, std::move(secundarios)};
    for (const char* campo : primario)
        tabela.primario << QString::fromLatin1(campo);
    return tabela;
}

// semCaixa defaults to false, so only entries that pass true compare text without regard to case.
IndiceSecundario s(const char* campo, bool semCaixa = false) {
    return {{QString::fromLatin1(campo)}, semCaixa};
}

} // namespace

QString explicacaoReindexacao() {
    return QStringLiteral(
        "Reindexação de todos os arquivos do Sistema. Certifique-se de já ter feito o backup "
        "antes de prosseguir com esse processo, e que nenhuma estação esteja acessando o "
        "Cronvel neste momento.");
}

// Built once, on the first call, as a function-local static. reindexarTudo follows this order
// exactly. Pontos and Pontotal have no primary fields, so they are only named and then covered by
// the final compaction.
const QList<TabelaReindexacao>& tabelasReindexacao() {
    static const QList<TabelaReindexacao> tabelas{
        t("Arquivo", {"nom_user"},
          {s("Des_docto"), s("MEMORIA6D", true), s("PROVISORIO", true), s("MEMORIA", true)}),
        t("BHORAS", {"MATRICULA", "PERIODO"}),
        t("Cargos", {"Codigo"}),
        t("Ccustos", {"Codigo"}),
        t("Deptos", {"Codigo"}),
        t("diabanco", {"matricula", "data"}),
        t("Extrauto", {"DATA", "MATRICULA"}),
        t("faixa", {"cod_faixa"}, {s("descricao")}),
        t("Feriados", {"Dia"}),
        t("grupof", {"des_docto", "faixa"}),
        t("HoraTrab", {"Codigo"}, {s("Descricao")}),
        t("Horacess", {"NUMERO"}, {s("DESCRICAO")}),
        t("Horacion", {"CODIGOhorario", "DIASEMANA"}),
        t("Importa", {"CODIGO"}),
        t("Mens", {"data", "matricula"}),
        t("Obss", {"Matricula", "Dia"}),
        t("Ocorre", {"CODIGO"}, {s("DESCRICAO", true)}),
        t("Parametr", {"Codigo"}),
        t("Pontos", {}),
        t("Pontotal", {}),
        t("Secoes", {"Codigo"}),
        t("Setores", {"Codigo"}),
        t("TURNOS", {"MATRICULA", "DATA"}),
    };
    return tabelas;
}

Status reindexarTudo(storage::Banco& banco, const std::function<void(const QString& tabela)>& mostrar) {
    for (const TabelaReindexacao& tabela : tabelasReindexacao()) {
        // An empty function is skipped. Tables with no primary index are still shown.
        if (mostrar)
            mostrar(tabela.nome);
        if (tabela.primario.isEmpty())
            continue;
        // Only the table name reaches the engine. The first refusal returns at once, leaving later
        // tables untouched and skipping the compaction.
        if (Status s = banco.reindexar(tabela.nome); !s)
            return s;
    }
    // The engine keeps every table in one file: compacting it once compacts every table.
    return banco.compactar();
}

} // namespace cronvel::backup
