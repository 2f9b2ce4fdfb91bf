#pragma once

#include "reports/documento.h"

#include <QDialog>

#include <functional>

namespace cronvel {

class CampoMascarado;
class Dialogo;
class Sessao;
class TfmPrincipal;

/// The window "Tratamentos de marcações": the period, "R&elatório" (the print preview, from which the
/// report is printed or saved as PDF), "&CSV..." (the same rows to a file for spreadsheets) and "&Retorna".
class TfmRelTratamentos : public QDialog {
    Q_OBJECT
public:
    /// Receives the finished report; by default it goes to the print preview.
    using Saida = std::function<void(const relatorios::Documento&)>;
    /// Gives the file the CSV goes to; empty when the person gave up. By default a save-file box.
    using EscolhaArquivo = std::function<QString()>;

    TfmRelTratamentos(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    void definirSaida(Saida saida) { m_saida = std::move(saida); }
    void definirEscolhaArquivo(EscolhaArquivo escolha) { m_escolha = std::move(escolha); }
    CampoMascarado* campoInicio() const { return m_inicio; }
    CampoMascarado* campoFim() const { return m_fim; }

public slots:
    /// "R&elatório": the trail rows of the period, to the output.
    void gerar();
    /// "&CSV...": the trail rows of the period, to the file chosen.
    void gravarCsv();

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    CampoMascarado* m_inicio;
    CampoMascarado* m_fim;
    Saida m_saida;
    EscolhaArquivo m_escolha;
};

/// Registers the window on "relatorio.tratamentos".
void registrarJanelaTratamentos(TfmPrincipal& principal);

} // namespace cronvel
