#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/storage/cursor.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace cronvel {
class CampoMascarado;
}

namespace cronvel::intake::ui {

/// The first tab ("&Gerenciamento"): the day view of one employee's punches and observation, with
/// "Gra&va", "Co&nsiste", the justification window and the import note. The employee cursor is the
/// main window's (employees by matrícula).
class VisaoDia : public QWidget {
    Q_OBJECT
public:
    VisaoDia(Sessao& sessao, Dialogo& dialogo, std::function<storage::Cursor*()> funcionarios,
             QWidget* pai = nullptr);

    CampoMascarado* campoDia() const { return m_dia; }
    QLineEdit* campoObservacao() const { return m_observacao; }
    QTableWidget* gradePontos() const { return m_pontos; }
    QLabel* rotuloErroData() const { return m_erroData; }
    QLabel* rotuloDiaSemana() const { return m_diaSemana; }
    QPlainTextEdit* nota() const { return m_nota; }
    /// Room under the import note for the "Verificar" list of the employee register.
    QVBoxLayout* areaVerificar() const { return m_areaVerificar; }
    /// How "Consiste" runs with every shared cursor closed (the main window's maintenance).
    void definirManutencao(std::function<void(const std::function<void()>&)> manutencao) {
        m_manutencao = std::move(manutencao);
    }

public slots:
    /// Shows the current employee and day again (after any window that changes punches).
    void atualizar();
    /// Writes the pending grid row: a row with a time is written, an empty one is abandoned.
    void gravar();
    void consistir();
    /// Adds an empty row to type a new punch.
    void inserirBatida();
    void excluirBatida();
    void salvarObservacao();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarFuncionario();
    void moverFuncionario(bool proximo);
    void moverDia(int dias);
    void escolherFuncionario();
    void aoEditarBatida(int linha, int coluna);
    QString matricula() const;
    /// The employee cursor when it is open.
    storage::Cursor* funcionarios() const;

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    std::function<storage::Cursor*()> m_funcionarios;
    std::function<void(const std::function<void()>&)> m_manutencao;
    QLabel* m_matricula;
    QLabel* m_nome;
    QComboBox* m_ordem;
    CampoMascarado* m_dia;
    QLabel* m_diaSemana;
    QLabel* m_erroData;
    QLineEdit* m_observacao;
    QTableWidget* m_pontos;
    QPlainTextEdit* m_nota;
    QVBoxLayout* m_areaVerificar;
    QDate m_diaMostrado;
    bool m_carregando = false;
};

} // namespace cronvel::intake::ui
