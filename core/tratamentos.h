#pragma once

#include "senhas.h"
#include "storage/banco.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace cronvel {

/// Who makes a change: the operator level of the run, the system user and the workstation.
struct Autor {
    QString nivel;
    QString usuario;
    QString estacao;

    /// The person logged in at this workstation, working at `nivel`.
    static Autor local(NivelOperador nivel);
};

/// What a row of the trail records.
enum class TipoTratamento : char {
    Inserida = 'I',       ///< a mark a person added
    Desconsiderada = 'D', ///< a mark a person took out of the working set
    Alterada = 'A',       ///< a mark whose time a person changed (the old time disregarded, the new inserted)
    Preassinalada = 'P',  ///< an interval written from the schedule, not punched
    Fechamento = 'F',     ///< a period closed up to DIA
    Reabertura = 'R',     ///< the last closing undone
};

/// One row of the trail. Times are "hh:mm"; `antes` is empty for an insert, `depois` for a disregard.
struct Tratamento {
    QString matricula;
    QDate dia;
    QString antes;
    QString depois;
    TipoTratamento tipo = TipoTratamento::Inserida;
    QString motivo;
};

/// Appends `tratamentos` to the trail, stamped with `autor` and the present time. Runs in the caller's
/// transaction, so that the change and its record stand or fall together.
Status registrarTratamentos(storage::Banco& banco, const Autor& autor, const QList<Tratamento>& tratamentos);

/// The trail rows of a day a person changed from the times `antes` to the times `depois` (repeated
/// times count once each): a time that left and one that came, paired in time order, are a change;
/// the rest are disregards and inserts.
QList<Tratamento> tratamentosDoDia(const QString& matricula, const QDate& dia, QStringList antes, QStringList depois,
                                   const QString& motivo);

/// Whether `tratamentos` hold a change that needs a reason (every mark inserted, disregarded or changed).
bool exigeMotivo(const QList<Tratamento>& tratamentos);

/// Message when a person would save a treatment without a reason.
QString mensagemMotivoObrigatorio();

/// Title and label of the box that asks for the reason of a save.
QString tituloMotivo();
QString rotuloMotivo();

/// The descriptions of the standard reasons (MOTIVOS), in description order.
QStringList motivosPadrao(const storage::Banco& banco);

/// Asks the person, once, for the reason of a save through `dialogo`, offering the standard reasons.
/// Nothing when called off; an empty answer is refused with `mensagemMotivoObrigatorio()` and asked again.
std::optional<QString> perguntarMotivo(class Dialogo& dialogo, const storage::Banco& banco);

/// Where a run of original marks came from.
struct OrigemMarcacoes {
    QString tipo;    ///< "dalvex", "zumbel", "tmd", "afd", "cartao", "direta", "recuperacao", "anterior" (12 at most)
    QString arquivo; ///< the file's name, when the marks came from one
    QString relogio; ///< the clock's identification, when known
    QDateTime importacao = QDateTime::currentDateTime();
};

/// Appends original marks in batches, inside the caller's transaction.
class LoteOriginais {
public:
    LoteOriginais(storage::Banco& banco, const OrigemMarcacoes& origem);
    const Status& preparacao() const { return m_lote.preparacao(); }
    /// The clock of the marks that follow (a file may name several).
    void definirRelogio(const QString& relogio);
    /// `nsr` is the clock's record number when known (null otherwise).
    storage::Gravacao inserir(const QString& matricula, const QDate& dia, const QString& hora, const QVariant& nsr = {});

private:
    storage::InsercaoLote m_lote;
    QVariantList m_valores;
};

/// Makes every mark of PONTOS an original of origin "anterior": the start of the originals of a company
/// whose marks were kept before the originals were.
Status adotarPontosComoOriginais(storage::Banco& banco);

/// A mark an employee's day no longer holds, with the reason of the trail (empty when none was given).
struct MarcacaoDesconsiderada {
    QString hora;
    QString motivo;
};

/// What the mirror shows of a treated day: the times of PONTOS a person inserted (or changed into) and
/// the day's originals a person took out.
struct DiaTratado {
    QStringList inseridas;
    QList<MarcacaoDesconsiderada> desconsideradas;
};

/// Key of an employee's day.
QString chaveDia(const QString& matricula, const QDate& dia);

/// The treated days of the period [inicio, fim] (of one employee, or of everyone when `matricula` is
/// empty), by chaveDia. Only days with a row in the trail can hold treated marks.
Resultado<QHash<QString, DiaTratado>> diasTratados(const storage::Banco& banco, const QDate& inicio, const QDate& fim,
                                                   const QString& matricula = {});

/// Letter shown beside an inserted time, and the legend of the marks.
QString marcaInserida();
QString legendaTratamentos();

/// What a purge of originals and trail before `limite` would remove.
struct ContagemExpurgo {
    int originais = 0;
    int tratamentos = 0;
};

/// The first day kept by a retention of `anos` years counted back from `hoje`.
QDate limiteDeRetencao(const QDate& hoje, int anos);
/// The legal minimum retention, in years.
constexpr int retencaoMinimaAnos = 5;
Resultado<ContagemExpurgo> contarExpurgo(const storage::Banco& banco, const QDate& limite);
/// Removes the originals and trail rows dated before `limite`, in one transaction.
Resultado<ContagemExpurgo> expurgar(storage::Banco& banco, const QDate& limite);

} // namespace cronvel
