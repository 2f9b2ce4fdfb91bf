#pragma once

#include "dialogo.h"
#include "storage/banco.h"

#include <QList>
#include <QString>

#include <optional>

namespace cronvel {

/// A holiday that falls on the same day every year.
struct FeriadoFixo {
    int dia;
    int mes;
    QString descricao;
};

/// The fixed national holidays the generator adds, in calendar order.
const QList<FeriadoFixo>& feriadosFixos();

/// The question asked before generating: Deseja gerar os feriados do ano de "2024"?
QString perguntaGerarFeriados(int ano);

/// Adds to FERIADOS every fixed holiday of `ano` whose date is not there yet (a date already there
/// keeps its row as it is), in one transaction. Gives how many rows were added.
Resultado<int> gerarFeriados(storage::Banco& banco, int ano);

/// "Processar": checks the typed year (four digits), asks the question and generates. Nothing when
/// the year was refused (with a message) or the answer was No; else how many rows were added.
std::optional<int> processarFeriados(storage::Banco& banco, Dialogo& dialogo, const QString& anoDigitado);

} // namespace cronvel
