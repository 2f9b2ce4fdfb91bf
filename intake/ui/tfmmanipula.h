#pragma once

#include "intake/editorperiodo.h"

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cronvel {
class CampoMascarado;
}

namespace cronvel::intake::ui {

/// "Manutenção de pontos": the period editor of one employee, with the remembered period.
class TfmManipula : public QDialog {
    Q_OBJECT
public:
    TfmManipula(Sessao& sessao, Dialogo& dialogo, QWidget* pai = nullptr);

    EditorPeriodo& editor() { return m_editor; }
    QTableWidget* grade() const { return m_grade; }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }
    QPushButton* botaoGrava() const { return m_grava; }
    /// Chooses the employee as the pick list would (name, matrícula and schedule).
    void definirFuncionario(const storage::Registro& funcionario);

public slots:
    void previsualizar();
    void gravar();
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarDias();
    void aoEditarCelula(int linha, int coluna);
    void escolher();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    EditorPeriodo m_editor;
    QString m_matricula;
    QLineEdit* m_nome;
    QLabel* m_horario;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    QTableWidget* m_grade;
    QLabel* m_ajuda;
    QPushButton* m_grava;
    bool m_mostrando = false;
};

} // namespace cronvel::intake::ui
