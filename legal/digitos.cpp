/*
 * Check-digit arithmetic for the legal files. It has two table-driven reflected CRC-16 variants
 * used on AFD records and the modulus-11 checks for CNPJ, PIS and CPF. It also has helpers that
 * strip, format and mask document numbers. tabelaRefletida builds the CRC tables at compile time,
 * and crcRefletido uses them. The two variants differ only in polynomial and initial value, and
 * neither applies a final XOR.
 */
#include "legal/digitos.h"

#include <array>

namespace cronvel {

namespace {

using TabelaCrc = std::array<std::uint16_t, 256>;

// Entry i is the CRC state after shifting byte i right through eight steps, XOR-ing in the
// polynomial whenever a 1 bit falls out.
constexpr TabelaCrc tabelaRefletida(std::uint16_t polinomioRefletido) {
    TabelaCrc tabela{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ polinomioRefletido)
                            : static_cast<std::uint16_t>(crc >> 1);
        tabela[i] = crc;
    }
    return tabela;
}

constexpr TabelaCrc kTabelaKermit = tabelaRefletida(0x8408);
constexpr TabelaCrc kTabelaModbus = tabelaRefletida(0xA001);

// Byte-wise update: the low byte of the state XOR the input byte indexes the table, and that entry
// is XOR-ed with the state shifted right by 8.
std::uint16_t crcRefletido(const TabelaCrc& tabela, std::uint16_t inicial, const char* dados,
                           qsizetype tamanho) {
    std::uint16_t crc = inicial;
    for (qsizetype i = 0; i < tamanho; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^
                                         tabela[(crc ^ static_cast<unsigned char>(dados[i])) & 0xFF]);
    return crc;
}

bool onzeDigitos(const QString& digitos) {
    if (digitos.size() != 11)
        return false;
    for (const QChar c : digitos)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

std::uint16_t crc16Kermit(const char* dados, qsizetype tamanho) {
    return crcRefletido(kTabelaKermit, 0x0000, dados, tamanho);
}

std::uint16_t crc16Modbus(const char* dados, qsizetype tamanho) {
    return crcRefletido(kTabelaModbus, 0xFFFF, dados, tamanho);
}

// Four upper-case hex digits, zero-padded: 0x0A3F gives "0A3F".
QByteArray crcEmHex(std::uint16_t crc) {
    return QByteArray::number(crc, 16).toUpper().rightJustified(4, '0');
}

bool cnpjValido(const QString& digitos) {
    // The size check comes first, so at(0) never reads an empty string. Fourteen equal digits are
    // rejected before the arithmetic.
    if (digitos.size() != 14 || digitos == QString(14, digitos.at(0)))
        return false;
    for (const QChar c : digitos)
        if (c < u'0' || c > u'9')
            return false;
    static constexpr int pesos[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // Round 0 weighs the first 12 digits from pesos[1] on (5,4,3,2,9,...,2) and checks digit 13.
    // Round 1 weighs 13 digits with the full table and checks digit 14. A remainder under 2 gives
    // check digit 0.
    for (int rodada = 0; rodada < 2; ++rodada) {
        const int n = 12 + rodada;
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += (digitos.at(i).unicode() - u'0') * pesos[i + 1 - rodada];
        const int resto = soma % 11;
        if ((resto < 2 ? 0 : 11 - resto) != digitos.at(n).unicode() - u'0')
            return false;
    }
    return true;
}

// The caller must pass at least 10 characters; only the first 10 are weighed.
int digitoPis(const QString& dezDigitos) {
    static constexpr int pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i)
        soma += (dezDigitos.at(i).unicode() - u'0') * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool pisValido(const QString& digitos) {
    // Only all zeros is rejected as a repeated pattern; other repeated digits go through the
    // check.
    if (!onzeDigitos(digitos) || digitos == QString(11, u'0'))
        return false;
    return digitoPis(digitos.left(10)) == digitos.at(10).unicode() - u'0';
}

QString digitosCpf(const QString& noveDigitos) {
    QString base = noveDigitos;
    // The first round weighs 9 digits by 10 down to 2. The second weighs those 10 digits, the new
    // one included, by 11 down to 2. Each computed digit is appended before the next round.
    for (int rodada = 0; rodada < 2; ++rodada) {
        int soma = 0;
        const int n = base.size();
        for (int i = 0; i < n; ++i)
            soma += (base.at(i).unicode() - u'0') * (n + 1 - i);
        const int resto = soma % 11;
        base.append(QChar(u'0' + (resto < 2 ? 0 : 11 - resto)));
    }
    return base.right(2);
}

bool cpfValido(const QString& digitos) {
    if (!onzeDigitos(digitos) || digitos == QString(11, digitos.at(0)))
        return false;
    return digitosCpf(digitos.left(9)) == digitos.right(2);
}

QString somenteDigitos(const QString& texto) {
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            saida.append(c);
    return saida;
}

QString formatarCnpjCpf(const QString& digitos, bool cpf) {
    QString d = digitos;
    // For a CPF kept in 14 positions, three leading zeros are dropped: "00012345678901" becomes
    // "123.456.789-01".
    if (cpf && d.size() == 14 && d.startsWith(QLatin1String("000")))
        d = d.mid(3);
    if (d.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    // Lengths other than 11 or 14 are returned as given.
    return digitos;
}

QString mascararDocumento(const QString& digitos) {
    // "12345678901" becomes "********901"; three or fewer characters are returned unmasked.
    if (digitos.size() <= 3)
        return digitos;
    return QString(digitos.size() - 3, u'*') + digitos.right(3);
}

} // namespace cronvel
