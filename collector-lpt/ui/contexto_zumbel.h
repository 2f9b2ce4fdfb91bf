#pragma once

#include "coleta_zumbel.h"
#include "iocomp.h"
#include "mensagens_zumbel.h"
#include "progresso_cartucho.h"

#include <QList>
#include <QSettings>

namespace cronvel::cartucho {

/// What the collector's windows share for the whole run; everything outlives the windows.
struct ContextoZumbel {
    TIOComp& io;
    DialogoMensagem& dialogo;
    ProgressoCartucho& progresso;
    QSettings& configuracao;
    QList<int> portas;       ///< parallel ports present, 1 for LPT1 ...
    AmbienteColeta ambiente; ///< program folder and dump folder of the collections
};

} // namespace cronvel::cartucho
