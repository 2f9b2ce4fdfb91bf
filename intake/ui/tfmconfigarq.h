#pragma once

#include "intake/exportacao.h"

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace cronvel::intake::ui {

/// "Configuração Arquivo texto de Saída (Exportação)": the payroll export layout, the first row of
/// LAYOUTAR, with the live preview of "Aplicar". "&Gravar" posts and closes, "&Cancelar" closes.
class TfmConfigArq : public QDialog {
    Q_OBJECT
public:
    TfmConfigArq(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    /// The layout as the fields show it.
    LayoutExportacao layoutMostrado() const;
    /// Writes the shown layout into LAYOUTAR; false (with the reason told) when it could not.
    bool gravar();
    /// "Aplicar": shows the sample line under "Resultado".
    void aplicar();
    /// "&Eventos": posts the pending change, then edits the events' codes and line texts.
    void abrirEventos();

    QSpinBox* matriTam = nullptr;
    QRadioButton* alinhaDireita = nullptr;
    QRadioButton* alinhaEsquerda = nullptr;
    QLineEdit* matriBrancos = nullptr;
    QSpinBox* nomeTam = nullptr;
    QLineEdit* empresa = nullptr;
    QLineEdit* conteudo4 = nullptr;
    QLineEdit* conteudo5 = nullptr;
    QLineEdit* conteudo6 = nullptr;
    std::array<QCheckBox*, quantidadeEventos> eventos{};
    QPushButton* botaoEventos = nullptr;
    QRadioButton* modoDecimal = nullptr;
    QRadioButton* modoHora = nullptr;
    QSpinBox* casasInteiro = nullptr;
    QLineEdit* separador = nullptr;
    QLineEdit* preenchimento = nullptr;
    QSpinBox* casasDecimal = nullptr;
    QLineEdit* dataIni = nullptr;
    QLineEdit* dataFim = nullptr;
    QLineEdit* cabecalho = nullptr;
    QLineEdit* mascara = nullptr;
    QLineEdit* resultado = nullptr;
    QPushButton* botaoAplicar = nullptr;
    QPushButton* botaoGravar = nullptr;
    QPushButton* botaoCancelar = nullptr;

private:
    void mostrar(const LayoutExportacao& layout);

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    LayoutExportacao m_layout; ///< holds the codes and line texts that TfmEventos edits
};

/// "Eventos para folha": the code ("Código") and line text ("Linha") of every event. "&Confirma"
/// posts into LAYOUTAR and closes, "&Retorna" closes.
class TfmEventos : public QDialog {
    Q_OBJECT
public:
    TfmEventos(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    /// Writes the shown codes and line texts; false (with the reason told) when it could not.
    bool confirmar();

    std::array<QLineEdit*, quantidadeEventos> codigos{};
    std::array<QLineEdit*, quantidadeEventos> linhas{};
    QPushButton* botaoConfirma = nullptr;
    QPushButton* botaoRetorna = nullptr;

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
};

} // namespace cronvel::intake::ui
