/*
 * Talks to a clock over PortaSerial in frames built by quadro. Each exchange opens the port, sends
 * a frame and receives up to an expected byte count until the line stays idle. It then closes the
 * port and lets verificarResposta set `estado_` from the frame markers, the checksum and any error
 * reply. Each step after abrir asks podeExecutar before acting. coletar reads the 6-byte header
 * first to learn the record size and count, then receives the rest. apagar erases only after a
 * date-time exchange succeeds.
 */
#include "enlace_serial.h"

#include <QElapsedTimer>

namespace cronvel::coletor {

namespace {

constexpr quint8 inicioQuadro = 0xF1;
constexpr quint8 fimQuadro = 0xF2;
constexpr int tamanhoCabecalho = 6;

quint8 byteEm(const QByteArray& bytes, qsizetype i) {
    return static_cast<quint8>(bytes[i]);
}

quint8 xorDe(const QByteArray& bytes, qsizetype de, qsizetype ate) {
    // XOR over the inclusive range from `de` to `ate`.
    quint8 x = 0;
    for (qsizetype i = de; i <= ate; ++i)
        x ^= byteEm(bytes, i);
    return x;
}

// Whether a reply header is the clock's error reply, which carries no records after it.
bool ehRespostaDeErro(const QByteArray& cabecalho) {
    // An error reply has a length byte of 2 and 'E' as its first payload byte; the error code then
    // sits at index 5.
    return cabecalho.size() >= 5 && byteEm(cabecalho, 3) == 2 && cabecalho[4] == 'E';
}

} // namespace

EnlaceSerial::EnlaceSerial(PortaSerial& porta, QString nomePorta, int numeroRelogio, TextoDaChave texto,
                           ObservadorEnlace observador)
    : porta_(porta), nomePorta_(std::move(nomePorta)), relogio_(numeroRelogio), texto_(std::move(texto)),
      observador_(std::move(observador)) {}

QByteArray EnlaceSerial::quadro(quint8 relogio, quint8 comando, const QByteArray& payload) {
    // Clock 1, command 3 and no payload give F1 01 03 00 02 F2, because 01 ^ 03 ^ 00 = 02.
    QByteArray q;
    q.append(static_cast<char>(inicioQuadro));
    q.append(static_cast<char>(relogio));
    q.append(static_cast<char>(comando));
    q.append(static_cast<char>(payload.size()));
    q.append(payload);
    // The checksum covers clock, command, length and payload, but not the start marker.
    q.append(static_cast<char>(xorDe(q, 1, q.size() - 1)));
    q.append(static_cast<char>(fimQuadro));
    return q;
}

bool EnlaceSerial::troca(quint8 comando, const QByteArray& payload, int tamanhoResposta, int limiteOcioso,
                         int esperaAntesDaVerificacaoMs) {
    // The previous reply is dropped so verification sees only this exchange.
    esvaziarResposta();
    abrir();
    enviar(quadro(static_cast<quint8>(relogio_), comando, payload));
    receber(tamanhoResposta, limiteOcioso);
    fechar();
    // Checked after fechar, so the port is closed even when an earlier step failed.
    if (!podeExecutar())
        return false;
    if (esperaAntesDaVerificacaoMs > 0)
        porta_.aguardar(esperaAntesDaVerificacaoMs);
    verificarResposta();
    return estado_ == estadoOk;
}

void EnlaceSerial::abrir() {
    if (!porta_.abrir(nomePorta_, baud))
        estado_ = texto_(QStringLiteral("ERRO_NAO_ABRIU_SERIAL"));
}

void EnlaceSerial::fechar() {
    porta_.fechar();
}

void EnlaceSerial::enviar(const QByteArray& bytes) {
    if (!podeExecutar())
        return;
    bool semErro = true;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        semErro = porta_.enviarByte(byteEm(bytes, i));
        // Progress is reported after each byte sent.
        if (observador_.progresso)
            observador_.progresso(int(i + 1), int(bytes.size()));
    }
    if (!semErro && observador_.avisoDireto)
        observador_.avisoDireto(QStringLiteral("erro!"));
}

void EnlaceSerial::receber(int quantidade, int limiteOcioso) {
    if (!podeExecutar() || quantidade <= 0)
        return;
    // A fixed limit, when set, overrides the caller's.
    limiteOcioso = limiteOciosoFixo_.value_or(limiteOcioso);
    const qsizetype base = resposta_.size();
    // The reply is appended, since coletar receives twice. Its slots start as zeros, so bytes that
    // never arrive stay zero.
    resposta_.append(QByteArray(quantidade, '\0'));
    int armazenados = 0;
    QElapsedTimer ocioso;
    ocioso.start();
    while (armazenados < quantidade) {
        if (porta_.bytesEsperando() > 0) {
            while (armazenados < quantidade && porta_.bytesEsperando() > 0) {
                // A byte that does not come within the interval is not stored, and the loop keeps
                // going while the port reports bytes waiting.
                if (const auto byte = porta_.lerByte(intervaloRecepcaoMs))
                    resposta_[base + armazenados++] = static_cast<char>(*byte);
                if (observador_.progresso)
                    observador_.progresso(armazenados, quantidade);
            }
            // The idle timer restarts after each burst, so the limit measures silence, not total
            // time.
            ocioso.restart();
            continue;
        }
        // The reply keeps its full length with zero padding, so missing bytes show up as marker or
        // checksum errors.
        if (ocioso.elapsed() > limiteOcioso)
            break;
        porta_.aguardar(intervaloRecepcaoMs);
    }
}

