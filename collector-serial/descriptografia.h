#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace cronvel::coletor {

/// A key file holds 28 rows of 27 bytes; the last row selects the key byte of each other row.
inline constexpr int linhasArquivoChave = 28;
inline constexpr int bytesPorLinhaChave = 27;
inline constexpr int tamanhoArquivoChave = linhasArquivoChave * bytesPorLinhaChave;
/// XOR mask of the selector bytes (last row) and of the selected key bytes.
inline constexpr quint8 mascaraSeletor = 0x5A;
inline constexpr quint8 mascaraChave = 0xC3;

/// The 14 digits of a badge, D0 first.
using Digitos = std::array<int, 14>;

/// The 27-byte badge key: digit permutation (0-9), twelve weights (10-21), the 1-based places of
/// the two check digits (24, 25) and the number of payload digits, 12 or 8 (26).
struct Chave {
    std::array<quint8, bytesPorLinhaChave> bytes{};

    int digitosUteis() const { return bytes[26]; }
    int posicaoVerificadorA() const { return bytes[24]; }
    int posicaoVerificadorB() const { return bytes[25]; }
    /// Whether the bytes make a usable key (full permutation, 12 or 8 digits, two distinct places).
    bool valida() const;
};

/// Key read from a key file, or the text of why it cannot be used.
struct ResultadoChave {
    std::optional<Chave> chave;
    QString erro;
};

/// Derives the key from the key file `caminho`.
ResultadoChave lerArquivoChave(const QString& caminho, bool textosEmEspanhol);

/// Derives the key from the bytes of a key file; nothing when they do not hold a valid key.
std::optional<Chave> chaveDoConteudo(const QByteArray& conteudo);

/// Bytes of a key file that holds `chave`, its other bytes drawn from `semente`.
QByteArray montarArquivoChave(const Chave& chave, quint32 semente);

/// The badge digits that `digitos` descramble to, or nothing when the check digits do not match.
std::optional<Digitos> descriptografar(const Chave& chave, const Digitos& digitos);

/// The scrambled digits that descramble to `claros`; the places before the payload must be zero.
Digitos criptografar(const Chave& chave, const Digitos& claros);

/// Descrambles the seven packed badge bytes in place; false (bytes untouched) when not accepted.
bool descriptografarMatricula(const Chave& chave, quint8* matricula);

/// The 14 digits of seven packed badge bytes, high nibble first.
Digitos digitosDosBytes(const quint8* matricula);

/// Packs 14 digits into seven badge bytes, two per byte.
void gravarDigitos(const Digitos& digitos, quint8* matricula);

} // namespace cronvel::coletor
