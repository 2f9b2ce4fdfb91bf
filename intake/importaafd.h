#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace cronvel::intake {

/// The outcome of importing one AFD, as the status shows it.
struct ContagemAfd {
    int importados = 0;
    int jaImportados = 0;       ///< records of an NSR imported before
    int pessoaDesconhecida = 0; ///< punches of a person the employee register does not know (by PIS/CPF)
    int danificados = 0;        ///< records not read: wrong length, bad check digits, unreadable fields
    int outrosTipos = 0;        ///< records of other types (company, clock adjustment, employee, events)
    int emPeriodoFechado = 0;   ///< punches dated in the closed period: kept as originals, not in PONTOS
    QStringList desconhecidas;  ///< one line per unknown person, the number masked but its last 3 digits
    QStringList avisos;         ///< what the reader noticed: trailer counts, hash chain, damaged records
    QString relogio;            ///< the clock's code in RELOGIOS
    bool relogioNovo = false;   ///< the clock was registered by this import
    QString copiaRegant;        ///< the REGANT copy of what was imported, full path
    QString guardado;           ///< where the AFD was kept unchanged, full path
};

/// The status lines of an AFD import: imported, already imported, unknown person, damaged, other types,
/// and the punches refused for a closed period when there were any.
QStringList textoStatusAfd(const ContagemAfd& contagem);

/// The report of one imported file: its name, the status lines indented, the unknown persons and the
/// reader's notes; the headless command prints it and the window shows it in the import note.
QStringList relatorioImportacaoAfd(const QString& arquivo, const ContagemAfd& contagem);

/// Imports the legal punch files (AFD) of certified clocks into the open company's PONTOS. One file is
/// one transaction with its REGANT copy; the file itself is kept unchanged under AFD/E<code> of the
/// program folder. A punch is known by (clock identification, NSR): importing a file again adds nothing,
/// and a punch of an unknown person waits in PENDAFD until the register knows the person and the file
/// is imported again.
class ImportadorAfd {
public:
    ImportadorAfd(Sessao& sessao, Dialogo& dialogo);

    /// Replaces the clock (tests: a fixed "now").
    void definirRelogio(std::function<QDateTime()> relogio) { m_relogio = std::move(relogio); }

    /// Imports one AFD; refused (nothing written) when it has no header, is of another employer, or
    /// its NSRs restart below those already imported from the same clock.
    Resultado<ContagemAfd> importar(const QString& caminho);

private:
    QDateTime agora() const { return m_relogio ? m_relogio() : QDateTime::currentDateTime(); }

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    std::function<QDateTime()> m_relogio;
};

/// The folder where the AFDs of company `codigo` are kept: program folder + "AFD/E" + code.
QString pastaAfd(const QString& pastaPrograma, const QString& codigo);

} // namespace cronvel::intake
