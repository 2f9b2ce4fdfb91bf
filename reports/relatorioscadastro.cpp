/*
 * Builds printed listings of the open company's registers: employees, simple code/description
 * registers, occurrences, holidays and work schedules. Each path turns its rows into string lists
 * and passes them to montarListagem in portrait. The column set and the heading carry the
 * session's company name. relatorioCadastro compares the table name case-insensitively. It gives
 * FERIADOS, HORATRAB and OCORRE their own layouts and sends any other name through
 * cadastroSimples. Query failures come back as Resultado failures instead of empty documents.
 */
#include "relatorioscadastro.h"

namespace cronvel::relatorios {

namespace {
// The heading has no subtitle; relatorioFuncionarios fills one in afterwards.
CabecalhoRelatorio cabecalhoDaSessao(const Sessao& sessao, const QString& titulo, const QDateTime& emitidoEm) {
    return {titulo, sessao.cabecalho().razao, emitidoEm, {}};
}
} // namespace

// The six widths total 180 mm; each row's texts must follow the same column order.
Documento documentoFuncionarios(const CabecalhoRelatorio& cabecalho, const QList<LinhaRelFunc>& linhas) {
    // PIS/CPF sits with the other identification; its 11 digits take 21 mm, the room given up by the
    // description columns, so that the page stays portrait.
    const QList<Coluna> colunas = {{QStringLiteral("MATRÍCULA"), 20}, {QStringLiteral("NOME"), 52},
                                   {QStringLiteral("PIS/CPF"), 22},   {QStringLiteral("CARGO"), 40},
                                   {QStringLiteral("HORÁRIO"), 28},   {QStringLiteral("SITUAÇÃO"), 18}};
    QList<QStringList> texto;
    for (const LinhaRelFunc& l : linhas)
        texto << QStringList{l.matricula, l.nome, l.pisCpf, l.cargo, l.horario, l.situacao};
    return montarListagem(cabecalho, Orientacao::Retrato, colunas, texto);
}

// Two columns, 20 mm and 120 mm, one row per item in the given order.
Documento documentoCadastro(const CabecalhoRelatorio& cabecalho, const QList<ItemCadastro>& itens) {
    const QList<Coluna> colunas = {{QStringLiteral("Código"), 20}, {QStringLiteral("Descrição"), 120}};
    QList<QStringList> texto;
    for (const ItemCadastro& i : itens)
        texto << QStringList{i.codigo, i.descricao};
    return montarListagem(cabecalho, Orientacao::Retrato, colunas, texto);
}

// The widths total 180 mm; abona prints as "Sim" or "Não", and the other fields print as given.
Documento documentoOcorrencias(const CabecalhoRelatorio& cabecalho, const QList<LinhaOcorrencia>& linhas) {
    const QList<Coluna> colunas = {{QStringLiteral("Código"), 16},
                                   {QStringLiteral("Descrição"), 96},
                                   {QStringLiteral("Qtde. Abono"), 22, Alinhamento::Centro},
                                   {QStringLiteral("Anular Faltas"), 24, Alinhamento::Centro},
                                   {QStringLiteral("Qtde. Faltas"), 22, Alinhamento::Centro}};
    QList<QStringList> texto;
    for (const LinhaOcorrencia& l : linhas)
        texto << QStringList{l.codigo, l.descricao, l.horas, l.abona ? QStringLiteral("Sim") : QStringLiteral("Não"),
                             l.faltas};
    return montarListagem(cabecalho, Orientacao::Retrato, colunas, texto);
}

namespace {

/// Rows of a query over one table as texts of the named fields; dates as "dd/MM/yyyy".
Resultado<QList<QStringList>> linhasDe(const storage::Banco& banco, const QString& tabela, const QString& sql,
                                       const QStringList& campos) {
    // Failure of the query is returned as is; on success the rows keep the order the SQL gives.
    const auto registros = banco.consulta(tabela, sql);
    if (!registros)
        return Resultado<QList<QStringList>>::falha(registros.erro());
    QList<QStringList> linhas;
    for (const storage::Registro& r : registros.valor()) {
        QStringList linha;
        for (const QString& campo : campos) {
            const QVariant v = r.valor(campo);
            // QDate values print with zero-padded day and month and a four-digit year; any other
            // type goes through QVariant::toString.
            linha << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                            : v.toString());
        }
        linhas << linha;
    }
    return linhas;
}

// Takes the rows' Resultado directly, so callers can pass linhasDe's result inline; a failed read
// becomes a failed document with the same error.
Resultado<Documento> listagem(const CabecalhoRelatorio& cabecalho, const QList<Coluna>& colunas,
                              const Resultado<QList<QStringList>>& linhas) {
    if (!linhas)
        return Resultado<Documento>::falha(linhas.erro());
    return montarListagem(cabecalho, Orientacao::Retrato, colunas, linhas.valor());
}

/// The holidays in date order: "Dia", "Descrição".
Resultado<Documento> relatorioFeriados(const Sessao& sessao, const QDateTime& emitidoEm) {
    // The SQL's ORDER BY DIA sets the printed order; DIA is formatted as a date by linhasDe.
    return listagem(cabecalhoDaSessao(sessao, QStringLiteral("Feriados"), emitidoEm),
                    {{QStringLiteral("Dia"), 26}, {QStringLiteral("Descrição"), 100}},
                    linhasDe(*sessao.bancoEmpresa(), QStringLiteral("FERIADOS"),
                             QStringLiteral("SELECT DIA, DESCRICAO FROM FERIADOS ORDER BY DIA"),
                             {QStringLiteral("DIA"), QStringLiteral("DESCRICAO")}));
}

/// The work schedules in code order with the periods the mirror shows.
Resultado<Documento> relatorioHorarios(const Sessao& sessao, const QDateTime& emitidoEm) {
    // INI1/FIM1 and INI2/FIM2 fill the two entry/exit pairs, centred, in code order.
    return listagem(cabecalhoDaSessao(sessao, QStringLiteral("Horários de trabalho"), emitidoEm),
                    {{QStringLiteral("Código"), 16},
                     {QStringLiteral("Descrição"), 70},
                     {QStringLiteral("Entrada"), 22, Alinhamento::Centro},
                     {QStringLiteral("Saída"), 22, Alinhamento::Centro},
                     {QStringLiteral("Entrada"), 22, Alinhamento::Centro},
                     {QStringLiteral("Saída"), 22, Alinhamento::Centro}},
                    linhasDe(*sessao.bancoEmpresa(), QStringLiteral("HORATRAB"),
                             QStringLiteral("SELECT CODIGO, DESCRICAO, INI1, FIM1, INI2, FIM2 FROM HORATRAB "
                                            "ORDER BY CODIGO"),
                             {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("INI1"),
                              QStringLiteral("FIM1"), QStringLiteral("INI2"), QStringLiteral("FIM2")}));
}

} // namespace

