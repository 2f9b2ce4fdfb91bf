#pragma once

#include "storage/banco.h"
#include "storage/base.h"
#include "storage/resultado.h"

#include <QString>

#include <memory>

namespace cronvel {

class Dialogo;

/// Where the program folder and CRONVEL.INI are: the command-line option first, then the
/// environment, then the platform default.
struct Caminhos {
    /// What chose the program folder.
    enum class Origem { Opcao, Ambiente, ConfiguracaoSistema, PastaDoUsuario, PastaDoExecutavel };

    QString pastaPrograma;
    QString arquivoIni;
    Origem origem = Origem::Opcao;

    /// `home`/`ini`: values of --home and --ini (empty when absent). The environment gives
    /// CRONVEL_HOME, CRONVEL_INI and XDG_CONFIG_HOME; `pastaExecutavel` is the folder of the program.
    static Caminhos resolver(const QString& home, const QString& ini, const QString& pastaExecutavel);
    /// The same with the installation told apart by the caller: in a build tree (`instalado` false) the
    /// program folder defaults to `pastaExecutavel`; installed, to the `PASTA=` of `configuracaoSistema`
    /// (the machine's shared folder), else `$XDG_DATA_HOME/cronvel`.
    static Caminhos resolver(const QString& home, const QString& ini, const QString& pastaExecutavel,
                             bool instalado, const QString& configuracaoSistema);

    /// The default folder of an installed program, made on its first start; every other one must exist.
    bool criadaNaPrimeiraExecucao() const { return origem == Origem::PastaDoUsuario; }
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

/// Reads section [BASE] of the INI of `caminhos` (MOTOR=sqlite|postgresql, SERVIDOR, PORTA, BANCO,
/// USUARIO) and makes the program folder's databases open on it. A missing section is the embedded
/// engine; an unknown engine name is refused with a message.
Resultado<storage::ConfiguracaoBase> lerBase(const Caminhos& caminhos);
Status configurarBase(const Caminhos& caminhos, const QString& senha = {});
/// `configurarBase`, then, on a server, a first connection: when the server wants a password that the
/// client library's own conventions did not give, it is asked through `dialogo` (three tries).
Status conectarBase(const Caminhos& caminhos, Dialogo& dialogo);
/// Writes `base` into section [BASE] of the INI at `arquivoIni` (never the password).
bool gravarBase(const QString& arquivoIni, const storage::ConfiguracaoBase& base);

/// Prepares the program folder and opens its own database.
Resultado<std::shared_ptr<storage::Banco>> abrirPreparada(const QString& pastaPrograma);

} // namespace pasta
} // namespace cronvel
