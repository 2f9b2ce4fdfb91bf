#pragma once

#include "coleta.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace cronvel::clocks {

/// A cartridge record slot: the raw record read from the cartridge, converted in place into the
/// normalized 13-byte form (year in byte 2, month in byte 3, day, hour and minute in bytes 4 and 5,
/// badge digits in bytes 6 to 12).
using RegistroCartucho = std::array<quint8, 13>;

/// Where a read of the model library stopped: block and byte address inside it.
struct FalhaModelo {
    int bloco = 0;
    int endereco = 0;
};

/// The six operations of the maker's model library for a cartridge on the parallel port; every result
/// is a 32-bit integer as the library gives it.
class BibliotecaModelo {
public:
    virtual ~BibliotecaModelo() = default;
    /// Why the last `abrirPorta` failed, for the person (empty when unknown).
    virtual QString motivoPorta() const { return {}; }
    /// Set when the last `lerRegistro` failed on the bus rather than at the end of the records.
    virtual std::optional<FalhaModelo> falhaLeitura() const { return std::nullopt; }
    /// 1: 0 when the parallel port at `endereco` can be used.
    virtual qint32 abrirPorta(qint32 endereco) = 0;
    /// 2: 0 when memory block `bloco` (0..3) is present.
    virtual qint32 blocoPresente(qint32 bloco) = 0;
    /// 3: writes one byte; 1 means busy.
    virtual qint32 escreverByte(qint32 bloco, qint32 indice, quint8 valor) = 0;
    /// 4: reads one byte into `valor`; 1 means busy, 0 means the byte is there.
    virtual qint32 lerByte(qint32 bloco, qint32 indice, quint8& valor) = 0;
    /// 5: 0 when the raw record `indice` (0..2974) of `bloco` was read into `registro`.
    virtual qint32 lerRegistro(qint32 bloco, qint32 indice, RegistroCartucho& registro) = 0;
    /// 6: converts the raw record in place into the normalized form.
    virtual qint32 converterRegistro(RegistroCartucho& registro) = 0;
};

/// Port address the model library is opened with.
inline constexpr qint32 enderecoPortaModelo = 888;
/// Memory blocks of a cartridge and records per block.
inline constexpr int blocosCartucho = 4;
inline constexpr int registrosPorBloco = 2975;
/// Bytes a record takes in a block, for the erase of what was collected.
inline constexpr int bytesPorRegistro = 11;
/// Busy answers tolerated by a verified write.
inline constexpr int limiteOcupado = 250;

/// The model library `nome` ("Dalvex.Dll", "Zumbel.Dll") on this system: the cartridge on the two-wire
/// bus of the first parallel port, or of the remote register port CRONVEL_LPT_SOCKET names.
std::unique_ptr<BibliotecaModelo> carregarBibliotecaModelo(const QString& nome);
/// What the window says when the model library `nome` is not available.
QString mensagemBibliotecaAusente(const QString& nome);

/// One decoded cartridge record: date and time texts and the 14 badge digits.
struct RegistroDireto {
    QString dia, mes, ano, hora, minuto, cracha;
    /// day "/" month "/" year " " hour ":" minute " " badge: 31 characters.
    QString linha() const;
};

/// Decodes a normalized record like the collectors do; nothing when it has no day or no badge digit
/// other than zero, or, as the collectors refuse it, a year above 99, a month outside 1 to 12, an hour
/// above 24, a minute above 60 or a badge nibble that is no decimal digit.
std::optional<RegistroDireto> decodificarRegistro(const RegistroCartucho& registro);

/// The employee number of a badge: its last five digits under "Normal" (0), or digit 14 followed by
/// digits 5 to 8 under "Padrão Kovra" (any other value).
QString matriculaDoCracha(const QString& cracha, int tipoCodigo);

/// Writes `valor` at `indice` of `bloco` and reads it back, with one busy counter for both calls.
bool escreverVerificando(BibliotecaModelo& biblioteca, int bloco, int indice, quint8 valor);

/// Counters of a direct collection.
struct ContagemDireta {
    int validos = 0;
    int invalidos = 0;
    int total = 0;
    int emPeriodoFechado = 0; ///< kept as originals but not in PONTOS: their day is in the closed period
    bool semCartucho = false; ///< block 0 did not answer: nothing was read
    bool apagado = false;     ///< the records read were erased without a failed block
};

/// The collection windows' rules when the collector programs are not used: the cartridge read and
/// erased through the model library and its punches written straight to PONTOS.
class ColetaDireta {
public:
    ColetaDireta(Sessao& sessao, Dialogo& dialogo, BibliotecaModelo& biblioteca,
                 std::function<QDateTime()> relogio = &QDateTime::currentDateTime);

    /// Reads every present block, writes the punches of registered employees in one transaction, keeps
    /// every decoded line in a text file of TEMP and then, when `apagar`, erases the records read.
    /// Nothing when the collection ended before its punches were stored.
    std::optional<ContagemDireta> coletar(bool apagar = true);
    /// "Apagar registros do cartucho": asks, then writes zeros over every present block.
    void apagar();

    /// The text file of the last collection in TEMP.
    QString arquivoTexto() const { return m_arquivoTexto; }
    ListaColeta& lista() { return m_lista; }

private:
    bool abrirPorta();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    BibliotecaModelo& m_biblioteca;
    std::function<QDateTime()> m_relogio;
    ListaColeta m_lista;
    QString m_arquivoTexto;
};

} // namespace cronvel::clocks
