#include "lzrw1kh.h"

#include <cstring>

namespace cronvel {

namespace {

constexpr int MaiorCorrida = 4095;
constexpr int MenorCorrida = 16;
constexpr int MaiorDistancia = 4095;
constexpr int MaiorCopia = 18;
constexpr int MenorCopia = 3;

} // namespace

QByteArray Lzrw1Kh::comprimir(const char* dados, int n) {
    if (n < 1 || n > TamanhoMaximoBloco)
        return {};
    const auto* in = reinterpret_cast<const std::uint8_t*>(dados);
    m_hash.fill(Vazio);

    // The loop stops once the output passes n, but the last step may have added a control word and
    // a run item (6 bytes) beyond that.
    QByteArray saida(n + 8, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(saida.data());
    out[0] = FlagComprimido;
    int x = 0;
    int y = 3;
    int z = 1;
    int bits = 0;
    std::uint32_t controle = 0;

    while (x < n && y <= n) {
        if (bits > 15) {
            out[z] = std::uint8_t(controle >> 8);
            out[z + 1] = std::uint8_t(controle);
            z = y;
            y += 2;
            bits = 0;
            controle = 0;
        }
        int corrida = 1;
        while (x + corrida < n && corrida < MaiorCorrida && in[x + corrida] == in[x])
            ++corrida;
        if (corrida >= MenorCorrida) {
            const int resto = corrida - MenorCorrida;
            out[y] = 0;
            out[y + 1] = std::uint8_t(resto >> 8);
            out[y + 2] = std::uint8_t(resto);
            out[y + 3] = in[x];
            y += 4;
            x += corrida;
            controle = (controle << 1) | 1;
        } else {
            int comprimento = 0;
            int distancia = 0;
            // Fewer than three bytes left can never make a copy, so the hash (which reads three bytes)
            // is not taken there; the table is rebuilt for each block, so nothing later misses the entry.
            if (n - x >= MenorCopia) {
                std::uint32_t h = (((std::uint32_t(in[x]) << 4) ^ in[x + 1]) << 4) ^ in[x + 2];
                h = ((h * 40543u) >> 4) & 0xFFF;
                const std::uint16_t candidato = m_hash[h];
                if (candidato != Vazio && x - candidato <= MaiorDistancia) {
                    int l = 0;
                    while (l < MaiorCopia && x + l < n && in[x + l] == in[candidato + l])
                        ++l;
                    if (l >= MenorCopia) {
                        comprimento = l;
                        distancia = x - candidato;
                    }
                }
                m_hash[h] = std::uint16_t(x);
            }
            if (comprimento > 0) {
                const int k = distancia * 16 + (comprimento - MenorCopia);
                out[y] = std::uint8_t(k >> 8);
                out[y + 1] = std::uint8_t(k);
                y += 2;
                x += comprimento;
                controle = (controle << 1) | 1;
            } else {
                out[y++] = in[x++];
                controle <<= 1;
            }
        }
        ++bits;
    }
    controle <<= 16 - bits;
    out[z] = std::uint8_t(controle >> 8);
    out[z + 1] = std::uint8_t(controle);

    if (y > n) {
        QByteArray guardado(n + 1, '\0');
        guardado[0] = char(FlagArmazenado);
        std::memcpy(guardado.data() + 1, dados, std::size_t(n));
        return guardado;
    }
    saida.resize(y);
    return saida;
}

std::optional<QByteArray> Lzrw1Kh::descomprimir(const char* bloco, int m) {
    if (m < 2)
        return std::nullopt;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bloco);
    if (in[0] == FlagArmazenado) {
        if (m - 1 > TamanhoMaximoBloco)
            return std::nullopt;
        return QByteArray(bloco + 1, m - 1);
    }
    if (in[0] != FlagComprimido || m < 4)
        return std::nullopt;

    QByteArray saida(TamanhoMaximoBloco, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(saida.data());
    int tamanho = 0;
    std::uint32_t controle = (std::uint32_t(in[1]) << 8) | in[2];
    int bits = 16;
    int x = 3;
    while (x < m) {
        if (bits == 0) {
            // A control word needs both its bytes and at least one item after it.
            if (x + 2 >= m)
                return std::nullopt;
            controle = (std::uint32_t(in[x]) << 8) | in[x + 1];
            x += 2;
            bits = 16;
        }
        if (controle & 0x8000) {
            if (x + 2 > m)
                return std::nullopt;
            const std::uint8_t a = in[x];
            const std::uint8_t b = in[x + 1];
            if (a == 0 && (b >> 4) == 0) {
                if (x + 4 > m)
                    return std::nullopt;
                const int corrida = ((int(b) << 8) | in[x + 2]) + MenorCorrida;
                if (tamanho + corrida > TamanhoMaximoBloco)
                    return std::nullopt;
                std::memset(out + tamanho, in[x + 3], std::size_t(corrida));
                tamanho += corrida;
                x += 4;
            } else {
                const int distancia = int(a) * 16 + (b >> 4);
                const int comprimento = (b & 0x0F) + MenorCopia;
                if (distancia > tamanho || tamanho + comprimento > TamanhoMaximoBloco)
                    return std::nullopt;
                // Byte by byte on purpose: the copy may overlap the bytes it produces.
                for (int i = 0; i < comprimento; ++i, ++tamanho)
                    out[tamanho] = out[tamanho - distancia];
                x += 2;
            }
        } else {
            if (tamanho >= TamanhoMaximoBloco)
                return std::nullopt;
            out[tamanho++] = in[x++];
        }
        controle = (controle << 1) & 0xFFFF;
        --bits;
    }
    if (tamanho == 0)
        return std::nullopt;
    saida.resize(tamanho);
    return saida;
}

} // namespace cronvel
