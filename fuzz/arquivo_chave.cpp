// Key files of the badge descrambling, then badges descrambled with the key read.
#include "apoio.h"

#include "descriptografia.h"

#include <QDir>

using namespace cronvel::fuzz;
using namespace cronvel::coletor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const QString arquivo = QDir(pastaDoProcesso()).filePath(QStringLiteral("chave.t"));
    const QByteArray bytes = bytesDe(dados, tamanho);
    gravar(arquivo, bytes);

    // The parity of the input size chooses the second argument, so inputs exercise both values.
    // Either way, the file must give the same key as chaveDoConteudo gives on the bytes.
    const ResultadoChave lida = lerArquivoChave(arquivo, tamanho % 2 == 1);
    const std::optional<Chave> chave = chaveDoConteudo(bytes);
    exigir(lida.chave.has_value() == chave.has_value(), "o arquivo e o conteúdo dão a mesma chave");
    if (!chave) {
        exigir(!lida.erro.isEmpty(), "uma chave recusada diz por quê");
        return 0;
    }
    exigir(chave->valida() && lida.chave->bytes == chave->bytes, "a chave lida é válida");

    // The badges of the input's own bytes, descrambled; an accepted one scrambles back to itself.
    for (qsizetype inicio = 0; inicio + 7 <= bytes.size(); inicio += 7) {
        quint8 matricula[7];
        std::copy(bytes.begin() + inicio, bytes.begin() + inicio + 7, matricula);
        Digitos digitos = digitosDosBytes(matricula);
        // Each digit is reduced modulo 10 so that descrambling gets values 0 to 9 whatever the
        // bytes held.
        for (int& d : digitos)
            d %= 10;
        const auto clara = descriptografar(*chave, digitos);
        if (!clara)
            continue;
        for (const int d : *clara)
            exigir(d >= 0 && d <= 9, "uma matrícula aceita só tem algarismos");
        const Digitos ida = criptografar(*chave, *clara);
        // With 8 useful digits the comparison starts at index 4. Otherwise every digit must come
        // back unchanged.
        const int primeiro = chave->digitosUteis() == 8 ? 4 : 0;
        exigir(std::equal(ida.begin() + primeiro, ida.end(), digitos.begin() + primeiro),
               "uma matrícula aceita volta pela ida");
        // The result is discarded; the call only runs the byte-level path on the same badge.
        static_cast<void>(descriptografarMatricula(*chave, matricula));
    }
    return 0;
}
