#pragma once

#include "clocks/relogiocartao.h"

#include <QByteArray>
#include <QList>
#include <QMap>

namespace cronvel::sim {

/// One punch kept by the card clock.
struct BatidaVorlen {
    int dia = 1, mes = 1, ano = 0, hora = 0, minuto = 0; ///< `ano` is the year of the century
    int cracha = 0;
};

/// A software Vorlen card clock behind the communication layer: it keeps punches and everything it
/// received, answers as the clock does, and can be told to misbehave.
class RelogioVorlen : public clocks::RelogioCartao {
public:
    /// A clock attached to serial port `porta` (1..8).
    explicit RelogioVorlen(int porta = 1) : m_porta(porta) {}

    Status conectar(const clocks::PortaRelogio& porta) override;
    Resultado<QByteArray> executar(int codigo, clocks::ModoComando modo, const QByteArray& dados,
                                   int registros) override;
    void desconectar() override { m_conectado = false; }

    /// Stores a punch as if a badge was passed.
    void baterPonto(const BatidaVorlen& batida) { m_batidas.append(batida); }
    const QList<BatidaVorlen>& batidas() const { return m_batidas; }

    /// The last general settings, access list and siren list received (empty when none).
    QByteArray configuracoes() const { return m_configuracoes; }
    QByteArray listaAcessos() const { return m_listaAcessos; }
    QByteArray listaSirene() const { return m_listaSirene; }
    /// Band records in the order received.
    const QList<QByteArray>& faixasRecebidas() const { return m_faixas; }
    /// Every command run, as "code/mode", in order.
    const QStringList& historico() const { return m_historico; }

    /// Misbehaviour: the status byte of the next handshake answers, 0 for none.
    int statusHandshake = 0;
    /// Echo sent back to a handshake; -1 echoes the command.
    int ecoHandshake = -1;
    /// Kind the clock reports in its handshake (2 for this clock).
    int tipo = 2;
    /// Status byte of every command answer, 0 for success.
    int statusComando = 0;
    /// Echo sent back to a command; -1 echoes the command.
    int ecoComando = -1;
    /// Bytes cut from the end of the punches answer.
    int cortarColeta = 0;
    /// Number of connections still to refuse.
    int recusarConexoes = 0;

private:
    QByteArray resposta(int codigo, quint8 status) const;

    int m_porta;
    bool m_conectado = false;
    bool m_apertoFeito = false;
    QList<BatidaVorlen> m_batidas;
    QByteArray m_configuracoes;
    QByteArray m_listaAcessos;
    QByteArray m_listaSirene;
    QList<QByteArray> m_faixas;
    QStringList m_historico;
};

} // namespace cronvel::sim
