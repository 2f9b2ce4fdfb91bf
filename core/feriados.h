#pragma once

#include "dialogo.h"
#include "storage/banco.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace cronvel {

/// A holiday that falls on the same day every year.
struct FeriadoFixo {
    int dia;
    int mes;
    QString descricao;
    int desde = 0; ///< first year the holiday exists; 0 for always
};

/// The fixed national holidays the generator adds, in calendar order.
const QList<FeriadoFixo>& feriadosFixos();

/// A date that moves with Easter, offered by the generator with a tick box of its own.
struct FeriadoMovel {
    int diasDaPascoa; ///< days from Easter Sunday
    QString descricao;
};

/// Carnival Monday and Tuesday (optional points), Good Friday and Corpus Christi, in that order.
const std::array<FeriadoMovel, 4>& feriadosMoveis();
/// Which movable dates to generate, in the order of feriadosMoveis().
using EscolhaMoveis = std::array<bool, 4>;

/// Easter Sunday of a Gregorian year.
QDate pascoa(int ano);

/// The holidays the generator writes for `ano`: the fixed ones of that year and the chosen movable ones.
QList<QPair<QDate, QString>> feriadosDoAno(int ano, const EscolhaMoveis& moveis = {});

/// The question asked before generating: Deseja gerar os feriados do ano de "2024"?
QString perguntaGerarFeriados(int ano);

/// Adds to FERIADOS every fixed holiday of `ano` whose date is not there yet (a date already there
/// keeps its row as it is), in one transaction. Gives how many rows were added.
Resultado<int> gerarFeriados(storage::Banco& banco, int ano, const EscolhaMoveis& moveis = {});

/// "Processar": checks the typed year (four digits), asks the question and generates. Nothing when
/// the year was refused (with a message) or the answer was No; else how many rows were added.
std::optional<int> processarFeriados(storage::Banco& banco, Dialogo& dialogo, const QString& anoDigitado,
                                     const EscolhaMoveis& moveis = {});

} // namespace cronvel
