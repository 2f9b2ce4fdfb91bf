#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace cronvel {
class CampoMascarado;
}

namespace cronvel::intake::ui {

/// "Eliminação de pontos em sequência".
class TfmExcPont : public QDialog {
    Q_OBJECT
public:
    TfmExcPont(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);
    CampoMascarado* campoTolerancia() const { return m_tolerancia; }
public slots:
    void iniciar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    CampoMascarado* m_tolerancia;
    QPushButton* m_inicia;
};

/// "Visualização/Exclusão de Pontos": every punch of a registered employee by date, and the deletion
/// of a date-and-time range.
class TfmExcluiMov : public QDialog {
    Q_OBJECT
public:
    TfmExcluiMov(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }
    QTableWidget* grade() const { return m_grade; }
public slots:
    void confirmar();

private:
    void carregar();
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    QTableWidget* m_grade;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
};

/// "Apagar movimentações do sistema" (supervisor only).
class TfmDelMov : public QDialog {
    Q_OBJECT
public:
    TfmDelMov(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);
public slots:
    void apagar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    CampoMascarado* m_limite;
    QCheckBox* m_feriados;
    QCheckBox* m_observacoes;
    QCheckBox* m_horarioMovel;
    QCheckBox* m_pontos;
};

/// "Exclusão de anormalidades" (hidden entry, supervisor only).
class TfmExcAnormal : public QDialog {
    Q_OBJECT
public:
    TfmExcAnormal(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    CampoMascarado* m_limite;
};

} // namespace cronvel::intake::ui
