#pragma once

#include "storage/banco.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace cronvel {

/// What the closing window and command show and ask, around the closing rules of fechamento.h.

/// The date a closing is suggested up to: the last day of the month before `hoje`'s.
QDate sugestaoFechamento(const QDate& hoje);

/// The closing in force, in words ("Período fechado até ..." or that none is).
QString textoSituacaoFechamento(const QDate& fechamento);

/// The confirmation asked before closing up to `ate`.
QString perguntaFechamento(const QDate& ate);

/// Title and label of the box that asks why the closing up to `ate` is reopened.
QString tituloReabertura();
QString rotuloReabertura(const QDate& ate);

/// Told after a reopening of the closing up to `reaberto`; `vigente` is the closing that holds now.
QString mensagemReabertura(const QDate& reaberto, const QDate& vigente);

/// "Nível: usuário@estação" of a trail row; empty when the row is gone (purged).
QString textoAutorTrilha(const QString& nivel, const QString& usuario, const QString& estacao);

/// One closing of the company with who made it and, once reopened, who reopened it and why.
struct RegistroFechamento {
    QDate ate;
    QDateTime fechadoEm;
    QString fechadoPor;
    bool reaberto = false;
    QDateTime reabertoEm;
    QString reabertoPor;
    QString motivo;
};

/// Every closing, latest first, each joined to its rows of the trail (closing "F", reopening "R").
Resultado<QList<RegistroFechamento>> historicoFechamentos(const storage::Banco& banco);

} // namespace cronvel
