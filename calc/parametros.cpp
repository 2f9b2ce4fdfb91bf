/*
 * Reads a PARAMETR row into Parametros and supplies the fields of a new parameter set. Times
 * stored as "hh:mm" text pass through partesHora, then through lerMinutos for times of day (hours
 * 0 to 23) or lerLarguraFaixa for band widths (any hour count). Flags and integers come straight
 * from the row, and unknown codes fall back to a default. The night window comes from the
 * JanelaNoturna value through inicioNoite and fimNoite, not from stored start and end times.
 */
#include "parametros.h"

#include <algorithm>

namespace cronvel::calc {

namespace {

/// Hour and minute parts of "h:mm" / "hh:mm" / "hhh:mm" (blanks around ignored), minutes 00 to 59.
std::optional<std::pair<int, int>> partesHora(const QString& texto) {
    const QString limpo = texto.trimmed();
    const qsizetype doisPontos = limpo.indexOf(QLatin1Char(':'));
    // The colon must have at least one character before it and exactly two after it: "7:30" and
    // "123:05" pass, while "7:5", ":30" and "7:305" fail.
    if (doisPontos < 1 || limpo.size() - doisPontos != 3)
        return std::nullopt;
    bool okHora = false;
    bool okMinuto = false;
    const QString hora = limpo.left(doisPontos).trimmed();
    const QString minuto = limpo.mid(doisPontos + 1);
    // Every character of both parts must be a digit, so "-1:00" is refused even though toInt would
    // read the sign. Blanks between the hour and the colon were trimmed away just above.
    for (const QString& parte : {hora, minuto})
        for (QChar c : parte)
            if (!c.isDigit())
                return std::nullopt;
    const int h = hora.toInt(&okHora);
    const int m = minuto.toInt(&okMinuto);
    // okHora is false only for an hour part too long for an int. Minutes above 59 are refused, but
    // the hour has no upper limit at this point.
    if (!okHora || !okMinuto || m > 59)
        return std::nullopt;
    return std::make_pair(h, m);
}

// Any other text, blank included, means daily accumulation.
Acumulo lerAcumulo(const QString& texto) {
    if (texto == QLatin1String("1"))
        return Acumulo::Semanal;
    if (texto == QLatin1String("2"))
        return Acumulo::Mensal;
    return Acumulo::Diario;
}

// 0 and any unknown value fall back to the urban window.
JanelaNoturna lerJanelaNoturna(int valor) {
    switch (valor) {
    case 1:
        return JanelaNoturna::Lavoura;
    case 2:
        return JanelaNoturna::Pecuaria;
    default:
        return JanelaNoturna::Urbana;
    }
}

} // namespace

// Urbana leaves the switch for the shared return: Lavoura gives 1260, Pecuaria 1200, and every
// other value 1320.
int Parametros::inicioNoite() const {
    switch (janelaNoturna) {
    case JanelaNoturna::Lavoura:
        return 21 * 60;
    case JanelaNoturna::Pecuaria:
        return 20 * 60;
    case JanelaNoturna::Urbana:
        break;
    }
    return 22 * 60;
}

// Only the livestock window ends at 04:00 (240). The others end at 05:00 (300), which falls on the
// following date.
int Parametros::fimNoite() const {
    return janelaNoturna == JanelaNoturna::Pecuaria ? 4 * 60 : 5 * 60;
}

int lerLarguraFaixa(const QString& texto) {
    // Days counted from the hour part above 23, plus the rest as a time of day: plain minutes in the end.
    const auto partes = partesHora(texto);
    // For example, "30:15" gives 30*60+15 = 1815. An unreadable width becomes 0 instead of
    // failing.
    return partes ? partes->first * 60 + partes->second : 0;
}

std::optional<int> lerMinutos(const QString& texto) {
    const auto partes = partesHora(texto);
    // Unlike band widths, hours above 23 are refused here, so "24:00" gives nothing.
    if (!partes || partes->first > 23)
        return std::nullopt;
    return partes->first * 60 + partes->second;
}

int lerTipoExtra(const QString& texto) {
    if (texto == QLatin1String("2"))
        return 2;
    if (texto == QLatin1String("3"))
        return 3;
    return 1;
}

// Type is the outer loop and band the inner one, which matches indiceFaixa. "EXTRATIPO%1F%2"
// yields EXTRATIPO1F1, EXTRATIPO1F2 and so on up to EXTRATIPO3F3: nine names.
QStringList camposPorTipoEFaixa(const QString& modelo) {
    QStringList nomes;
    for (int tipo = 1; tipo <= 3; ++tipo)
        for (int faixa = 1; faixa <= 3; ++faixa)
            nomes << modelo.arg(tipo).arg(faixa);
    return nomes;
}

// The order follows DiaSemana, Sunday first and the holiday field last, so index dia in
// lerParametros picks that day's field.
const std::array<QString, 8>& camposTipoExtra() {
    static const std::array<QString, 8> campos{
        QStringLiteral("TIPOEXTRADOMINGO"), QStringLiteral("TIPOEXTRASEGUNDA"), QStringLiteral("TIPOEXTRATERCA"),
        QStringLiteral("TIPOEXTRAQUARTA"),  QStringLiteral("TIPOEXTRAQUINTA"),  QStringLiteral("TIPOEXTRASEXTA"),
        QStringLiteral("TIPOEXTRASABADO"),  QStringLiteral("TIPOEXTRAFERIADO")};
    return campos;
}

Resultado<Parametros> lerParametros(const storage::Registro& linha) {
    Parametros p;
    p.codigo = linha.texto(QStringLiteral("CODIGO"));
    p.toleraFalta = linha.inteiro(QStringLiteral("TOLERA_FALTA"));
    p.toleraExtra = linha.inteiro(QStringLiteral("TOLERA_ES"));
    p.intervaloDuasBatidas = linha.inteiro(QStringLiteral("INTERVALO2BATIDAS"));
    p.extraAntes = linha.flag(QStringLiteral("HEXTRA_ANTES"));
    p.extraEntre = linha.flag(QStringLiteral("HEXTRA_ENTRE"));
    p.extraDepois = linha.flag(QStringLiteral("HEXTRA_DEPOIS"));
    p.compensarFaltaComExtra = linha.flag(QStringLiteral("COMP_FALTA_EXTRA"));
    p.separarNoturna = linha.flag(QStringLiteral("SEPARAHORANOTURNA"));

    // QTD_HORAS_FIM is the only field whose bad value fails the whole read. The message gives the
    // set's code and the text found.
    const QString horasFim = linha.texto(QStringLiteral("QTD_HORAS_FIM"));
    const auto fim = lerMinutos(horasFim);
    if (!fim)
        return Resultado<Parametros>::falha(
            QStringLiteral("Parâmetro %1: \"%2\" não é uma hora válida em \"Horas para considerar mesmo dia\".")
                .arg(p.codigo, horasFim));
    p.horasFim = *fim;

    // A TEMPOAPROX value that cannot be read as a time of day becomes 0 instead of failing.
    for (int i = 0; i < 4; ++i)
        p.tolerancias[i] = lerMinutos(linha.texto(QStringLiteral("TEMPOAPROX%1").arg(i + 1))).value_or(0);
    for (int dia = 0; dia < 8; ++dia)
        p.tipoExtra[dia] = lerTipoExtra(linha.texto(camposTipoExtra()[dia]));
    p.acumulo = lerAcumulo(linha.texto(QStringLiteral("TIPOACUMULOEXTRAS")));

    const QStringList largura = camposPorTipoEFaixa(QStringLiteral("EXTRATIPO%1F%2"));
    const QStringList larguraNoturna = camposPorTipoEFaixa(QStringLiteral("EXTRANOTURNATIPO%1F%2"));
    const QStringList rotulo = camposPorTipoEFaixa(QStringLiteral("VALOREXTRATIPO%1F%2"));
    const QStringList rotuloNoturno = camposPorTipoEFaixa(QStringLiteral("VALOREXTNOTTIPO%1F%2"));
    // All four name lists share the same type-major order, so the width, night width and both
    // labels of one band land in the same slot.
    for (int i = 0; i < 9; ++i) {
        p.larguras[i] = lerLarguraFaixa(linha.texto(largura[i]));
        p.largurasNoturnas[i] = lerLarguraFaixa(linha.texto(larguraNoturna[i]));
        p.rotulos.extra[i] = linha.texto(rotulo[i]);
        p.rotulos.extraNoturna[i] = linha.texto(rotuloNoturno[i]);
    }

    p.horaNoturnaReduzida = linha.flag(QStringLiteral("HORANOTURNAREDUZIDA"));
    p.janelaNoturna = lerJanelaNoturna(linha.inteiro(QStringLiteral("JANELANOTURNA")));
    p.prorrogarNoturno = linha.flag(QStringLiteral("PRORROGANOTURNO"));
    p.dsr = linha.flag(QStringLiteral("DSR"));
    p.dsrAtraso = linha.flag(QStringLiteral("DSRATRASO"));
    p.dsrFeriado = linha.flag(QStringLiteral("DSRFERIADO"));
    p.intervaloMinimo = linha.flag(QStringLiteral("INTERVALOMINIMO"));
    p.interjornada = linha.flag(QStringLiteral("INTERJORNADA"));
    // A negative stored value becomes 0, which toleranciaPorMarcacao treats as switched off.
    p.toleranciaMarcacao = std::max(0, linha.inteiro(QStringLiteral("TOLERANCIAMARCACAO")));
    // A set stored before the field existed has no value: it keeps the daily limit's default.
    const QVariant diaria = linha.valor(QStringLiteral("TOLERANCIADIARIA"));
    // A stored 0 stays 0. Only a null value takes the default of 10.
    p.toleranciaDiaria =
        diaria.isNull() ? 10 : std::max(0, linha.inteiro(QStringLiteral("TOLERANCIADIARIA")));
    return p;
}

// Codes are zero-padded to three digits, so an existing "1" does not block "001". For example,
// {"001", "002", "004"} gives "003".
QString primeiroCodigoLivre(const QStringList& existentes) {
    for (int numero = 1; numero <= 999; ++numero) {
        const QString codigo = QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
        if (!existentes.contains(codigo))
            return codigo;
    }
    return {};
}

// Night start and end are stored as "22:00" and "05:00" text, and JANELANOTURNA is set to 0, the
// urban window that lerJanelaNoturna reads back.
storage::Registro parametrosPadrao(const QString& codigo) {
    storage::Registro r;
    r.define(QStringLiteral("CODIGO"), codigo);
    r.define(QStringLiteral("TOLERA_FALTA"), 10);
    r.define(QStringLiteral("TOLERA_ES"), 10);
    r.define(QStringLiteral("INTERVALO2BATIDAS"), 10);
    r.define(QStringLiteral("QTD_HORAS_FIM"), QStringLiteral("06:00"));
    r.define(QStringLiteral("INI_HORA_NOTURNA"), QStringLiteral("22:00"));
    r.define(QStringLiteral("FIM_HORA_NOTURNA"), QStringLiteral("05:00"));
    r.define(QStringLiteral("SEPARAHORANOTURNA"), false);
    for (const char* campo : {"HEXTRA_ANTES", "HEXTRA_ENTRE", "HEXTRA_DEPOIS"})
        r.define(QString::fromLatin1(campo), true);
    for (const char* campo : {"COMP_ATRASO_EXTRA", "COMP_FALTA_EXTRA"})
        r.define(QString::fromLatin1(campo), false);
    for (int i = 1; i <= 4; ++i)
        r.define(QStringLiteral("TEMPOAPROX%1").arg(i), QStringLiteral("00:05"));
    r.define(QStringLiteral("HORANOTURNAREDUZIDA"), false);
    r.define(QStringLiteral("JANELANOTURNA"), 0);
    r.define(QStringLiteral("PRORROGANOTURNO"), false);
    r.define(QStringLiteral("TOLERANCIAMARCACAO"), 0);
    for (const char* campo : {"DSR", "DSRATRASO", "DSRFERIADO", "INTERVALOMINIMO", "INTERJORNADA"})
        r.define(QString::fromLatin1(campo), false);
    r.define(QStringLiteral("TOLERANCIADIARIA"), 10);
    // Hour bank off; switched on, every band credits minute for minute and a credit lasts six months.
    for (const char* campo : {"BANCOHORAS", "BANCOFALTA", "BANCOATRASO", "BANCOZERAR", "BANCONAOAUTORIZADA"})
        r.define(QString::fromLatin1(campo), false);
    // Both factor families get all nine type-and-band fields, built by the same nested
    // type-then-band loops as camposPorTipoEFaixa.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        for (int faixa = 1; faixa <= 3; ++faixa) {
            r.define(QStringLiteral("BANCOFATOR%1F%2").arg(tipo).arg(faixa), 100);
            r.define(QStringLiteral("BANCOFATNOT%1F%2").arg(tipo).arg(faixa), 100);
        }
    }
    r.define(QStringLiteral("BANCOVALIDADE"), 6);
    r.define(QStringLiteral("BANCOFECHAMENTO"), 0);
    return r;
}

} // namespace cronvel::calc
