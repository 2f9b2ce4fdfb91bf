#pragma once

#include "tratamentos.h"

#include <QDate>
#include <QString>

namespace cronvel {

/// What the purge of old originals and trail rows decides and says, around contarExpurgo and expurgar.

/// The first day a purge keeping `anos` years keeps; refused below the legal minimum (retencaoMinimaAnos).
Resultado<QDate> limiteDoExpurgo(int anos, const QDate& hoje = QDate::currentDate());

/// Why a retention shorter than the legal minimum is refused.
QString mensagemRetencaoMinima();

/// What a purge before `limite` would remove, in words.
QString descricaoExpurgo(const ContagemExpurgo& contagem, const QDate& limite);

/// The confirmation asked before removing what `contagem` counts.
QString perguntaExpurgo(const ContagemExpurgo& contagem, const QDate& limite);

/// Told when a purge is done.
QString mensagemExpurgoConcluido(const ContagemExpurgo& removidos);

} // namespace cronvel
