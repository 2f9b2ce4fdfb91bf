#pragma once

#include "configuracao.h"

#include <QString>
#include <QStringList>

namespace cronvel {

/// What the general settings window shows. On this platform a "drive" is a mounted volume (its root
/// folder) and the database "unit" is the folder that holds DADOS; values left by an installation of
/// the old platform (a bare drive letter) stand for the defaults.
struct ConfiguracoesGerais {
    QString unidade;      ///< folder holding DADOS
    QString driveImagens; ///< root of the volume of the photo folder
    QString imagens;      ///< photo folder
    QString avisoDrive;   ///< not empty when the stored photo drive could not be read
    QString erroPasta;    ///< not empty when the stored photo folder could not be opened

    /// Reads [BASE] and checks the photo drive and folder, falling back to the defaults.
    static ConfiguracoesGerais carregar(const Configuracao& config, const QString& pastaPrograma);
    /// The database folder [BASE] UNIDADE names (a bare drive letter stands for the program folder).
    static QString unidadeDe(const Configuracao& config, const QString& pastaPrograma);
    /// Writes UNIDADE, DRIVEIMAGENS and IMAGENS.
    void gravar(Configuracao& config) const;
};

/// Roots of the mounted volumes that can be read, the "drives" of this machine.
QStringList volumesDisponiveis();
/// Root of the volume that holds `caminho`.
QString volumeDe(const QString& caminho);

/// Whether `unidade` holds a database: its template employee table.
bool existeBaseDeDados(const QString& unidade);

QString mensagemDriveIlegivel(const QString& drive, const QString& padrao);
QString mensagemPastaIlegivel(const QString& pasta);
extern const QString mensagemSemBaseDeDados;

} // namespace cronvel
