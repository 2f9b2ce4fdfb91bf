// What the management program reads from the clocks without the collectors: the punches reply of the
// card clock (command 224), and the input as 13-byte cartridge records of the direct collection.
#include "apoio.h"

#include "clocks/coletadireta.h"
#include "clocks/comunicacaovorlen.h"

using namespace cronvel::fuzz;
using namespace cronvel::clocks;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes = bytesDe(dados, tamanho);
    static const QDateTime agora(QDate(2024, 3, 5), QTime(14, 30));
    // A count far beyond the records that arrived only adds identical records cut short; such inputs
    // would slow the run a hundredfold, so only small claims beyond the reply are tried.
    if (tamanho >= 4 && (dados[2] | (dados[3] << 8)) > qint64(tamanho) / 8 + 64)
        return 0;

    int armazenados = -1;
    const QList<BatidaColetada> batidas = lerBatidasColetadas(bytes, &armazenados);
    exigir(armazenados >= 0 && armazenados <= 0xFFFF && batidas.size() == armazenados,
           "um registro por batida que o relógio diz guardar");
    qsizetype completas = 0;
    for (const BatidaColetada& b : batidas) {
        completas += b.completo ? 1 : 0;
        exigir(!b.legivel || b.completo, "só um registro completo é legível");
        // Every record cut short shows the same line; the complete ones each their own.
        if (b.completo)
            exigir(!linhaColeta(b, agora).isEmpty(), "cada batida mostra uma linha");
    }
    exigir(completas == std::min<qsizetype>(armazenados, bytes.size() < 4 ? 0 : (bytes.size() - 4) / 8),
           "completos são os registros que chegaram inteiros");

    for (qsizetype inicio = 0; inicio + 13 <= bytes.size(); inicio += 13) {
        RegistroCartucho registro{};
        std::copy(bytes.begin() + inicio, bytes.begin() + inicio + 13, registro.begin());
        if (const auto d = decodificarRegistro(registro)) {
            exigir(d->linha().size() == 31, "a linha de um registro tem 31 caracteres");
            exigir(matriculaDoCracha(d->cracha, 0).size() == 5 && matriculaDoCracha(d->cracha, 1).size() == 5,
                   "a matrícula do crachá tem cinco caracteres");
        }
    }
    return 0;
}
