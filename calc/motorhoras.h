#pragma once

#include "horarios.h"
#include "parametros.h"

#include "core/storage/resultado.h"

#include <QChar>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace cronvel::calc {

/// One punch of the employee: its date, its time in minutes of the day and the time text as printed (as
/// punched, followed by marcaInserida() when a person inserted it).
struct Batida {
    QDate dia;
    int minuto = 0;
    QString hora;
};

/// The observation of one employee's date (an OBSS row) as the computation reads it.
struct Observacao {
    QString texto;
    bool abona = false;
    int faltas = 0; ///< FALTAS in minutes; 0 when unreadable
};

/// The employee fields the computation needs.
struct Funcionario {
    QString matricula;
    QString nome;
    QString horario;   ///< FAIXAHORARIO
    QString parametro; ///< PARAMETRO
};

/// The computed hours of one employee on one date (a TBTEMP row), or the period totals when `data` is
/// not valid. Durations in whole minutes.
struct DayResult {
    QString matricula;
    QDate data;
    QString nota;  ///< Tipo: the observation text
    QString ponto; ///< the punch text, "Falta", "Feriado", a weekday name or "TOTAIS"
    QChar marcador; ///< HORARIO: 'F', 'M' or null
    int trabalhado = 0;
    int extra = 0;
    int atraso = 0;
    int falta = 0;
    int noturno = 0;      ///< H_trab_an: night hours inside the schedule plus night overtime
    int extraNoturno = 0; ///< H_extra_an
    PorTipoEFaixa<int> faixas{};
    PorTipoEFaixa<int> faixasNoturnas{};
    std::shared_ptr<const RotulosFaixas> rotulos;
    int dsr = 0; ///< H_dsr: weekly rest lost, on the week's closing row
    int intervalo = 0; ///< H_intervalo: minutes missing from the day's rest break
    int interjornada = 0; ///< H_interjornada: minutes missing from the 11 hours since the last working day

    bool ehTotais() const { return !data.isValid(); }
};

/// A column of the labour-law options, stored after the bands and their labels.
struct ColunaLegal {
    const char* campo;   ///< TBTEMP column
    const char* legenda; ///< its line in the mirror's summary
    int DayResult::*minutos;
};
constexpr int quantasColunasLegais = 3;
/// The labour-law columns in TBTEMP order.
const std::array<ColunaLegal, quantasColunasLegais>& colunasLegais();

/// Sums over every employee of a run.
struct TotaisGerais {
    int trabalhado = 0;
    int extra = 0;
    int atraso = 0;
    int falta = 0;
    int noturno = 0;
    int extraNoturno = 0;
};

/// Everything the computation of one employee's period reads, already loaded.
struct EntradaCalculo {
    Funcionario funcionario;
    Parametros parametros;
    std::shared_ptr<const ResolvedorHorario> horarios; ///< also carries the report's weekday choices
    QList<Batida> batidas; ///< distinct punches from the start to the day after the end, by date and time
    QHash<QDate, Observacao> observacoes;
    bool noturnoNoHorario = false; ///< mirror option Espelho_trabAdN
    QDate inicio;
    QDate fim;
};

/// The reported dates of one employee in order, and the totals row.
struct ResultadoPeriodo {
    QList<DayResult> dias;
    DayResult totais;
};

/// The daily hours engine: turns an employee's punches into worked hours, overtime by type and band,
/// night hours and absence, date by date, and keeps the grand totals of a run.
class MotorHoras {
public:
    void zerarTotaisGerais() { m_totais = {}; }
    const TotaisGerais& totaisGerais() const { return m_totais; }

    /// Computes one employee's period and adds it to the grand totals. Fails, adding nothing, when a
    /// date's schedule cannot be placed on the time line.
    Resultado<ResultadoPeriodo> calcular(const EntradaCalculo& entrada);

private:
    TotaisGerais m_totais;
};

/// The minutes a day's schedule plans, with the reduced night hour counted when the parameters ask for it
/// (a night minute worth 8/7 of a minute), as the computation owes them.
int jornadaPrevista(const DaySchedule& dia, const Parametros& parametros);

/// "hh:mm" of a duration, with at least `digitosHora` hour digits (more when needed).
QString textoDuracao(int minutos, int digitosHora = 2);

} // namespace cronvel::calc
