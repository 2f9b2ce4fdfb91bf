/*
 * Builds the texts that the closing window shows and asks, and joins each row of the FECHAMENTOS
 * table to the trail rows in TRATAMENTOS that record who closed it and who reopened it.
 * historicoFechamentos reads both tables in insertion order and queues the trail rows by type and
 * by day. It then walks the closings oldest first, taking the next queued row of each kind for
 * that closing's date, and hands the history back latest first. The other functions only format
 * text around textoData.
 */
#include "historicofechamento.h"

#include "datas.h"
#include "fechamento.h"

#include <QHash>

#include <deque>

namespace cronvel {

using storage::Registro;

QDate sugestaoFechamento(const QDate& hoje) {
    // Day 1 of hoje's month minus one day gives the last day of the month before. A January day
    // therefore gives the last day of December of the year before.
    return QDate(hoje.year(), hoje.month(), 1).addDays(-1);
}

QString textoSituacaoFechamento(const QDate& fechamento) {
    // An invalid date, such as a default-built QDate, stands for "no closing".
    if (!fechamento.isValid())
        return QStringLiteral("Nenhum período fechado.");
    return QStringLiteral("Período fechado até %1.").arg(textoData(fechamento));
}

QString perguntaFechamento(const QDate& ate) {
    return QStringLiteral(
               "Fechar o período até %1? Marcações, observações e horários até essa data não poderão "
               "mais ser alterados, até que um supervisor reabra o período.")
        .arg(textoData(ate));
}

QString tituloReabertura() {
    return QStringLiteral("Reabrir período");
}

QString rotuloReabertura(const QDate& ate) {
    return QStringLiteral("Motivo da reabertura do período fechado até %1:").arg(textoData(ate));
}

QString mensagemReabertura(const QDate& reaberto, const QDate& vigente) {
    return QStringLiteral("Fechamento até %1 desfeito. %2")
        .arg(textoData(reaberto), textoSituacaoFechamento(vigente));
}

QString textoAutorTrilha(const QString& nivel, const QString& usuario, const QString& estacao) {
    // All three parts empty means no trail row was matched, so nothing is shown. If only some
    // parts are empty, the ": " and "@" separators still appear.
    if (nivel.isEmpty() && usuario.isEmpty() && estacao.isEmpty())
        return {};
    return QStringLiteral("%1: %2@%3").arg(nivel, usuario, estacao);
}

Resultado<QList<RegistroFechamento>> historicoFechamentos(const storage::Banco& banco) {
    using R = Resultado<QList<RegistroFechamento>>;
    // rowid order is the order in which closings were inserted, and the pairing below relies on
    // it.
    const auto fechamentos =
        banco.consulta(QStringLiteral("FECHAMENTOS"),
                       QStringLiteral("SELECT rowid, ATE, DATAHORA, REABERTO FROM FECHAMENTOS "
                                      "ORDER BY rowid"));
    if (!fechamentos)
        return R::falha(fechamentos.erro());
    // Sorting by time, with rowid breaking ties, keeps each day's queue in the order the actions
    // happened.
    const auto trilha = banco.consulta(
        QStringLiteral("TRATAMENTOS"),
        QStringLiteral("SELECT DATAHORA, NIVEL, USUARIO, ESTACAO, DIA, TIPO, MOTIVO FROM TRATAMENTOS "
                       "WHERE TIPO = :fechamento OR TIPO = :reabertura ORDER BY DATAHORA, rowid"),
        {{QStringLiteral("fechamento"), QString(QChar::fromLatin1(char(TipoTratamento::Fechamento)))},
         {QStringLiteral("reabertura"), QString(QChar::fromLatin1(char(TipoTratamento::Reabertura)))}});
    if (!trilha)
        return R::falha(trilha.erro());

    // A closing date is closed again only after its earlier closing was reopened, so the n-th closing up
    // to a date pairs with the n-th "F" row of that date, and the n-th reopened one with the n-th "R".
    // A purge takes every row of a date at once, which keeps the pairs.
    QHash<QDate, std::deque<Registro>> linhasF, linhasR;
    const QString fechamento(QChar::fromLatin1(char(TipoTratamento::Fechamento)));
    // A row whose TIPO is not the closing code goes to linhasR, and the query returns only the two
    // codes.
    for (const Registro& r : trilha.valor())
        (r.texto(QStringLiteral("TIPO")) == fechamento ? linhasF : linhasR)[r.data(QStringLiteral("DIA"))]
            .push_back(r);
    // Takes and removes the oldest unmatched row for the date. operator[] inserts an empty queue
    // for a date not seen before, which then yields nothing.
    const auto proxima = [](QHash<QDate, std::deque<Registro>>& linhas,
                            const QDate& ate) -> std::optional<Registro> {
        auto& fila = linhas[ate];
        if (fila.empty())
            return std::nullopt;
        Registro r = fila.front();
        fila.pop_front();
        return r;
    };
    const auto autor = [](const Registro& r) {
        return textoAutorTrilha(r.texto(QStringLiteral("NIVEL")), r.texto(QStringLiteral("USUARIO")),
                                r.texto(QStringLiteral("ESTACAO")));
    };

    QList<RegistroFechamento> historico;
    for (const Registro& f : fechamentos.valor()) {
        RegistroFechamento h;
        h.ate = f.data(QStringLiteral("ATE"));
        h.fechadoEm = f.dataHora(QStringLiteral("DATAHORA"));
        h.reaberto = f.flag(QStringLiteral("REABERTO"));
        // Without a trail row, for example after a purge, fechadoPor stays empty.
        if (const auto linha = proxima(linhasF, h.ate))
            h.fechadoPor = autor(*linha);
        // Only reopened closings take an "R" row. The closing still in force leaves any later "R"
        // of its date to no one.
        if (h.reaberto)
            if (const auto linha = proxima(linhasR, h.ate)) {
                h.reabertoEm = linha->dataHora(QStringLiteral("DATAHORA"));
                h.reabertoPor = autor(*linha);
                h.motivo = linha->texto(QStringLiteral("MOTIVO"));
            }
        // Prepending reverses the rowid order, so the latest closing ends up first.
        historico.prepend(h);
    }
    return historico;
}

} // namespace cronvel
