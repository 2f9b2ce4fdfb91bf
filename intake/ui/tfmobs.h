#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace cronvel {
class CampoMascarado;
}

namespace cronvel::intake::ui {

/// "Observações": justifies a period for one employee or, confirmed, for all of them.
class TfmObs : public QDialog {
    Q_OBJECT
public:
    TfmObs(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);

    QLineEdit* campoMatricula() const { return m_matricula; }
    QLineEdit* campoCodigo() const { return m_codigo; }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }
    QLabel* rotuloDescricao() const { return m_descricao; }

    /// Fills the employee and the period, as the day view opens the window on the day in view.
    void definirFuncionario(const QString& matricula, const QString& nome);
    void definirPeriodo(const QDate& inicio, const QDate& fim);

public slots:
    void confirmar();
    void eliminar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aoMudarCodigo(const QString& codigo);

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QLineEdit* m_matricula;
    QLineEdit* m_nome;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    QLineEdit* m_codigo;
    QLabel* m_descricao;
    QCheckBox* m_anular;
    CampoMascarado* m_horas;
    CampoMascarado* m_faltas;
};

} // namespace cronvel::intake::ui
