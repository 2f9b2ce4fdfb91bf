#pragma once

#include "reports/documento.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace cronvel {

class CampoMascarado;
class Dialogo;
class GrupoFuncionarios;
class Sessao;
class TfmPrincipal;

/// "Cartão de Ponto": the employee, multi-selection or filter and the period; "R&elatório" runs the
/// time card and hands the printed card to the output, "&Retorna" closes.
class TfmCartao : public QDialog {
    Q_OBJECT
public:
    /// Receives the printed card; by default it goes to the print preview.
    using Saida = std::function<void(const relatorios::Documento&)>;

    TfmCartao(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    void definirSaida(Saida saida) { m_saida = std::move(saida); }

    /// Runs the time card with the shown choices; true when a card went to the output.
    bool executar();

    GrupoFuncionarios* funcionarios() const { return m_funcionarios; }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }
    QPushButton* botaoRelatorio() const { return m_relatorio; }

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    GrupoFuncionarios* m_funcionarios;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    QPushButton* m_relatorio;
    Saida m_saida;
};

/// Registers the time card on "relatorio.cartao".
void registrarJanelaCartao(TfmPrincipal& principal);

} // namespace cronvel
