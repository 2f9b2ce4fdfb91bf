// Replies of the Dalvex clock on the serial link. The first byte picks the operation (collection,
// erase, reading the date and time, the operation or the siren schedule; with or without the badge
// descrambling); the rest is what the clock sends.
#include "apoio.h"
#include "porta_fuzz.h"

#include "conversor_registros.h"
#include "descriptografia.h"
#include "enlace_serial.h"
#include "troca_configuracoes.h"

#include <QDir>

using namespace cronvel::fuzz;
using namespace cronvel::coletor;

namespace {

struct Pastas {
    QString base = QDir(pastaDoProcesso()).filePath(QStringLiteral("serial"));
    QString trabalho = QDir(base).filePath(QStringLiteral("trabalho"));
    QString layout = QDir(base).filePath(QStringLiteral("LayOut Dalvex.ldx"));
    QString chave = QDir(base).filePath(QStringLiteral("chave.t"));

    Pastas() {
        QDir().mkpath(trabalho);
        exigir(cronvel::layout::SalvarLayout(layout, cronvel::layout::layoutInicializado(
                                                         cronvel::layout::FormaLayout::NoveItens))
                   .ok(),
               "layout padrão");
        Chave c;
        const std::array<quint8, 10> permutacao{3, 7, 0, 9, 1, 5, 8, 2, 6, 4};
        std::copy(permutacao.begin(), permutacao.end(), c.bytes.begin());
        c.bytes[24] = 2;
        c.bytes[25] = 9;
        c.bytes[26] = 12;
        gravar(chave, montarArquivoChave(c, 729));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const Pastas pastas;
    if (tamanho == 0)
        return 0;
    const int operacao = dados[0] % 5;
    // A collection header that claims far more bytes than the stream holds only makes the link pad
    // megabytes with zeros, whose end byte always fails the check; such inputs are all the same path
    // and would slow the run a hundredfold, so only small claims beyond the stream are tried.
    if (operacao == 0 && tamanho >= 7) {
        const qint64 pedido = qint64(dados[4]) * (dados[5] | (dados[6] << 8));
        if (pedido > qint64(tamanho) + 4096)
            return 0;
    }
    PortaFuzz porta(bytesDe(dados + 1, tamanho - 1));
    EnlaceSerial enlace(porta, QStringLiteral("fuzz"), 1, textoDaChave);
    enlace.substituirLimiteOcioso(-1);

    ConfiguracaoConversao configuracao;
    configuracao.arquivoSaida = QDir(pastas.trabalho).filePath(QStringLiteral("registrosDX.txt"));
    configuracao.arquivoLayout = pastas.layout;
    configuracao.pastaDump = QDir(pastas.trabalho).filePath(QStringLiteral("dump"));
    configuracao.descriptografia = dados[0] / 5 % 2 == 1;
    configuracao.arquivoT = pastas.chave;
    MostrarSilencioso mostrar;
    ConversorRegistros conversor(configuracao, mostrar);
    const PastasTroca troca{pastas.trabalho, pastas.trabalho};

    switch (operacao) {
    case 0: {
        const int quantidade = enlace.coletar(conversor);
        exigir(quantidade >= -1 && quantidade <= 0xFFFF, "a quantidade vem de dois bytes");
        exigir(linhasDoLayoutPadrao(ler(configuracao.arquivoSaida)), "as linhas gravadas seguem o layout");
        break;
    }
    case 1: enlace.apagar(); break;
    case 2: receberDataHora(enlace, troca); break;
    case 3: receberHorariosOperacao(enlace, troca); break;
    default: receberHorariosSirene(enlace, troca); break;
    }
    exigir(!enlace.estadoOperacao().isEmpty(), "cada operação termina com um estado");
    exigir(enlace.resposta().isEmpty(), "a resposta não fica para a operação seguinte");
    esvaziar(pastas.trabalho);
    return 0;
}
