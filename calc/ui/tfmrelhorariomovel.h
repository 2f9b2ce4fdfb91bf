#pragma once

#include "reports/documento.h"

#include <QDialog>

#include <functional>

namespace cronvel {

class CampoMascarado;
class Dialogo;
class GrupoFuncionarios;
class Sessao;
class TfmPrincipal;

/// The window "Horário Móvel" of the flexible-schedule listing: the employee or a filter, the period,
/// "R&elatório" and "&Retorna".
class TfmRelHorarioMovel : public QDialog {
    Q_OBJECT
public:
    /// Receives the finished listing; by default it goes to the print preview.
    using Saida = std::function<void(const relatorios::Documento&)>;

    TfmRelHorarioMovel(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    void definirSaida(Saida saida) { m_saida = std::move(saida); }
    GrupoFuncionarios* funcionarios() const { return m_funcionarios; }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }

public slots:
    /// "R&elatório": lists the rows of the period and hands the document to the output.
    void gerar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    GrupoFuncionarios* m_funcionarios;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    Saida m_saida;
};

/// The schedule board, which runs at once: builds TEMP and hands the board to `saida`; a failure is
/// told through `dialogo`. True when the board was produced.
bool executarQuadroHorarios(Sessao& sessao, Dialogo& dialogo, const TfmRelHorarioMovel::Saida& saida);

/// Registers the flexible-schedule listing on "relatorio.horariomovel" and the schedule board on
/// "relatorio.quadrohorarios".
void registrarJanelasListagensHorario(TfmPrincipal& principal);

} // namespace cronvel
