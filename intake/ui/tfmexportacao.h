#pragma once

#include "intake/exportacao.h"

#include "core/dialogo.h"
#include "core/sessao.h"

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace cronvel {
class CampoMascarado;
class TfmPrincipal;
} // namespace cronvel

namespace cronvel::intake::ui {

/// "Exportação para folha": the period, the employee or all employees or the multi-selection, the file
/// group "Arquivo"; "&Exporta" computes by matrícula and writes the file, "&Retorna" closes.
class TfmExportacao : public QDialog {
    Q_OBJECT
public:
    TfmExportacao(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    /// "&Exporta"; true when the file was written.
    bool exportar(const QDateTime& agora = QDateTime::currentDateTime());

    CampoMascarado* inicio = nullptr;
    CampoMascarado* fim = nullptr;
    QLineEdit* funcionario = nullptr;
    QPushButton* todos = nullptr;
    QCheckBox* multiSelecao = nullptr;
    QLineEdit* arquivo = nullptr;
    QPushButton* escolherArquivo = nullptr;
    QPushButton* botaoExporta = nullptr;
    QPushButton* botaoRetorna = nullptr;

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
};

/// Puts "&Exportar" into the day view's group "Exportação para folha" on the command "exportar", and
/// the layout window on "config.exportacao".
void registrarJanelasExportacao(TfmPrincipal& principal);

} // namespace cronvel::intake::ui
