/*
 * Simulates a Dalvex clock on its serial line. receber collects bytes, cuts out frames and passes
 * those for this clock through responder, which applies any configured fault. executar then
 * changes the clock's memory and builds the reply with quadro. Error replies carry "E" and a code:
 * 1 for an unknown command, 2 for a bad check, 3 for a bad length or block, and 4 for no
 * cartridge.
 */
#include "relogio_dalvex.h"

namespace cronvel::sim {

namespace {

constexpr quint8 inicioQuadro = 0xF1;
constexpr quint8 fimQuadro = 0xF2;
constexpr int entradasPorBloco = 5;
// 50 entries at five per block gives 10 blocks, numbered 0..9.
constexpr int blocos = RelogioDalvex::quantidadeEntradas / entradasPorBloco;

// Payload length the clock expects for each command it knows.
int tamanhoEsperado(quint8 comando) {
    switch (comando) {
    case 0x83: case 0x93: case 0x90: return 0;
    case 0x80: return 14;
    case 0x91: case 0x81: return 26;
    case 0x92: case 0x82: return 21;
    // -1 marks an unknown command, which executar answers with error code 1.
    default: return -1;
    }
}

// XOR over the inclusive range from de to ate.
quint8 xorDe(const QByteArray& bytes, qsizetype de, qsizetype ate) {
    quint8 x = 0;
    for (qsizetype i = de; i <= ate; ++i)
        x ^= static_cast<quint8>(bytes[i]);
    return x;
}

quint8 byteEm(const QByteArray& bytes, qsizetype i) {
    return static_cast<quint8>(bytes[i]);
}

// Builds 14 bytes, six date fields then the eight daylight-saving bytes, which is the payload
// length of 0x80 and of the 0x90 reply.
QByteArray dataHoraEmBytes(const DataHoraRelogio& d) {
    QByteArray b;
    for (quint8 v : {d.dia, d.mes, d.ano, d.hora, d.minuto, d.diaSemana})
        b.append(static_cast<char>(v));
    for (quint8 v : d.horarioVerao)
        b.append(static_cast<char>(v));
    return b;
}

DataHoraRelogio dataHoraDosBytes(const QByteArray& b) {
    DataHoraRelogio d;
    d.dia = byteEm(b, 0);
    d.mes = byteEm(b, 1);
    d.ano = byteEm(b, 2);
    d.hora = byteEm(b, 3);
    d.minuto = byteEm(b, 4);
    d.diaSemana = byteEm(b, 5);
    for (int i = 0; i < 8; ++i)
        d.horarioVerao[i] = byteEm(b, 6 + i);
    return d;
}

} // namespace

// Byte 0 holds the exit flag in bit 7 with the year below it. Byte 1 holds the day's low nibble
// over the month, and byte 2 holds the day's bit 4 in bit 7 over the hour. Day 21 (0x15) in month
// 3 gives byte 1 = 0x53 with bit 7 of byte 2 set. Bytes 4..10 pack the 14 digits two per byte.
QByteArray registroDalvex(int ano, int mes, int dia, int hora, int minuto, bool saida, const char* matricula) {
    QByteArray r(RelogioDalvex::tamanhoRegistro, '\0');
    r[0] = static_cast<char>((saida ? 0x80 : 0) | ano);
    r[1] = static_cast<char>(((dia & 0x0F) << 4) | mes);
    r[2] = static_cast<char>((((dia >> 4) & 1) << 7) | hora);
    r[3] = static_cast<char>(minuto);
    for (int i = 0; i < 7; ++i)
        r[4 + i] = static_cast<char>(((matricula[2 * i] - '0') << 4) | (matricula[2 * i + 1] - '0'));
    return r;
}

QByteArray registrosDeExemplo(int quantidade) {
    QByteArray registros;
    for (int i = 0; i < quantidade; ++i) {
        // Badge i+1 padded to 14 digits, for example "00000000000003" for i = 2.
        const QByteArray cracha = QByteArray::number(i + 1).rightJustified(14, '0');
        // Year 7; the month cycles 1..12, the day 1..28, the hour 6..19 and the minute 0..59; odd
        // indexes are exits.
        registros += registroDalvex(7, 1 + i % 12, 1 + i % 28, 6 + i % 14, i % 60, i % 2 == 1,
                                    cracha.constData());
    }
    return registros;
}

QByteArray RelogioDalvex::quadro(quint8 relogio, quint8 comando, quint8 tamanho, const QByteArray& payload) {
    QByteArray q;
    q.append(static_cast<char>(inicioQuadro));
    q.append(static_cast<char>(relogio));
    q.append(static_cast<char>(comando));
    q.append(static_cast<char>(tamanho));
    q.append(payload);
    // The check covers clock, command, length and payload, but not the start byte.
    q.append(static_cast<char>(xorDe(q, 1, q.size() - 1)));
    q.append(static_cast<char>(fimQuadro));
    return q;
}

QList<RespostaRelogio> RelogioDalvex::receber(const QByteArray& bytes) {
    pendente_.append(bytes);
    QList<RespostaRelogio> respostas;
    for (;;) {
        // Bytes before the first start byte are dropped; if there is no start byte, everything
        // waiting is discarded.
        const qsizetype inicio = pendente_.indexOf(static_cast<char>(inicioQuadro));
        if (inicio < 0) {
            pendente_.clear();
            break;
        }
        pendente_.remove(0, inicio);
        if (pendente_.size() < 4)
            break;
        // A frame is its length byte plus 6 bytes of framing, so length 14 means 20 bytes; an
        // incomplete frame waits for more input.
        const qsizetype total = 6 + byteEm(pendente_, 3);
        if (pendente_.size() < total)
            break;
        const QByteArray recebido = pendente_.left(total);
        if (byteEm(recebido, total - 1) != fimQuadro) {
            pendente_.remove(0, 1); // not a frame: look for the next start byte
            continue;
        }
        pendente_.remove(0, total);
        if (byteEm(recebido, 1) != numero)
            continue; // another clock on the line
        const quint8 comando = byteEm(recebido, 2);
        // Recorded before the check byte is verified, so frames with a bad check are listed too.
        comandosRecebidos.append(comando);
        if (xorDe(recebido, 1, total - 3) != byteEm(recebido, total - 2))
            respostas.append({erro(comando, 2), 0});
        else
            respostas.append(responder(comando, recebido.mid(4, total - 6)));
    }
    return respostas;
}

RespostaRelogio RelogioDalvex::responder(quint8 comando, const QByteArray& payload) {
    // Commands without an entry in falhas are answered normally.
    const auto configurada = falhas.find(comando);
    const Falha falha = configurada == falhas.end() ? Falha::Nenhuma : configurada->second;
    switch (falha) {
    case Falha::Silencio: return {};
    case Falha::ErroComando: return {erro(comando, 1), 0};
    case Falha::ErroChecksum: return {erro(comando, 2), 0};
    case Falha::ErroTamanho: return {erro(comando, 3), 0};
    case Falha::SemCartucho: return {erro(comando, 4), 0};
    case Falha::ChecksumErrado: {
        QByteArray bytes = executar(comando, payload);
        // Alters the check byte, the second to last, by XOR with a nonzero constant so that it no
        // longer matches; the command itself still takes effect.
        bytes[bytes.size() - 2] = static_cast<char>(byteEm(bytes, bytes.size() - 2) ^ 0x5A);
        return {bytes, 0};
    }
    // The command runs; the sender of the reply applies the pause before its last byte.
    case Falha::RespostaPartida: return {executar(comando, payload), pausaRespostaPartidaMs};
    case Falha::Nenhuma: break;
    }
    return {executar(comando, payload), 0};
}

QByteArray RelogioDalvex::executar(quint8 comando, const QByteArray& payload) {
    const int esperado = tamanhoEsperado(comando);
    if (esperado < 0)
        return erro(comando, 1);
    if (payload.size() != esperado)
        return erro(comando, 3);
    const auto num = static_cast<quint8>(numero);
    switch (comando) {
    case 0x83:
        // 0x83 erases every record.
        registros.clear();
        return quadro(num, comando, 0, {});
    case 0x93: {
        // The record count is sent low byte first, followed by that many records.
        const auto quantidade = static_cast<quint16>(registros.size() / tamanhoRegistro);
        QByteArray conteudo;
        conteudo.append(static_cast<char>(quantidade & 0xFF));
        conteudo.append(static_cast<char>(quantidade >> 8));
        conteudo.append(registros.left(qsizetype(quantidade) * tamanhoRegistro));
        return quadro(num, comando, tamanhoRegistro, conteudo);
    }
    case 0x90: return quadro(num, comando, 14, dataHoraEmBytes(dataHora));
    case 0x80:
        dataHora = dataHoraDosBytes(payload);
        return quadro(num, comando, 0, {});
    default: break;
    }
    // The remaining commands address a block of five entries: 0x81 and 0x91 for operation entries,
    // 0x82 and 0x92 for siren entries. Block 3 covers entries 15..19.
    const int bloco = byteEm(payload, 0);
    if (bloco >= blocos)
        return erro(comando, 3);
    QByteArray conteudo(1, static_cast<char>(bloco));
    for (int e = 0; e < entradasPorBloco; ++e) {
        const int indice = bloco * entradasPorBloco + e;
        if (comando == 0x81 || comando == 0x91) {
            EntradaOperacao& o = operacoes[indice];
            if (comando == 0x81) {
                // The payload is the block byte followed by five 5-byte entries, 26 bytes in all.
                const qsizetype p = 1 + e * 5;
                o = {byteEm(payload, p), byteEm(payload, p + 1), byteEm(payload, p + 2),
                     byteEm(payload, p + 3), byteEm(payload, p + 4)};
            }
            for (quint8 v : {o.dias, o.horaInicio, o.minutoInicio, o.horaFim, o.minutoFim})
                conteudo.append(static_cast<char>(v));
        } else {
            EntradaSirene& s = sirenes[indice];
            if (comando == 0x82) {
                // Four bytes per siren entry: 1 + 5·4 = 21.
                const qsizetype p = 1 + e * 4;
                s = {byteEm(payload, p), byteEm(payload, p + 1), byteEm(payload, p + 2), byteEm(payload, p + 3)};
            }
            for (quint8 v : {s.dias, s.hora, s.minuto, s.tempo})
                conteudo.append(static_cast<char>(v));
        }
    }
    // Writes get an empty acknowledgement; reads return the block byte and its entries, 26 or 21
    // bytes.
    if (comando == 0x81 || comando == 0x82)
        return quadro(num, comando, 0, {});
    return quadro(num, comando, static_cast<quint8>(esperado), conteudo);
}

// The error frame has length 2: "E" then the code.
QByteArray RelogioDalvex::erro(quint8 comando, quint8 codigo) const {
    return quadro(static_cast<quint8>(numero), comando, 2, QByteArray("E") + static_cast<char>(codigo));
}

} // namespace cronvel::sim