void EnlaceSerial::acrescentarErro(QString& erros, const QString& chave) const {
    const QString texto = texto_(chave);
    // A space is added only when the text so far does not already end in one.
    if (!erros.isEmpty() && !erros.back().isSpace())
        erros += u' ';
    erros += texto;
}

void EnlaceSerial::verificarResposta() {
    QString erros;
    const qsizetype tamanho = resposta_.size();
    // A reply shorter than the header gets only the header error.
    if (tamanho < tamanhoCabecalho) {
        acrescentarErro(erros, QStringLiteral("ERRO_CABECALHO"));
        estado_ = erros;
        return;
    }
    if (byteEm(resposta_, 0) != inicioQuadro || byteEm(resposta_, tamanho - 1) != fimQuadro)
        acrescentarErro(erros, QStringLiteral("ERRO_CABECALHO"));
    // The checksum byte is the second to last and covers bytes 1 to size-3, mirroring quadro.
    if (xorDe(resposta_, 1, tamanho - 3) != byteEm(resposta_, tamanho - 2))
        acrescentarErro(erros, QStringLiteral("ERRO_CHECKSUM_INVALIDO"));
    if (ehRespostaDeErro(resposta_)) {
        // Unknown codes add no text, so a well-framed error reply with one ends as `estadoOk`.
        switch (byteEm(resposta_, 5)) {
        case 1: acrescentarErro(erros, QStringLiteral("ERRO_COMANDO")); break;
        case 2: acrescentarErro(erros, QStringLiteral("ERRO_CHECKSUM_INVALIDO")); break;
        case 3: acrescentarErro(erros, QStringLiteral("ERRO_TAMANHO_PACOTE")); break;
        case 4: acrescentarErro(erros, QStringLiteral("ERRO_SEM_CARTUCHO")); break;
        default: break;
        }
    }
    estado_ = erros.isEmpty() ? estadoOk : erros;
}

int EnlaceSerial::coletar(ConversorRegistros& conversor) {
    estado_ = marcaExecutando;
    esvaziarResposta();
    abrir();
    enviar(quadro(static_cast<quint8>(relogio_), comando::lerRegistros, {}));
    // Byte 3 of the header is the record size and bytes 4 and 5 the count, low byte first. For
    // example, size 11 and count 0x012C = 300 gives 300 × 11 + 2 = 3302 more bytes: records,
    // checksum and end marker.
    receber(tamanhoCabecalho, limiteOciosoMs);
    int quantidade = 0;
    int tamanhoDoRegistro = 0;
    if (podeExecutar() && resposta_.size() >= 5 && !ehRespostaDeErro(resposta_)) {
        tamanhoDoRegistro = byteEm(resposta_, 3);
        quantidade = byteEm(resposta_, 4) | (byteEm(resposta_, 5) << 8);
        receber(quantidade * tamanhoDoRegistro + 2, limiteOciosoMs);
    }
    fechar();
    if (!podeExecutar())
        return -1;
    verificarResposta();
    // -1 when verification fails; 0, with the no-records text as status, when the clock has none.
    int resultado = -1;
    if (estado_ == estadoOk) {
        resultado = quantidade;
        if (quantidade == 0) {
            estado_ = texto_(QStringLiteral("ERRO_SEM_REGISTROS"));
        } else {
            // The records start right after the 6-byte header.
            const QByteArray imagem = resposta_.mid(tamanhoCabecalho, qsizetype(quantidade) * tamanhoDoRegistro);
            // The dump is written before the conversion, so the raw data is kept even if
            // converting fails.
            conversor.GravarDump(imagem, quantidade, relogio_);
            conversor.FiltrarRegistros(imagem);
            // The count is returned whether or not the conversion succeeds; only the status
            // differs.
            estado_ = conversor.ConverterLista(relogio_)
                          ? estadoOk + QString::number(quantidade) + QStringLiteral(" registros coletados")
                          : texto_(QStringLiteral("ERRO_COLETA"));
        }
    }
    // The bulk reply is dropped once used.
    esvaziarResposta();
    return resultado;
}

void EnlaceSerial::apagar() {
    estado_ = marcaExecutando;
    // The 20-byte date-time reply has to verify before the erase command is sent.
    troca(comando::lerDataHora, {}, 20);
    if (estado_ == estadoOk) {
        if (observador_.legenda)
            observador_.legenda(QStringLiteral("Comunicando... por favor aguarde..."));
        // The erase waits with its own, separate idle limit.
        troca(comando::apagar, {}, 6, limiteOciosoApagarMs);
    }
    esvaziarResposta();
}

} // namespace cronvel::coletor
