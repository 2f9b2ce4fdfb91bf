/*
 * Keeps the trail of hand changes to employees' marks and the store of original marks, and reads
 * both back for display. On a save, tratamentosDoDia turns a day's old and new times into trail
 * rows, exigeMotivo says whether a reason is needed, perguntarMotivo gets one, and
 * registrarTratamentos writes the rows. Imports fill ORIGINAIS through LoteOriginais, or all at
 * once from PONTOS with adotarPontosComoOriginais. diasTratados compares the trail with PONTOS and
 * ORIGINAIS to find what each day shows as inserted or disregarded. contarExpurgo and expurgar
 * count and remove the rows of both tables older than a retention limit.
 */
#include "tratamentos.h"

#include "datas.h"
#include "dialogo.h"

#include <QSet>
#include <QSysInfo>

#include <algorithm>

namespace cronvel {

using storage::Banco;
using storage::Gravacao;
using storage::Registro;

namespace {

const QString TRATAMENTOS = QStringLiteral("TRATAMENTOS");
const QString ORIGINAIS = QStringLiteral("ORIGINAIS");

// The first of USER, LOGNAME and USERNAME that is set and not empty names the user; when none of
// them is, the name is "?".
QString usuarioDoSistema() {
    for (const char* variavel : {"USER", "LOGNAME", "USERNAME"})
        if (const QString nome = qEnvironmentVariable(variavel); !nome.isEmpty())
            return nome;
    return QStringLiteral("?");
}

// Only marks added, removed or changed need a reason; preassigned intervals, closings and
// reopenings pass without one.
bool pedeMotivo(TipoTratamento tipo) {
    return tipo == TipoTratamento::Inserida || tipo == TipoTratamento::Desconsiderada ||
           tipo == TipoTratamento::Alterada;
}

} // namespace

Autor Autor::local(NivelOperador nivel) {
    // The level goes in as the text textoNivel gives for it, and the workstation is the host name
    // the system reports.
    return {textoNivel(nivel), usuarioDoSistema(), QSysInfo::machineHostName()};
}

Status registrarTratamentos(Banco& banco, const Autor& autor, const QList<Tratamento>& tratamentos) {
    // An empty list succeeds at once, before any batch is prepared against the table.
    if (tratamentos.isEmpty())
        return {};
    storage::InsercaoLote lote(banco, TRATAMENTOS,
                               {QStringLiteral("DATAHORA"), QStringLiteral("NIVEL"), QStringLiteral("USUARIO"),
                                QStringLiteral("ESTACAO"), QStringLiteral("MATRICULA"), QStringLiteral("DIA"),
                                QStringLiteral("ANTES"), QStringLiteral("DEPOIS"), QStringLiteral("TIPO"),
                                QStringLiteral("MOTIVO")});
    // When the batch could not be prepared, its status is the answer and nothing is written.
    if (!lote.preparacao())
        return lote.preparacao();
    // The time is read once, before the loop, so every row of one call carries the same DATAHORA.
    const QDateTime agora = QDateTime::currentDateTime();
    // TIPO stores the enum's character as a one-letter text, so Alterada is written as "A".
    for (const Tratamento& t : tratamentos) {
        // Cut to the widths of the table: a server refuses a longer text where a file would keep it.
        const Gravacao g = lote.inserir({agora, autor.nivel.left(10), autor.usuario.left(32), autor.estacao.left(64),
                                         t.matricula, t.dia,
                                         t.antes, t.depois, QString(QChar::fromLatin1(char(t.tipo))),
                                         t.motivo.left(150)});
        // The first row that fails ends the call with its message; the rows before it have already
        // been given to the batch.
        if (!g.ok())
            return Status::falha(g.mensagem);
    }
    return {};
}

QList<Tratamento> tratamentosDoDia(const QString& matricula, const QDate& dia, QStringList antes, QStringList depois,
                                   const QString& motivo) {
    // Both lists are copies, sorted here because set_difference needs sorted input; "hh:mm" texts
    // sort in time order, so the pairing below follows the clock.
    std::sort(antes.begin(), antes.end());
    std::sort(depois.begin(), depois.end());
    // The times that stayed, each once per repetition, leave both lists.
    QStringList sairam, vieram;
    // Worked example: antes 08:00, 12:00, 12:00 and depois 08:00, 12:05 give sairam 12:00, 12:00
    // and vieram 12:05, because a repeated time is removed only as many times as it appears on the
    // other side.
    std::set_difference(antes.begin(), antes.end(), depois.begin(), depois.end(), std::back_inserter(sairam));
    std::set_difference(depois.begin(), depois.end(), antes.begin(), antes.end(), std::back_inserter(vieram));

    QList<Tratamento> linhas;
    // In the example pares is 1, so 12:00 becomes 12:05 as a change and the second 12:00 is left
    // over as a disregard; with more arrivals than departures, the extra ones would be inserts.
    const qsizetype pares = std::min(sairam.size(), vieram.size());
    for (qsizetype i = 0; i < pares; ++i)
        linhas.append({matricula, dia, sairam[i], vieram[i], TipoTratamento::Alterada, motivo});
    for (qsizetype i = pares; i < sairam.size(); ++i)
        linhas.append({matricula, dia, sairam[i], QString(), TipoTratamento::Desconsiderada, motivo});
    for (qsizetype i = pares; i < vieram.size(); ++i)
        linhas.append({matricula, dia, QString(), vieram[i], TipoTratamento::Inserida, motivo});
    // Rows come out as all changes, then disregards, then inserts, each group in time order;
    // identical lists give an empty result.
    return linhas;
}

bool exigeMotivo(const QList<Tratamento>& tratamentos) {
    // An empty list needs no reason.
    return std::any_of(tratamentos.begin(), tratamentos.end(), [](const Tratamento& t) { return pedeMotivo(t.tipo); });
}

QString mensagemMotivoObrigatorio() {
    return QStringLiteral("Informe o motivo: toda inclusão, alteração ou desconsideração de marcação precisa de um motivo.");
}

QString tituloMotivo() { return QStringLiteral("Motivo do tratamento"); }

QString rotuloMotivo() { return QStringLiteral("Motivo da alteração das marcações:"); }

// A failed query gives an empty list rather than an error, and descriptions that are blank after
// trimming are dropped, so the caller may get no suggestions.
QStringList motivosPadrao(const Banco& banco) {
    const auto linhas = banco.consulta(QStringLiteral("MOTIVOS"),
                                       QStringLiteral("SELECT DESCRICAO FROM MOTIVOS ORDER BY %1")
                                           .arg(banco.semCaixa(QStringLiteral("DESCRICAO"))));
    QStringList motivos;
    if (linhas)
        for (const Registro& r : linhas.valor())
            if (const QString d = r.texto(QStringLiteral("DESCRICAO")).trimmed(); !d.isEmpty())
                motivos << d;
    return motivos;
}

std::optional<QString> perguntarMotivo(Dialogo& dialogo, const Banco& banco) {
    // The suggestions are read once, before the loop, so each repeated question shows the same
    // list without querying again.
    const QStringList sugestoes = motivosPadrao(banco);
    for (;;) {
        const auto resposta = dialogo.entradaComSugestoes(tituloMotivo(), rotuloMotivo(), sugestoes);
        if (!resposta)
            return std::nullopt;
        // A reason made only of spaces counts as empty; an accepted one is returned trimmed.
        if (const QString motivo = resposta->trimmed(); !motivo.isEmpty())
            return motivo;
        dialogo.avisa(mensagemMotivoObrigatorio());
    }
}

// The batch takes five varying columns per row plus three fixed values (origin, file and import
// time) that go the same into every row; origin is cut to 12 characters and file to 255.
LoteOriginais::LoteOriginais(Banco& banco, const OrigemMarcacoes& origem)
    : m_lote(banco, ORIGINAIS,
             {QStringLiteral("MATRICULA"), QStringLiteral("DIA"), QStringLiteral("HORABATIDA"), QStringLiteral("NSR"),
              QStringLiteral("RELOGIO")},
             {{QStringLiteral("ORIGEM"), origem.tipo.left(12)},
              {QStringLiteral("ARQUIVO"), origem.arquivo.left(255)},
              {QStringLiteral("IMPORTADO"), origem.importacao}}),
      m_valores{QString(), QDate(), QString(), QVariant(), origem.relogio.left(17)} {}

// Only marks inserted after this call carry the new clock, cut to 17 characters as in the
// constructor.
void LoteOriginais::definirRelogio(const QString& relogio) { m_valores[4] = relogio.left(17); }

// Each call overwrites all four per-mark slots and reuses the clock slot, so only the clock
// carries over from the previous row.
Gravacao LoteOriginais::inserir(const QString& matricula, const QDate& dia, const QString& hora, const QVariant& nsr) {
    m_valores[0] = matricula;
    m_valores[1] = dia;
    m_valores[2] = hora;
    m_valores[3] = nsr;
    return m_lote.inserir(m_valores);
}

Status adotarPontosComoOriginais(Banco& banco) {
    // One INSERT ... SELECT copies every PONTOS row whose employee, day and time are all set, with
    // origin "anterior" and one shared import time; NSR, RELOGIO and ARQUIVO are not given.
    const Gravacao g = banco.executa(
        ORIGINAIS,
        QStringLiteral("INSERT INTO ORIGINAIS (MATRICULA, DIA, HORABATIDA, ORIGEM, IMPORTADO) "
                       "SELECT MATRICULA, DIA, HORABATIDA, :origem, :agora FROM PONTOS "
                       "WHERE MATRICULA IS NOT NULL AND DIA IS NOT NULL AND HORABATIDA IS NOT NULL"),
        {{QStringLiteral("origem"), QStringLiteral("anterior")}, {QStringLiteral("agora"), QDateTime::currentDateTime()}});
    return g.ok() ? Status() : Status::falha(g.mensagem);
}

QString chaveDia(const QString& matricula, const QDate& dia) {
    // The key joins the employee and the ISO date with a bar, so employee 123 gives "123|"
    // followed by the date as yyyy-MM-dd.
    return matricula + QLatin1Char('|') + dia.toString(Qt::ISODate);
}

namespace {

/// The times of each treated day, by chaveDia, from one table (PONTOS or ORIGINAIS).
Resultado<QHash<QString, QSet<QString>>> horasDosDias(const Banco& banco, const QString& tabela, const QDate& inicio,
                                                      const QDate& fim, const QString& matricula,
                                                      const QSet<QString>& dias) {
    // The table name is placed in the query text, while the period and the optional employee are
    // bound parameters.
    QString sql = QStringLiteral("SELECT MATRICULA, DIA, HORABATIDA FROM %1 WHERE DIA BETWEEN :inicio AND :fim").arg(tabela);
    QVariantMap parametros{{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}};
    if (!matricula.isEmpty()) {
        sql += QStringLiteral(" AND MATRICULA = :matricula");
        parametros.insert(QStringLiteral("matricula"), matricula);
    }
    const auto linhas = banco.consulta(tabela, sql, parametros);
    if (!linhas)
        return Resultado<QHash<QString, QSet<QString>>>::falha(linhas.erro());
    QHash<QString, QSet<QString>> horas;
    for (const Registro& r : linhas.valor()) {
        const QString chave = chaveDia(r.texto(QStringLiteral("MATRICULA")), r.data(QStringLiteral("DIA")));
        // Rows of days outside dias are read but dropped here, so a day with no rows gets no entry
        // and later lookups for it give an empty set.
        if (dias.contains(chave))
            horas[chave].insert(r.texto(QStringLiteral("HORABATIDA")));
    }
    return horas;
}

} // namespace

Resultado<QHash<QString, DiaTratado>> diasTratados(const Banco& banco, const QDate& inicio, const QDate& fim,
                                                   const QString& matricula) {
    using R = Resultado<QHash<QString, DiaTratado>>;
    // Closing and reopening rows (F, R) are left out; only rows that move marks count.
    QString sql = QStringLiteral("SELECT MATRICULA, DIA, ANTES, DEPOIS, TIPO, MOTIVO FROM TRATAMENTOS "
                                 "WHERE DIA BETWEEN :inicio AND :fim AND TIPO IN ('I', 'D', 'A', 'P')");
    QVariantMap parametros{{QStringLiteral("inicio"), inicio}, {QStringLiteral("fim"), fim}};
    if (!matricula.isEmpty()) {
        sql += QStringLiteral(" AND MATRICULA = :matricula");
        parametros.insert(QStringLiteral("matricula"), matricula);
    }
    // Ordering by DATAHORA, then by rowid for rows of the same save, puts later rows last, so
    // their reason wins when the same time left more than once.
    sql += QStringLiteral(" ORDER BY DATAHORA, rowid");
    const auto trilha = banco.consulta(TRATAMENTOS, sql, parametros);
    if (!trilha)
        return R::falha(trilha.erro());
    // With no trail rows nothing can be treated, and the two table reads below are skipped.
    if (trilha.valor().isEmpty())
        return QHash<QString, DiaTratado>();

    // Per treated day: the times the trail says came in, and the latest reason each time left with.
    QHash<QString, QSet<QString>> entraram;
    // QHash::insert on a time already present replaces its reason, which keeps the latest reason
    // in trail order.
    QHash<QString, QHash<QString, QString>> motivoDaSaida;
    for (const Registro& r : trilha.valor()) {
        const QString chave = chaveDia(r.texto(QStringLiteral("MATRICULA")), r.data(QStringLiteral("DIA")));
        if (const QString depois = r.texto(QStringLiteral("DEPOIS")); !depois.isEmpty())
            entraram[chave].insert(depois);
        if (const QString antes = r.texto(QStringLiteral("ANTES")); !antes.isEmpty())
            motivoDaSaida[chave].insert(antes, r.texto(QStringLiteral("MOTIVO")));
    }
    // A day enters dias when its trail has either an arrival or a departure.
    QSet<QString> dias;
    for (auto it = entraram.cbegin(); it != entraram.cend(); ++it)
        dias.insert(it.key());
    for (auto it = motivoDaSaida.cbegin(); it != motivoDaSaida.cend(); ++it)
        dias.insert(it.key());
    // Both reads cover the whole period but keep only the days in dias.
    const auto pontos = horasDosDias(banco, QStringLiteral("PONTOS"), inicio, fim, matricula, dias);
    if (!pontos)
        return R::falha(pontos.erro());
    const auto originais = horasDosDias(banco, ORIGINAIS, inicio, fim, matricula, dias);
    if (!originais)
        return R::falha(originais.erro());

    QHash<QString, DiaTratado> tratados;
    for (const QString& chave : dias) {
        const QSet<QString> atuais = pontos.valor().value(chave);
        const QSet<QString> doRelogio = originais.valor().value(chave);
        DiaTratado dia;
        // A time counts as inserted only while PONTOS holds it and no original has it, so a change
        // later undone, or a time that matches a punch, is not shown.
        for (const QString& hora : entraram.value(chave))
            if (atuais.contains(hora) && !doRelogio.contains(hora))
                dia.inseridas << hora;
        const auto saidas = motivoDaSaida.value(chave);
        // Worked example: a trail row A from 12:00 to 12:05 with reason x, PONTOS 08:00, 12:05 and
        // ORIGINAIS 08:00, 12:00 give inseridas 12:05 and desconsideradas 12:00 with x; had 12:00
        // been put back into PONTOS, it would not be listed.
        for (auto it = saidas.cbegin(); it != saidas.cend(); ++it)
            if (doRelogio.contains(it.key()) && !atuais.contains(it.key()))
                dia.desconsideradas.append({it.key(), it.value()});
        // Days whose trail changes all cancel out against the current marks are left out of the
        // result.
        if (dia.inseridas.isEmpty() && dia.desconsideradas.isEmpty())
            continue;
        // The hh:mm texts sort in time order.
        std::sort(dia.inseridas.begin(), dia.inseridas.end());
        std::sort(dia.desconsideradas.begin(), dia.desconsideradas.end(),
                  [](const MarcacaoDesconsiderada& a, const MarcacaoDesconsiderada& b) { return a.hora < b.hora; });
        tratados.insert(chave, dia);
    }
    return tratados;
}

QString marcaInserida() { return QStringLiteral("i"); }

QString legendaTratamentos() {
    return QStringLiteral("i = marcação incluída pelo empregador; Desconsideradas = marcações originais "
                          "desconsideradas, com o motivo.");
}

// The result is the same day anos years back, so anos 5 keeps five whole years; rows with DIA
// strictly before it are the ones purged. QDate::addYears moves 29 February to 28 February in a
// year that is not a leap year.
QDate limiteDeRetencao(const QDate& hoje, int anos) { return hoje.addYears(-anos); }

Resultado<ContagemExpurgo> contarExpurgo(const Banco& banco, const QDate& limite) {
    ContagemExpurgo contagem;
    // Each table is paired, through a pointer, with the field of contagem it fills, so one loop
    // body serves both tables.
    for (const auto& [tabela, alvo] : {std::pair{ORIGINAIS, &contagem.originais},
                                       std::pair{TRATAMENTOS, &contagem.tratamentos}}) {
        const auto linhas = banco.consulta(tabela, QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE DIA < :limite").arg(tabela),
                                           {{QStringLiteral("limite"), limite}});
        if (!linhas)
            return Resultado<ContagemExpurgo>::falha(linhas.erro());
        *alvo = linhas.valor().isEmpty() ? 0 : linhas.valor().first().inteiro(QStringLiteral("N"));
    }
    return contagem;
}

Resultado<ContagemExpurgo> expurgar(Banco& banco, const QDate& limite) {
    using R = Resultado<ContagemExpurgo>;
    // Every delete runs inside this transaction; a return before confirmar leaves it unconfirmed.
    storage::Transacao transacao(banco);
    ContagemExpurgo contagem;
    for (const auto& [tabela, alvo] : {std::pair{ORIGINAIS, &contagem.originais},
                                       std::pair{TRATAMENTOS, &contagem.tratamentos}}) {
        // The originals go first, then the trail; g.linhas is the number of rows each delete
        // removed.
        const Gravacao g = banco.executa(tabela, QStringLiteral("DELETE FROM %1 WHERE DIA < :limite").arg(tabela),
                                         {{QStringLiteral("limite"), limite}});
        if (!g.ok())
            return R::falha(g.mensagem);
        *alvo = g.linhas;
    }
    // The counts are returned only after the transaction is confirmed.
    if (!transacao.confirmar())
        return R::falha(transacao.erro());
    return contagem;
}

} // namespace cronvel
