/*
 * Reads the bank rules and typed minute values from text, and works out the dates of bank months.
 * lerRegraBanco maps a PARAMETR row onto RegraBanco and enforces the ranges of its fields. The
 * MesBanco helpers, together with fimDoMes, inicioDoMes and mesDaData, place a date in the month
 * that ends on the rule's closing day.
 */
#include "regras.h"

#include <QRegularExpression>

#include <algorithm>

namespace cronvel::hourbank {

std::optional<int> lerMinutosComSinal(const QString& texto) {
    // Accepts either plain minutes of up to four digits, or hours of up to three digits with
    // minutes 00 to 59, each with an optional sign: "-1:30" gives -90, "+90" gives 90, and "1:75"
    // or "" give nothing.
    static const QRegularExpression formato(QStringLiteral("^([+-]?)(?:(\\d{1,4})|(\\d{1,3}):([0-5]\\d))$"));
    const QRegularExpressionMatch m = formato.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int valor =
        m.captured(2).isEmpty() ? m.captured(3).toInt() * 60 + m.captured(4).toInt() : m.captured(2).toInt();
    return m.captured(1) == QLatin1String("-") ? -valor : valor;
}

int lerLimite(const QString& texto) {
    // Unlike a manual movement, a limit must have the colon and no sign: "8:00" gives 480, while
    // "480" gives 0, meaning no limit.
    static const QRegularExpression formato(QStringLiteral("^\\s*(\\d{1,3}):([0-5]\\d)\\s*$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        return 0;
    return m.captured(1).toInt() * 60 + m.captured(2).toInt();
}

RegraBanco lerRegraBanco(const storage::Registro& p) {
    RegraBanco r;
    r.ativo = p.flag(QStringLiteral("BANCOHORAS"));
    for (int tipo = 1; tipo <= 3; ++tipo) {
        for (int faixa = 1; faixa <= 3; ++faixa) {
            const int i = calc::indiceFaixa(tipo, faixa);
            // A negative factor is read as 0, so that band's overtime stays paid.
            r.fator[i] = std::max(0, p.inteiro(QStringLiteral("BANCOFATOR%1F%2").arg(tipo).arg(faixa)));
            r.fatorNoturno[i] =
                std::max(0, p.inteiro(QStringLiteral("BANCOFATNOT%1F%2").arg(tipo).arg(faixa)));
        }
    }
    r.debitaFalta = p.flag(QStringLiteral("BANCOFALTA"));
    r.debitaAtraso = p.flag(QStringLiteral("BANCOATRASO"));
    r.limiteDia = lerLimite(p.texto(QStringLiteral("BANCOLIMITEDIA")));
    r.limiteMes = lerLimite(p.texto(QStringLiteral("BANCOLIMITEMES")));
    const int validade = p.inteiro(QStringLiteral("BANCOVALIDADE"));
    r.validadeMeses = (validade == 1 || validade == 12) ? validade : 6;
    const int dia = p.inteiro(QStringLiteral("BANCOFECHAMENTO"));
    r.diaFechamento = (dia >= 1 && dia <= 31) ? dia : 0;
    r.zerarNoFechamento = p.flag(QStringLiteral("BANCOZERAR"));
    r.naoAutorizadaAoBanco = p.flag(QStringLiteral("BANCONAOAUTORIZADA"));
    return r;
}

QString MesBanco::chave() const {
    // Zero padding makes keys sort as text in month order, with "2024/03" before "2024/11".
    return QStringLiteral("%1/%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

QString MesBanco::texto() const {
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
}

MesBanco MesBanco::seguinte() const {
    return mes == 12 ? MesBanco{ano + 1, 1} : MesBanco{ano, mes + 1};
}

MesBanco MesBanco::anterior() const {
    return mes == 1 ? MesBanco{ano - 1, 12} : MesBanco{ano, mes - 1};
}

MesBanco lerMesBanco(const QString& texto) {
    static const QRegularExpression mesAno(QStringLiteral("^\\s*(\\d{2})/(\\d{4})\\s*$"));
    static const QRegularExpression anoMes(QStringLiteral("^\\s*(\\d{4})/(\\d{2})\\s*$"));
    MesBanco m;
    if (const auto a = mesAno.match(texto); a.hasMatch())
        m = {a.captured(2).toInt(), a.captured(1).toInt()};
    else if (const auto b = anoMes.match(texto); b.hasMatch())
        m = {b.captured(1).toInt(), b.captured(2).toInt()};
    // A match whose month is out of 1..12, or whose year is 0, such as "13/2024", still gives the
    // invalid month.
    return m.valido() ? m : MesBanco{};
}

QDate fimDoMes(const MesBanco& mes, int diaFechamento) {
    const QDate primeiro(mes.ano, mes.mes, 1);
    const int ultimo = primeiro.daysInMonth();
    // A closing day at or past the month's last day falls on that last day: day 30 in February
    // 2024 gives 29 February, and 0 also gives the last day.
    return QDate(mes.ano, mes.mes, diaFechamento >= 1 && diaFechamento < ultimo ? diaFechamento : ultimo);
}

QDate inicioDoMes(const MesBanco& mes, int diaFechamento) {
    // With closing day 20, month 03/2024 runs from 21 February to 20 March.
    return fimDoMes(mes.anterior(), diaFechamento).addDays(1);
}

MesBanco mesDaData(const QDate& data, int diaFechamento) {
    const MesBanco proprio{data.year(), data.month()};
    // A date after its own month's closing belongs to the next month: 25 March with closing day 20
    // falls in month 04/2024.
    return data <= fimDoMes(proprio, diaFechamento) ? proprio : proprio.seguinte();
}

} // namespace cronvel::hourbank
