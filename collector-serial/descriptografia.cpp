/*
 * Reads badge keys and scrambles or descrambles badge digits. A key file is 28 rows of 27 bytes.
 * Each byte of the last row, XORed with `mascaraSeletor`, picks a column in the row of the same
 * index, and the byte there, XORed with `mascaraChave`, is that key byte. montarArquivoChave hides
 * a key this way among seeded random bytes. descriptografar maps each scrambled digit through the
 * key's permutation and undoes a place-dependent transform chained to the previous digit. It then
 * takes the two check digits from their key places and compares them with a weighted sum of the
 * payload. criptografar runs those steps in reverse.
 */
#include "descriptografia.h"

#include <QFile>

#include <random>
#include <vector>

namespace cronvel::coletor {

namespace {

// Added to each digit transform so that no intermediate value is negative.
constexpr std::array<int, 14> tabelaT{19, 23, 17, 29, 13, 31, 11, 27, 37, 15, 21, 33, 25, 39};

int mod10(int valor) {
    // C++ `%` keeps the sign of the dividend, so -3 % 10 is -3; adding 10 and taking `%` again
    // gives 7.
    return ((valor % 10) + 10) % 10;
}

int posicaoNaPermutacao(const Chave& chave, int digito) {
    // Searches key bytes 0..9 in order. A digit not among them, such as a nibble from 10 to 15,
    // gives -1.
    for (int i = 0; i < 10; ++i) {
        if (chave.bytes[i] == digito)
            return i;
    }
    return -1;
}

// Index of the first payload digit in the descrambled badge.
int inicioDaCarga(const Chave& chave) {
    // Both layouts end the payload at D13: 8 digits fill D6..D13 and 12 digits fill D2..D13.
    return chave.digitosUteis() == 8 ? 6 : 2;
}

std::pair<int, int> digitosVerificadores(const Chave& chave, const Digitos& d) {
    int soma = 0;
    // Key bytes 21 down to 10, each plus 12-i, weigh D2..D13. The check digits are the units and
    // tens of the sum, so 347 gives {7, 4}.
    for (int i = 0; i < 12; ++i)
        soma += (chave.bytes[21 - i] + 12 - i) * d[2 + i];
    return {soma % 10, (soma / 10) % 10};
}

// Places 0 .. L+1 of the transformed digits; the two check places hold the check digits.
bool ehPosicaoVerificadora(const Chave& chave, int k) {
    // The key's places are 1-based and `k` is 0-based, hence the -1.
    return k == chave.posicaoVerificadorA() - 1 || k == chave.posicaoVerificadorB() - 1;
}

} // namespace

bool Chave::valida() const {
    std::array<bool, 10> visto{};
    for (int i = 0; i < 10; ++i) {
        // Bytes above 9 are rejected before they index `visto`; a repeated digit is rejected
        // through `visto`.
        if (bytes[i] > 9 || visto[bytes[i]])
            return false;
        visto[bytes[i]] = true;
    }
    const int n = digitosUteis();
    const int a = posicaoVerificadorA();
    const int b = posicaoVerificadorB();
    // The transformed sequence is n payload digits plus two check digits, so the places run from 1
    // to n+2, for example 1..10 when n is 8.
    return (n == 12 || n == 8) && a >= 1 && a <= n + 2 && b >= 1 && b <= n + 2 && a != b;
}

std::optional<Chave> chaveDoConteudo(const QByteArray& conteudo) {
    // Shorter content is rejected; bytes beyond the 756 a key file needs are ignored.
    if (conteudo.size() < tamanhoArquivoChave)
        return std::nullopt;
    // The selector row starts at byte 27 × 27 = 729.
    const int inicioSeletores = (linhasArquivoChave - 1) * bytesPorLinhaChave;
    Chave chave;
    for (int i = 0; i < bytesPorLinhaChave; ++i) {
        // Selector i picks a column in row i, for rows 0..26; a column of 27 or more cannot be in
        // the row.
        const int coluna = static_cast<quint8>(conteudo[inicioSeletores + i]) ^ mascaraSeletor;
        if (coluna >= bytesPorLinhaChave)
            return std::nullopt;
        chave.bytes[i] = static_cast<quint8>(conteudo[i * bytesPorLinhaChave + coluna]) ^ mascaraChave;
    }
    // A well-formed file is still rejected when the bytes it yields fail valida.
    if (!chave.valida())
        return std::nullopt;
    return chave;
}

ResultadoChave lerArquivoChave(const QString& caminho, bool textosEmEspanhol) {
    QFile arquivo(caminho);
    // Only this message follows `textosEmEspanhol`; the other two are always in Portuguese.
    if (!arquivo.exists()) {
        const QString texto = textosEmEspanhol ? QStringLiteral("Archivo de criptografia no encuentrado:")
                                               : QStringLiteral("Arquivo de criptografia não encontrado:");
        return {std::nullopt, texto + u'\n' + caminho};
    }
    if (!arquivo.open(QIODevice::ReadOnly))
        return {std::nullopt,
                QStringLiteral("Não foi possível abrir o arquivo de criptografia:\n") + caminho};
    const auto chave = chaveDoConteudo(arquivo.readAll());
    if (!chave)
        return {std::nullopt, QStringLiteral("Arquivo de criptografia inválido:\n") + caminho};
    return {chave, {}};
}

QByteArray montarArquivoChave(const Chave& chave, quint32 semente) {
    // The generator is seeded, so the same key and seed always give the same file.
    std::mt19937 gerador(semente);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> coluna(0, bytesPorLinhaChave - 1);
    QByteArray conteudo(tamanhoArquivoChave, '\0');
    for (char& c : conteudo)
        c = static_cast<char>(byte(gerador));
    const int inicioSeletores = (linhasArquivoChave - 1) * bytesPorLinhaChave;
    for (int i = 0; i < bytesPorLinhaChave; ++i) {
        const int escolhida = coluna(gerador);
        // Each chosen byte is the key byte XOR `mascaraChave`, and its selector stores the column
        // XOR `mascaraSeletor`, as chaveDoConteudo reads them back. Rows 0..26 never overlap the
        // selector row 27.
        conteudo[i * bytesPorLinhaChave + escolhida] = static_cast<char>(chave.bytes[i] ^ mascaraChave);
        conteudo[inicioSeletores + i] = static_cast<char>(escolhida ^ mascaraSeletor);
    }
    return conteudo;
}

std::optional<Digitos> descriptografar(const Chave& chave, const Digitos& digitos) {
    const int n = chave.digitosUteis();
    Digitos d = digitos;
    // With 8 payload digits, the scrambled digits are D4..D13. They are moved to the front, so
    // indices 0..9 hold the n+2 transformed digits, matching the shift of 4 in criptografar.
    if (n == 8)
        std::copy(digitos.begin() + 4, digitos.end(), d.begin());
    for (int k = 0; k < n + 2; ++k) {
        const int posicao = posicaoNaPermutacao(chave, d[k]);
        if (posicao < 0)
            return std::nullopt;
        // Odd places use the digit just decoded at k-1, so the places must be decoded in order.
        // Place 0 is even, so d[-1] is never read. For example, at k=0 with permutation position
        // 4, (19 - 4) mod 10 = 5.
        d[k] = k % 2 ? mod10(tabelaT[k] + posicao - d[k - 1]) : mod10(tabelaT[k] - posicao);
    }
    // The check digits are read before the payload is packed together.
    const int a = d[chave.posicaoVerificadorA() - 1];
    const int b = d[chave.posicaoVerificadorB() - 1];

    std::vector<int> carga;
    for (int k = 0; k < n + 2; ++k) {
        if (!ehPosicaoVerificadora(chave, k))
            carga.push_back(d[k]);
    }
    Digitos resultado{};
    // The payload goes into a zeroed result at its start place, so the places before it are zero.
    std::copy(carga.begin(), carga.end(), resultado.begin() + inicioDaCarga(chave));
    // The check digits are recomputed from the result; a mismatch rejects the badge.
    if (digitosVerificadores(chave, resultado) != std::pair{a, b})
        return std::nullopt;
    return resultado;
}

Digitos criptografar(const Chave& chave, const Digitos& claros) {
    const int n = chave.digitosUteis();
    // The check digits come from `claros` as given, which is why its places before the payload
    // must be zero for the result to descramble back.
    const auto [a, b] = digitosVerificadores(chave, claros);
    Digitos transformados{};
    int proximaCarga = inicioDaCarga(chave);
    // Builds the transformed sequence: check digits at their key places, payload digits in order
    // everywhere else.
    for (int k = 0; k < n + 2; ++k) {
        if (k == chave.posicaoVerificadorA() - 1)
            transformados[k] = a;
        else if (k == chave.posicaoVerificadorB() - 1)
            transformados[k] = b;
        else
            transformados[k] = claros[proximaCarga++];
    }
    Digitos embaralhados{};
    const int deslocamento = n == 8 ? 4 : 0;
    for (int k = 0; k < n + 2; ++k) {
        // This inverts the decode step. The odd places add the previous transformed digit, which
        // is what decoding recovers at k-1.
        const int posicao = k % 2 ? mod10(transformados[k] - tabelaT[k] + transformados[k - 1])
                                  : mod10(tabelaT[k] - transformados[k]);
        // `posicao` is 0..9, so it indexes the permutation. For 8-digit keys the output is shifted
        // by 4, leaving D0..D3 zero.
        embaralhados[k + deslocamento] = chave.bytes[posicao];
    }
    return embaralhados;
}

Digitos digitosDosBytes(const quint8* matricula) {
    Digitos d{};
    for (int i = 0; i < 7; ++i) {
        // High nibble first, so the byte 0x47 gives D0=4 and D1=7. Nibbles from 10 to 15 give
        // digits outside 0..9.
        d[2 * i] = matricula[i] >> 4;
        d[2 * i + 1] = matricula[i] & 0x0F;
    }
    return d;
}

void gravarDigitos(const Digitos& digitos, quint8* matricula) {
    for (int i = 0; i < 7; ++i)
        matricula[i] = static_cast<quint8>((digitos[2 * i] << 4) | digitos[2 * i + 1]);
}

bool descriptografarMatricula(const Chave& chave, quint8* matricula) {
    // The bytes are rewritten only when descrambling succeeds.
    const auto claros = descriptografar(chave, digitosDosBytes(matricula));
    if (!claros)
        return false;
    gravarDigitos(*claros, matricula);
    return true;
}

} // namespace cronvel::coletor
