#pragma once

#include "core/storage/resultado.h"

#include <QByteArray>
#include <QString>

namespace cronvel::clocks {

/// How a command travels: the handshake of the first connection or the command of the second.
enum class ModoComando { Handshake = 0, Comando = 2 };

/// Command codes of the card clock.
namespace comando {
inline constexpr int handshake = 230;
inline constexpr int configuracoes = 121;
inline constexpr int listaAcessos = 122;
inline constexpr int faixaAcesso = 123;
inline constexpr int listaSirene = 125;
inline constexpr int coletarBatidas = 224;
/// Erases the oldest N stored punches (data: N as 16-bit little-endian), sent only after the punches
/// of a collection are safely stored, so that a failed collection never loses a punch.
inline constexpr int apagarBatidas = 225;
} // namespace comando

/// The serial port the card clock hangs on: "COM 1".."COM 8", or a device the operator names
/// ("/dev/ttyUSB0", the path of a simulator's terminal).
struct PortaRelogio {
    int numero = 1;      ///< 1 for "COM 1" .. 8; used when no device is named
    QString dispositivo; ///< the device path; empty for a numbered port

    /// Port "COM n"; implicit, so that a port number reads as the port it names.
    PortaRelogio(int n = 1) : numero(n) {}
    /// The device at `caminho`.
    static PortaRelogio doDispositivo(QString caminho);
    /// "COM 3" or the device path, as messages name the port.
    QString nome() const;
};

/// The card clock's communication layer: one command per connection, all data inside the command.
class RelogioCartao {
public:
    virtual ~RelogioCartao() = default;
    /// Opens a connection on serial port `porta`; the reason when it cannot.
    virtual Status conectar(const PortaRelogio& porta) = 0;
    /// Sends `codigo` in `modo` with its data of `registros` records and returns the clock's answer;
    /// fails when no answer came.
    virtual Resultado<QByteArray> executar(int codigo, ModoComando modo, const QByteArray& dados,
                                           int registros) = 0;
    /// Closes the connection opened by `conectar`.
    virtual void desconectar() = 0;
};

/// Message of the layer used when no card-clock communication layer is installed on this system.
QString mensagemBibliotecaAusente();

/// The layer the program uses on this system: the maker's transport is not available, so every
/// connection fails with `mensagemBibliotecaAusente`.
class RelogioCartaoAusente : public RelogioCartao {
public:
    Status conectar(const PortaRelogio& porta) override;
    Resultado<QByteArray> executar(int codigo, ModoComando modo, const QByteArray& dados,
                                   int registros) override;
    void desconectar() override {}
};

} // namespace cronvel::clocks
