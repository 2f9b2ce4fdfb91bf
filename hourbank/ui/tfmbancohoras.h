#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"
#include "reports/documento.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cronvel {

class CampoMascarado;

/// "Banco de horas" of the Cadastro menu: an employee's movements with the running balance, the manual
/// adjustments (with their reason), the compensation days off, the overtime authorised beforehand (listed,
/// added and removed), the
/// closing of a bank month and, for a supervisor, the reopening of the last one closed. The rules themselves
/// are in the parameter sets.
class TfmBancoHoras : public QDialog {
    Q_OBJECT
public:
    TfmBancoHoras(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmBancoHoras() override;

    QComboBox* funcionario() const;
    CampoMascarado* dia() const;
    QLineEdit* minutos() const;
    QLineEdit* motivo() const;
    QLineEdit* mes() const;
    QTableWidget* movimentos() const;
    /// The chosen employee's overtime authorised beforehand (EXTRAUTO): date, hours, reason.
    QTableWidget* extrasAutorizadas() const;
    QPushButton* botaoAjuste() const;
    QPushButton* botaoFolga() const;
    QPushButton* botaoAutorizar() const;
    QPushButton* botaoFechar() const;
    QPushButton* botaoReabrir() const;
    QPushButton* botaoRemoverAutorizacao() const;

    /// Shows the chosen employee's movements again.
    void atualizar();

private:
    void lancar(bool folga);
    void autorizar();
    void fecharMes();
    void reabrirMes();
    void removerAutorizacao();
    void listarAutorizadas();

    struct Private;
    std::unique_ptr<Private> d;
};

/// "Banco de horas" > "Analítico" or "Total geral" of the Relatórios menu: period, one employee or all,
/// then the report in the preview (where it prints or becomes a PDF) or as a CSV file.
class TfmRelBancoHoras : public QDialog {
    Q_OBJECT
public:
    using Saida = std::function<void(const relatorios::Documento&)>;

    TfmRelBancoHoras(Sessao& sessao, Dialogo& dialogo, bool analitico, QWidget* parent = nullptr);
    ~TfmRelBancoHoras() override;

    CampoMascarado* campoInicio() const;
    CampoMascarado* campoFim() const;
    QComboBox* funcionario() const;
    /// Where the report goes; the preview by default.
    void definirSaida(Saida saida);
    /// Builds the report of the shown choices and hands it to the output; false when refused.
    bool emitir();
    /// Writes the CSV of the shown choices to `arquivo`; false when refused.
    bool gravarCsv(const QString& arquivo);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Registers the bank's windows on the main window's commands.
void registrarJanelasBanco(class TfmPrincipal& principal);

} // namespace cronvel
