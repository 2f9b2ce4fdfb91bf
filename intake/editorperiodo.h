#pragma once

#include "manutencao.h"

#include "core/dialogo.h"
#include "core/storage/banco.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace cronvel::intake {

/// One day of the period editor: a row of the work table TEMP.
struct DiaPeriodo {
    qint64 rowid = 0; ///< the TEMP row
    QDate data;
    QString dia;
    std::array<QString, 4> pontos;
    std::array<QString, 4> altera;
    QString codobs;
    QString obs;
    bool abono = false;
    QString horas;
    QString faltas;
    /// Punches of the day beyond the fourth (time, mark): not shown, written back as they were.
    QList<std::pair<QString, QString>> excedentes;
};

/// The warning of a loaded period with days of more than four punches, in the singular for one day.
QString mensagemDiasComMaisDeQuatro(const QStringList& dias);

/// The period editor ("Manutenção de pontos"): loads an employee's punches and observations of a
/// period into the work table TEMP, one row per day, lets them be edited and writes the period back.
/// It is empty, loaded and saved, or loaded with unsaved changes.
class EditorPeriodo {
public:
    /// `autor` is who the trail names for the changes saved.
    EditorPeriodo(std::shared_ptr<storage::Banco> empresa, std::shared_ptr<storage::Banco> temp, Dialogo& dialogo,
                  Autor autor);

    bool carregado() const { return m_carregado; }
    bool alterado() const { return m_alterado; }
    QString matricula() const { return m_matricula; }
    const QList<DiaPeriodo>& dias() const { return m_dias; }

    /// Checks the period and the employee (with the messages of each refusal) and loads the period.
    /// Days holding more than four punches are named in a warning; their extra punches are kept. Days of
    /// the closed period are shown but refuse every change.
    Status carregar(const QString& matricula, const QString& textoInicio, const QString& textoFim);
    /// Empties the editor (the grid is closed).
    void fechar();

    /// Types a punch into column `coluna` (0 to 3) of day `linha`, which marks it "*". An empty text
    /// clears the punch; a text that is no "hh:mm" time of day is refused with the warning of a wrong
    /// time and changes nothing. The same rule holds for the hours to forgive and to cancel.
    Status definirPonto(int linha, int coluna, const QString& hora);
    /// Chooses or types the occurrence of a day: the text before the first "-", without its trailing
    /// blank, is the code; a known code fills the day's settings, anything else empties them.
    Status escolherOcorrencia(int linha, const QString& texto);
    /// Toggles the day's Abono; an empty Horas becomes "00:00".
    Status alternarAbono(int linha);
    Status definirHoras(int linha, const QString& horas);
    Status definirFaltas(int linha, const QString& faltas);

    /// "Nenhum" followed by "code - description" for each occurrence.
    QStringList opcoesOcorrencia() const;

    /// The unsaved-state question; with `soSeAlterado` false it is asked whenever a grid is loaded.
    /// Yes saves, No drops the changes, Cancelar keeps them. False (stay in the editor) when the
    /// person cancelled or the save failed.
    bool perguntarSalvar(bool soSeAlterado);
    /// "&Grava": asks "Confirma o lançamento?" and saves on Yes.
    Status gravarConfirmando();
    /// Rewrites the employee's punches and observations of the period's open days from the rows, in one
    /// transaction with the trail of the punches changed; asks the reason once when any changed (called
    /// off: nothing is written and the error is empty). Refused when the period changed since it was
    /// loaded, or the closing moved over it.
    Status gravar();

    /// The status-line text of a grid column (field name of TEMP).
    static QString ajudaDaColuna(const QString& campo);

private:
    /// The employee's stored punches and notes of the loaded period, one line each, in a fixed order.
    Resultado<QStringList> retratoDoPeriodo(const QString& matricula, const QDate& inicio, const QDate& fim) const;
    Status recriarTrabalho();
    void gravarLinha(int linha);
    /// Refuses, with the warning of a wrong time, a non-empty text that is no "hh:mm" time of day.
    Status conferirHora(int linha, const QString& texto);
    /// Refuses, with the closed-period warning, a change of a day of the closed period.
    Status conferirDiaAberto(int linha);
    /// The trail rows of the punches changed in the rows against the period as loaded.
    QList<Tratamento> tratamentosDoPeriodo() const;

    std::shared_ptr<storage::Banco> m_empresa;
    std::shared_ptr<storage::Banco> m_temp;
    Dialogo& m_dialogo;
    Autor m_autor;
    QString m_matricula;
    QDate m_inicio;
    QDate m_fim;
    QList<DiaPeriodo> m_dias;
    /// The period's stored punches and notes as they were loaded; a save finds them so or is refused.
    QStringList m_retrato;
    /// The closing in force when the period was loaded.
    QDate m_fechamento;
    bool m_carregado = false;
    bool m_alterado = false;
};

} // namespace cronvel::intake
