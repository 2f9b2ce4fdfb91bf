#pragma once

#include "livro.h"

#include "calc/execucao.h"
#include "calc/ocorrencias.h"
#include "core/dialogo.h"
#include "core/travaempresa.h"

#include <QHash>

#include <memory>
#include <optional>

namespace cronvel::hourbank {

/// The hour bank following a report run: each computed employee whose parameter set has the bank on gets
/// the credits and debits of the run's dates written to DIABANCO (dates of a closed bank month, and dates
/// of the company's closed period, stay as they are), all in one transaction kept only when the run
/// completes. A run that does not report every weekday and holiday leaves the bank alone, since the dates it
/// leaves out would lose their movements. When no parameter set uses the bank it costs one query.
class ApuracaoBanco : public calc::OuvinteExecucao {
public:
    ApuracaoBanco(storage::Banco& empresa, Dialogo& dialogo);
    ~ApuracaoBanco() override;

    Status iniciar(const Periodo& periodo, const calc::DiasRelatorio& dias) override;
    /// A compensation day off excuses its date (an observation "Folga (banco de horas)" when the date has
    /// none): the day is paid with credit, so it is neither an absence to debit nor one that costs the
    /// week its weekly rest.
    void preparar(calc::EntradaCalculo& entrada) override;
    Status calculado(const calc::EntradaCalculo& entrada, const calc::ResultadoPeriodo& resultado) override;
    Status concluir() override;

    /// Employees whose bank the run wrote.
    int funcionariosApurados() const { return m_apurados; }
    /// Whether the run left the bank alone (no set uses it, weekdays left out, or the lock was refused).
    bool inativa() const { return !m_ativa; }
    /// Whether the last run's bank was written in full (concluir kept it).
    bool concluida() const { return m_concluida; }

private:
    storage::Banco& m_banco;
    Dialogo& m_dialogo;
    LivroBanco m_livro;
    bool m_ativa = false;
    bool m_concluida = false;
    int m_apurados = 0;
    std::unique_ptr<TravaEmpresa> m_trava;
    std::optional<storage::Transacao> m_transacao;
    QHash<QString, QDate> m_fechados;
    QDate m_fechamentoEmpresa; ///< the company's periods are closed up to it (null when none is)
    QHash<QString, QList<MovimentoDia>> m_existentes;
    QHash<QString, QHash<QDate, int>> m_autorizadas;
};

/// The days of the "Extras não autorizadas" report without what EXTRAUTO authorised: a day's authorised
/// minutes are taken from its overtime first, then from its night overtime; a day left without any goes.
QList<calc::DiaOcorrencia> semExtrasAutorizadas(const QList<calc::DiaOcorrencia>& dias,
                                                const QHash<QString, QHash<QDate, int>>& autorizadas);

/// Authorises `minutos` of overtime for an employee's date (EXTRAUTO; 0 removes the authorisation).
Status autorizarExtras(storage::Banco& empresa, const QString& matricula, const QDate& dia, int minutos,
                       const QString& motivo);

/// One row of EXTRAUTO: overtime authorised for an employee's date, with its reason.
struct ExtraAutorizada {
    QDate data;
    int minutos = 0;
    QString motivo;
};

/// The overtime authorised for employee `matricula`, by date.
Resultado<QList<ExtraAutorizada>> listarExtrasAutorizadas(const storage::Banco& empresa,
                                                          const QString& matricula);

/// The note a compensation day off leaves on its date.
inline QString notaFolga() {
    return QStringLiteral("Folga (banco de horas)");
}

/// Minutes of overtime authorised for one date, "hh:mm" of EXTRAUTO.HORAS; 0 when unreadable.
int lerAutorizadas(const QString& horas);

/// The EXTRAUTO rows of the dates `de` to `ate`: minutes authorised by employee and date.
Resultado<QHash<QString, QHash<QDate, int>>> extrasAutorizadas(const storage::Banco& empresa, const QDate& de,
                                                               const QDate& ate);

} // namespace cronvel::hourbank
