#pragma once

#include "conversor_registros.h"
#include "mostrar.h"

#include <QString>

namespace cronvel::coletor {

/// The collector's folders: where it runs from and where it leaves its files.
struct PastasDalvex {
    QString pastaPrograma; ///< folder of the program and of the files shipped with it
    QString pastaTrabalho; ///< documents subfolder "Dalvex"
    QString pastaMDalvex;  ///< documents subfolder "MDalvex", exchange folder when not privileged
    bool privilegiado = false;

    /// Folder of the files exchanged in command operation.
    QString pastaTroca() const { return privilegiado ? pastaPrograma : pastaMDalvex; }

    /// Folders of this run: program folder from CRONVEL_HOME, else where the collector's files were
    /// installed (`pastaArquivosInstalados`); the others under the documents folder.
    static PastasDalvex doSistema();
};

/// Where the files shipped with the collector lie: `<prefixo>/share/cronvel` beside an installed
/// `<prefixo>/bin` (the management program's core has the same rule), else the executable's folder.
QString pastaArquivosInstalados(const QString& pastaExecutavel);

/// Whether the current user may write into `pastaPrograma` (the collector's administrative rights).
bool calcularPrivilegiado(const QString& pastaPrograma);

/// The collector's settings, stored per user with a system-wide fallback.
struct ConfiguracaoDalvex {
    int portaParalela = 888;
    QString arquivoSaida;
    QString arqPersonal;
    QString arquivoIdioma;
    int modoComunicacao = 0;
    bool descriptografia = false;
    QString arquivoT;

    /// Defaults of a first run, with the files under `pastaTrabalho`.
    static ConfiguracaoDalvex padrao(const QString& pastaTrabalho);
};

/// Reads the settings: system-wide values first, then the user's, writing every value the user
/// does not have yet so that the next run finds them.
ConfiguracaoDalvex lerConfiguracao(const QString& pastaTrabalho);

/// Notices the shell shows even in command operation.
class AvisoDireto {
public:
    virtual ~AvisoDireto() = default;
    virtual void avisar(const QString& texto) = 0;
};

/// Creates `pastaTrabalho` and copies into it the layout files of the program folder it lacks.
void prepararPastaTrabalho(const PastasDalvex& pastas, AvisoDireto& aviso);

/// Copies `nome` from the program folder into `pasta` when it is not there; false when missing
/// after that.
bool copiarSeFaltar(const QString& pastaPrograma, const QString& pasta, const QString& nome);

/// Output, layout and dump folder of a serial collection: the program folder when privileged,
/// else "registrosDX.txt" in `MDalvex` (with the default layout copied there) and dumps in
/// `pastaTrabalho`.
ConfiguracaoConversao configuracaoColetaSerial(const PastasDalvex& pastas, const ConfiguracaoDalvex& configuracao,
                                              bool textosEmEspanhol);

} // namespace cronvel::coletor
