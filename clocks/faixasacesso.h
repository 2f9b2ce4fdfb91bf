#pragma once

#include "core/storage/banco.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cronvel::clocks {

/// Access code of an employee with no band.
inline constexpr int semFaixa = 0;
/// Access code of the white list (always let through).
inline constexpr int codigoListaBranca = 253;
/// Access code of the black list (never let through).
inline constexpr int codigoListaNegra = 254;
/// The highest band number.
inline constexpr int maiorNumeroFaixa = 30000;

/// Access description of an employee on the white list.
QString descricaoListaBranca();
/// Access description of an employee on the black list.
QString descricaoListaNegra();

/// Whether `numero` may name a band: 1 to 30000, except the two list codes.
bool numeroFaixaValido(int numero);
/// The number of a new band: the smallest band number `usados` lacks; nothing when all are taken.
std::optional<int> proximoNumeroFaixa(const QList<int>& usados);
/// The number of a new band of the company; nothing when all are taken.
std::optional<int> proximoNumeroFaixa(const storage::Banco& banco);

/// Weekday abbreviation of DIASEMANA 1 (Monday, "Seg") to 7 (Sunday, "Dom"); empty outside.
QString siglaDiaSemana(int dia);
/// The twelve time fields of a band day in grid order: ENT1_DE, ENT1_ATE, SAI1_DE, ..., SAI3_ATE.
const QStringList& camposHorarioFaixa();

/// The times of one weekday of a band, as kept in HORACION.
struct DiaFaixa {
    int dia = 0;                   ///< 1 Monday .. 7 Sunday
    std::array<QString, 12> horas; ///< in the order of camposHorarioFaixa; empty when not used

    bool operator==(const DiaFaixa&) const = default;
};

/// Accepts an empty time or a time "hh:mm" from 00:00 to 23:59; fails with "Hora inválida!".
Status validarHoraFaixa(const QString& texto);
/// Checks a band about to be written: its number must be a band number.
Status validarFaixa(const storage::Registro& faixa);

/// Writes a new band (HORACESS) with its seven empty days, all or nothing; rowid is the band's row.
storage::Gravacao incluirFaixa(storage::Banco& banco, const storage::Registro& faixa);
/// Writes the changes of an existing band (row `faixa.rowid()`) and creates the days it lacks,
/// leaving the days it has as they are; all or nothing. With `lido` (the band as the person saw it when
/// the edit began) a band another workstation changed meanwhile is refused, not overwritten.
storage::Gravacao alterarFaixa(storage::Banco& banco, const storage::Registro& faixa,
                               const storage::Registro& lido = {});
/// Creates the day rows band `numero` lacks (DIASEMANA 1..7, STRSEMANA, times empty).
storage::Gravacao criarDiasFaixa(storage::Banco& banco, int numero);
/// Deletes a band (row `faixa.rowid()`) and all its days, all or nothing.
storage::Gravacao excluirFaixa(storage::Banco& banco, const storage::Registro& faixa);

/// The seven days of band `numero`, Monday first; a day missing from the table comes empty.
Resultado<std::array<DiaFaixa, 7>> lerDiasFaixa(const storage::Banco& banco, int numero);
/// Checks the times of `dia` and writes them to the stored band `numero` (refused when it is gone).
storage::Gravacao gravarDiaFaixa(storage::Banco& banco, int numero, const DiaFaixa& dia);

/// Direction in which a day's times are copied.
enum class SentidoCopia { ProximoDia, DiaAnterior };
/// The day a copy from `dia` lands on; nothing forward from Sunday or backwards from Monday.
std::optional<int> diaDestinoCopia(int dia, SentidoCopia sentido);
/// Saves `atual` and copies its times over the neighbouring day in `sentido`, all or nothing; from
/// Sunday forward or Monday backwards only the day itself is saved.
storage::Gravacao copiarDiaFaixa(storage::Banco& banco, int numero, const DiaFaixa& atual,
                                 SentidoCopia sentido);
/// Empties the twelve times of day `dia` of band `numero` and saves it.
storage::Gravacao apagarDiaFaixa(storage::Banco& banco, int numero, int dia);

/// What the association window gives an employee.
enum class TipoAssociacao { ListaNegra, ListaBranca, Faixa };

/// The access code and description of an employee (ARQUIVO CODIGOHORARIOACESSO, DESCRICAOACESSO).
struct AcessoFuncionario {
    int codigo = semFaixa;
    QString descricao;

    bool operator==(const AcessoFuncionario&) const = default;
};

/// The access an employee gets; for a band, `faixa` is the chosen HORACESS row (nothing when empty).
std::optional<AcessoFuncionario> acessoPara(TipoAssociacao tipo, const storage::Registro& faixa = {});
/// Writes `acesso` to the employee of ARQUIVO row `rowidFuncionario` at once.
storage::Gravacao associarAcesso(storage::Banco& banco, qint64 rowidFuncionario,
                                 const AcessoFuncionario& acesso);

} // namespace cronvel::clocks
