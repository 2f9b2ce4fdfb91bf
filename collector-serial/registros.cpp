/*
 * Validates and decodes the clock's 11-byte punch records. A raw record passes
 * registroPassaNoFiltro, is rewritten in place into the 13-byte form by DesempacotarRegistro, and
 * becomes text fields in MontarRegistro. As read here, byte 0 holds the direction bit and the
 * year, byte 1 the month's and the day's low bits, byte 2 the day's fifth bit and the hour, byte 3
 * the minute, and bytes 4–10 BCD badge digits.
 */
#include "registros.h"

namespace cronvel::coletor {

namespace {

bool doisDigitosDecimais(quint8 byte) {
    return (byte >> 4) <= 9 && (byte & 0x0F) <= 9;
}

int diaBruto(const quint8* r) {
    // Example: r[1]=0x53 and r[2]=0x80 give 5 | 16 = day 21.
    return (r[1] >> 4) | (((r[2] >> 7) & 1) << 4);
}

QString doisDigitos(int valor) {
    return QStringLiteral("%1").arg(valor, 2, 10, QChar(u'0')).left(2);
}

QString numeroDoRelogio(int numero) {
    return QStringLiteral("%1").arg(numero, 2, 10, QChar(u'0')).right(2);
}

QString digitosDaMatricula(const RegistroNormalizado& r) {
    QString matricula;
    for (int i = 6; i < 13; ++i) {
        matricula += QChar(u'0' + (r[i] >> 4));
        matricula += QChar(u'0' + (r[i] & 0x0F));
    }
    return matricula;
}

bool temDigitoAlemDeZero(const QString& texto) {
    for (QChar c : texto) {
        if (c >= u'1' && c <= u'9')
            return true;
    }
    return false;
}

} // namespace

bool registroPassaNoFiltro(const quint8* r) {
    const int ano = r[0] & 0x7F;
    const int mes = r[1] & 0x0F;
    if (ano > 99 || mes < 1 || mes > 12 || diaBruto(r) == 0 || r[3] > 59)
        return false;
    for (int i = 4; i < tamanhoRegistro; ++i) {
        if (!doisDigitosDecimais(r[i]))
            return false;
    }
    return true;
}

bool DesempacotarRegistro(RegistroNormalizado& slot) {
    const quint8* r = slot.data();
    const int direcao = r[0] >> 7;
    const int ano = r[0] & 0x7F;
    const int mes = r[1] & 0x0F;
    const int dia = diaBruto(r);
    const int hora = r[2] & 0x1F;
    const int minuto = r[3];
    if (ano > 99 || mes < 1 || mes > 12 || dia < 1 || dia > 31 || hora > 24 || minuto > 60)
        return false;

    RegistroNormalizado normalizado{};
    normalizado[0] = static_cast<quint8>(direcao);
    normalizado[2] = static_cast<quint8>(ano);
    normalizado[3] = static_cast<quint8>(mes);
    normalizado[4] = static_cast<quint8>((dia & 0x0F) | ((hora & 0x0F) << 4));
    // Byte 4 pairs the day's and the hour's low nibbles. Byte 5 holds the minute in six bits, day
    // bit 4 in bit 6 and hour bit 4 in bit 7; MontarRegistro undoes this.
    normalizado[5] = static_cast<quint8>((minuto & 0x3F) | ((dia >> 4) << 6) | ((hora >> 4) << 7));
    std::copy(slot.begin() + 4, slot.begin() + tamanhoRegistro, normalizado.begin() + 6);
    slot = normalizado;
    return true;
}

std::optional<layout::TRegistros> MontarRegistro(const RegistroNormalizado& r, int numeroRelogio) {
    layout::TRegistros registro;
    const int ano = r[2];
    // Years below 10 get "200", so 7 gives "2007" and 12 gives "2012".
    registro.ano = (ano < 10 ? QStringLiteral("200") : QStringLiteral("20")) + QString::number(ano);
    registro.mes = doisDigitos(r[3] & 0x0F);
    registro.dia = doisDigitos((r[4] & 0x0F) + ((r[5] & 0x40) ? 16 : 0));
    registro.hora = doisDigitos((r[4] >> 4) + ((r[5] & 0x80) ? 16 : 0));
    registro.minuto = doisDigitos(r[5] & 0x3F);
    registro.matricula = digitosDaMatricula(r);
    registro.numRelogio = numeroDoRelogio(numeroRelogio);
    registro.acesso = r[0];
    // A badge made only of zeros counts as no badge.
    if (registro.matricula.trimmed().isEmpty() || registro.dia == u"00" ||
        !temDigitoAlemDeZero(registro.matricula))
        return std::nullopt;
    return registro;
}

} // namespace cronvel::coletor
