#pragma once

#include "storage/banco.h"
#include "storage/resultado.h"

#include <QString>

#include <memory>

namespace cronvel {

/// Where the program folder and CRONVEL.INI are: the command-line option first, then the
/// environment, then the platform default.
struct Caminhos {
    QString pastaPrograma;
    QString arquivoIni;

    /// `home`/`ini`: values of --home and --ini (empty when absent). The environment gives
    /// CRONVEL_HOME, CRONVEL_INI and XDG_CONFIG_HOME; `pastaExecutavel` is the folder of the program.
    static Caminhos resolver(const QString& home, const QString& ini, const QString& pastaExecutavel);
};

/// The program folder and the places under it.
namespace pasta {

QString dados(const QString& pastaPrograma);
/// "DADOS/E" + code: the data folder of a company.
QString empresa(const QString& pastaPrograma, const QString& codigo);
QString temp(const QString& pastaPrograma);
QString fotos(const QString& pastaPrograma);
QString regant(const QString& pastaPrograma);

/// Creates what a program folder needs and is missing: its folders, its own tables, the template and
/// the TEMP database. Existing data is left as it is.
Status preparar(const QString& pastaPrograma);

/// Prepares the program folder and opens its own database.
Resultado<std::shared_ptr<storage::Banco>> abrirPreparada(const QString& pastaPrograma);

} // namespace pasta
} // namespace cronvel
