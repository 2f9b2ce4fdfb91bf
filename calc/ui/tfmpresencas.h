#pragma once

#include "calc/presencas.h"
#include "reports/documento.h"

#include <QDialog>

#include <functional>

class QComboBox;

namespace cronvel {

class CampoMascarado;
class Dialogo;
class Sessao;
class TfmPrincipal;

/// "Presenças/faltas (diário)": who punched on one day, in the order and with the rows chosen,
/// printed as "Presenças/Faltas".
class TfmPresencas : public QDialog {
    Q_OBJECT
public:
    TfmPresencas(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    CampoMascarado* campoDia() const { return m_dia; }
    QComboBox* seletorOrdem() const { return m_ordem; }
    QComboBox* seletorExibir() const { return m_exibir; }
    /// Where the document goes; the print preview unless a test replaces it.
    void definirSaida(std::function<void(const relatorios::Documento&)> saida) { m_saida = std::move(saida); }

public slots:
    /// "R&elatório": builds the list of the day and hands its document to the output.
    void gerar();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    CampoMascarado* m_dia;
    QComboBox* m_ordem;
    QComboBox* m_exibir;
    std::function<void(const relatorios::Documento&)> m_saida;
};

/// Registers the daily presence list on "relatorio.presencasdiario".
void registrarJanelaPresencas(TfmPrincipal& principal);

} // namespace cronvel
