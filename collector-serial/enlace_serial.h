#pragma once

#include "conversor_registros.h"
#include "porta_serial.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace cronvel::coletor {

/// Status of a link step that succeeded.
inline const QString estadoOk = QStringLiteral("OK. ");
/// Status of a link step under way.
inline const QString marcaExecutando = QStringLiteral("Executando... ");

/// Command codes of the Dalvex clock.
namespace comando {
inline constexpr quint8 apagar = 0x83;
inline constexpr quint8 lerRegistros = 0x93;
inline constexpr quint8 lerDataHora = 0x90;
inline constexpr quint8 gravarDataHora = 0x80;
inline constexpr quint8 lerBlocoOperacao = 0x91;
inline constexpr quint8 gravarBlocoOperacao = 0x81;
inline constexpr quint8 lerBlocoSirene = 0x92;
inline constexpr quint8 gravarBlocoSirene = 0x82;
} // namespace comando

/// What the link tells the window while it works.
struct ObservadorEnlace {
    std::function<void(int feito, int total)> progresso; ///< after every byte sent or received
    std::function<void(const QString&)> legenda;         ///< window caption
    std::function<void(const QString&)> avisoDireto;     ///< notice shown even in command operation
};

/// The serial link to one Dalvex clock: frames, exchanges, the reply check and the status text.
class EnlaceSerial {
public:
    static constexpr qint32 baud = 9600;
    static constexpr int limiteOciosoMs = 5000;
    static constexpr int limiteOciosoApagarMs = 75000 + 5000;
    static constexpr int intervaloRecepcaoMs = 200;

    using TextoDaChave = std::function<QString(const QString& chave)>;

    EnlaceSerial(PortaSerial& porta, QString nomePorta, int numeroRelogio, TextoDaChave texto,
                 ObservadorEnlace observador = {});

    /// A frame: start byte, clock, command, payload length, payload, XOR check, end byte.
    static QByteArray quadro(quint8 relogio, quint8 comando, const QByteArray& payload);

    const QString& estadoOperacao() const { return estado_; }
    void definirEstado(const QString& estado) { estado_ = estado; }
    /// Whether the next step may run: the last one succeeded or is under way.
    bool podeExecutar() const { return estado_ == estadoOk || estado_ == marcaExecutando; }
    int numeroRelogio() const { return relogio_; }
    QString texto(const QString& chave) const { return texto_(chave); }

    /// One exchange: open, send the command, receive `tamanhoResposta` bytes, close, wait
    /// `esperaAntesDaVerificacaoMs`, check. The reply buffer holds this exchange's reply only.
    /// True when the reply passed the check.
    bool troca(quint8 comando, const QByteArray& payload, int tamanhoResposta,
               int limiteOcioso = limiteOciosoMs, int esperaAntesDaVerificacaoMs = 0);

    /// Replaces every idle limit of this link by `ms` (fuzzing and tests: a negative value ends a reply at
    /// its first silence).
    void substituirLimiteOcioso(int ms) { limiteOciosoFixo_ = ms; }

    /// Bytes received by the current operation.
    const QByteArray& resposta() const { return resposta_; }
    void esvaziarResposta() { resposta_.clear(); }

    /// Checks the reply buffer and sets the status: "OK. " or the texts of every failure found.
    void verificarResposta();

    /// Collects the clock's records into the converter's output; the clock's record count, or -1
    /// when the collection failed before the count was known.
    int coletar(ConversorRegistros& conversor);
    /// Erases the clock's record memory after proving that the clock answers.
    void apagar();

private:
    void abrir();
    void enviar(const QByteArray& bytes);
    void receber(int quantidade, int limiteOcioso);
    void fechar();
    void acrescentarErro(QString& erros, const QString& chave) const;

    PortaSerial& porta_;
    QString nomePorta_;
    int relogio_;
    TextoDaChave texto_;
    ObservadorEnlace observador_;
    QString estado_ = estadoOk;
    QByteArray resposta_;
    std::optional<int> limiteOciosoFixo_;
};

} // namespace cronvel::coletor
