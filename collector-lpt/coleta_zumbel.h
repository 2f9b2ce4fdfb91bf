#pragma once

#include "iocomp.h"
#include "mensagens_zumbel.h"
#include "progresso_cartucho.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace cronvel::cartucho {

/// Lowest clock firmware version whose cartridges the collector reads.
inline constexpr int versaoMinimaRelogio = 80;

/// What a collection needs besides the cartridge and its two file names.
struct AmbienteColeta {
    QString pastaPrograma; ///< where the output file goes when its own folder cannot be made
    QString pastaDump;     ///< where the raw dump files go
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

/// Outcome of one collection.
struct ResultadoColeta {
    int coletados = 0;    ///< records read less those refused by `ConverterRegistro` (0: failed or none)
    int lidos = 0;        ///< records read; every one is in the dump and, when valid, in the output file
    int linhas = 0;       ///< lines appended to the output file
    QString arquivoSaida; ///< the output file written
    QString arquivoDump;  ///< the raw dump file written
};

/// Empties the cartridge into the output text file: counts the chips, checks the header and the
/// clock's version, reads the records, writes the raw dump and then the lines; tells the operator
/// why nothing was collected. Nothing is erased.
ResultadoColeta Coletar(TIOComp& io, const QString& arquivoSaida, const QString& arquivoLayout,
                        const AmbienteColeta& ambiente, DialogoMensagem& dialogo,
                        ProgressoCartucho& progresso);

/// `Coletar`, then, when records were collected, asks whether to erase them and erases every record
/// read (all are in the dump, the valid ones in the output file); the collection's outcome.
ResultadoColeta coletarEApagar(TIOComp& io, const QString& arquivoSaida, const QString& arquivoLayout,
                               const AmbienteColeta& ambiente, DialogoMensagem& dialogo,
                               ProgressoCartucho& progresso);

/// Erases every record of the cartridge and says how it went; true when it erased.
bool apagarCartuchoInteiro(TIOComp& io, DialogoMensagem& dialogo, ProgressoCartucho& progresso);

/// "Limpar": after the operator's yes, `apagarCartuchoInteiro`; true when it erased.
bool limparCartucho(TIOComp& io, DialogoMensagem& dialogo, ProgressoCartucho& progresso);

} // namespace cronvel::cartucho
