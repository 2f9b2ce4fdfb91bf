/*
 * Plays a Vorlen card clock behind the clocks::RelogioCartao interface. conectar accepts only the
 * configured numbered port, and executar answers each command with a status byte and an echo byte.
 * A command is accepted only when the call just before it was a valid handshake, because every
 * command call clears the handshake flag. Stored data changes only while statusComando is 0, so a
 * forced error status leaves the clock's memory untouched. Public fields can also make the clock
 * refuse connections, alter its status and echo bytes, or truncate its punch list.
 */
#include "relogio_vorlen.h"

namespace cronvel::sim {

using clocks::ModoComando;
namespace comando = clocks::comando;

namespace {

/// Status the clock answers when the data of a command does not have the expected size (error 3).
constexpr quint8 statusTamanhoErrado = 103;
/// Status the clock answers to a command sent without a handshake first (error 10).
constexpr quint8 statusSemHandshake = 110;
/// Status the clock answers to an unknown command (error 1).
constexpr quint8 statusComandoDesconhecido = 101;

} // namespace

Status RelogioVorlen::conectar(const clocks::PortaRelogio& porta) {
    // Each refusal uses up one count: with 2, the first two attempts fail and the third goes on to
    // the port check.
    if (recusarConexoes > 0) {
        --recusarConexoes;
        return Status::falha(QStringLiteral("porta ocupada"));
    }
    // A named device is another line than the numbered port this clock hangs on.
    if (!porta.dispositivo.isEmpty() || porta.numero != m_porta)
        return Status::falha(QStringLiteral("nenhum relógio na porta"));
    m_conectado = true;
    return {};
}

// When set, statusComando and ecoComando replace the computed status and the echoed code.
QByteArray RelogioVorlen::resposta(int codigo, quint8 status) const {
    QByteArray r;
    r.append(char(statusComando != 0 ? statusComando : status));
    r.append(char(ecoComando >= 0 ? ecoComando : codigo));
    return r;
}

Resultado<QByteArray> RelogioVorlen::executar(int codigo, ModoComando modo, const QByteArray& dados,
                                              int registros) {
    if (!m_conectado)
        return Resultado<QByteArray>::falha(QStringLiteral("sem conexão"));
    // Logged before any check, so rejected commands also appear in the history.
    m_historico << QStringLiteral("%1/%2").arg(codigo).arg(int(modo));
    if (modo == ModoComando::Handshake) {
        // A valid handshake is the handshake code with exactly that code as its one data byte; the
        // reply is status, echo, two zero bytes and the clock type.
        const bool valido = codigo == comando::handshake && dados == QByteArray(1, char(comando::handshake));
        m_apertoFeito = valido;
        QByteArray r;
        r.append(char(statusHandshake != 0 ? statusHandshake : (valido ? 0 : statusComandoDesconhecido)));
        r.append(char(ecoHandshake >= 0 ? ecoHandshake : codigo));
        r.append(QByteArray(2, '\0'));
        r.append(char(tipo));
        return r;
    }
    // A command is taken only right after a handshake connection.
    const bool aperto = m_apertoFeito;
    m_apertoFeito = false;
    if (!aperto)
        return resposta(codigo, statusSemHandshake);
    // Both the data size and the record count must match: 900 bytes in 300 records for accesses,
    // 1000 bytes in 250 records for the siren list.
    const auto tamanhoCerto = [&](int tamanho, int quantos) {
        return dados.size() == tamanho && registros == quantos;
    };
    switch (codigo) {
    case comando::configuracoes:
        if (!tamanhoCerto(31, 1))
            return resposta(codigo, statusTamanhoErrado);
        if (statusComando == 0)
            m_configuracoes = dados;
        return resposta(codigo, 0);
    case comando::listaAcessos:
        if (!tamanhoCerto(900, 300))
            return resposta(codigo, statusTamanhoErrado);
        if (statusComando == 0)
            m_listaAcessos = dados;
        return resposta(codigo, 0);
    case comando::faixaAcesso:
        if (!tamanhoCerto(127, 1))
            return resposta(codigo, statusTamanhoErrado);
        if (statusComando == 0)
            m_faixas.append(dados);
        return resposta(codigo, 0);
    case comando::listaSirene:
        if (!tamanhoCerto(1000, 250))
            return resposta(codigo, statusTamanhoErrado);
        if (statusComando == 0)
            m_listaSirene = dados;
        return resposta(codigo, 0);
    // Collection checks no sizes. The reply is status, echo, a count sent low byte first, then 8
    // bytes per punch: a zero byte, the date and time, and the badge low byte first. Two punches
    // give 20 bytes.
    case comando::coletarBatidas: {
        QByteArray r = resposta(codigo, 0);
        if (statusComando != 0)
            return r;
        r.append(char(m_batidas.size() & 0xFF));
        r.append(char((m_batidas.size() >> 8) & 0xFF));
        for (const BatidaVorlen& b : m_batidas) {
            r.append('\0');
            for (int v : {b.dia, b.mes, b.ano, b.hora, b.minuto})
                r.append(char(v));
            r.append(char(b.cracha & 0xFF));
            r.append(char((b.cracha >> 8) & 0xFF));
        }
        // Never cuts into status, echo or count: cutting 100 bytes from 20 leaves 4.
        r.chop(qMin(cortarColeta, int(r.size()) - 4));
        return r;
    }
    case comando::apagarBatidas: {
        if (!tamanhoCerto(2, 1))
            return resposta(codigo, statusTamanhoErrado);
        if (statusComando == 0) {
            // The count is sent low byte first; the oldest punches are removed first, so 0x05 0x00
            // with 3 punches stored empties the list.
            const int quantos = quint8(dados.at(0)) | (quint8(dados.at(1)) << 8);
            m_batidas.remove(0, qMin(quantos, int(m_batidas.size())));
        }
        return resposta(codigo, 0);
    }
    default:
        return resposta(codigo, statusComandoDesconhecido);
    }
}

} // namespace cronvel::sim