Resultado<Documento> relatorioFuncionarios(const Sessao& sessao, const OpcoesRelFunc& opcoes,
                                           const QDateTime& emitidoEm) {
    // The company database is checked before it is dereferenced.
    if (!sessao.bancoEmpresa())
        return Resultado<Documento>::falha(QStringLiteral("Nenhuma empresa aberta."));
    const auto linhas = lerRelFunc(*sessao.bancoEmpresa(), opcoes);
    if (!linhas)
        return Resultado<Documento>::falha(linhas.erro());
    // The filter label from the options becomes the subtitle under the title.
    CabecalhoRelatorio cabecalho = cabecalhoDaSessao(sessao, QStringLiteral("Funcionários"), emitidoEm);
    cabecalho.subtitulo = rotuloFiltroRelFunc(opcoes);
    return documentoFuncionarios(cabecalho, linhas.valor());
}

Resultado<Documento> relatorioCadastro(const Sessao& sessao, const QString& tabela, const QDateTime& emitidoEm) {
    if (!sessao.bancoEmpresa())
        return Resultado<Documento>::falha(QStringLiteral("Nenhuma empresa aberta."));
    const storage::Banco& banco = *sessao.bancoEmpresa();
    // The three dedicated tables are matched before cadastroSimples, so they get their own columns
    // instead of the code/description layout.
    if (tabela.compare(QStringLiteral("FERIADOS"), Qt::CaseInsensitive) == 0)
        return relatorioFeriados(sessao, emitidoEm);
    if (tabela.compare(QStringLiteral("HORATRAB"), Qt::CaseInsensitive) == 0)
        return relatorioHorarios(sessao, emitidoEm);
    // ocorrencias returns its rows directly, so this path has no read failure to pass on.
    if (tabela.compare(QStringLiteral("OCORRE"), Qt::CaseInsensitive) == 0)
        return documentoOcorrencias(cabecalhoDaSessao(sessao, QStringLiteral("Ocorrências"), emitidoEm),
                                    ocorrencias(banco));
    // The register's title heads the document, and its table name is the one the items are read
    // from.
    const auto cadastro = cadastroSimples(tabela);
    if (!cadastro)
        return Resultado<Documento>::falha(QStringLiteral("Cadastro desconhecido: %1.").arg(tabela));
    return documentoCadastro(cabecalhoDaSessao(sessao, cadastro->titulo, emitidoEm), itensCadastro(banco, cadastro->tabela));
}

} // namespace cronvel::relatorios
