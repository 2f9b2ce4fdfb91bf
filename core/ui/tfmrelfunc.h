#pragma once

#include "core/cadastros.h"
#include "core/dialogo.h"
#include "core/relfunc.h"
#include "core/sessao.h"

#include "reports/documento.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace cronvel {

/// The employee report window ("Relatório de Funcionários"): order, one filter by department,
/// sector, cost centre or position chosen from its pick list, the kind of employees, and
/// "&Relatório", which shows the printed list in the print preview.
class TfmRelFunc : public QDialog {
    Q_OBJECT
public:
    TfmRelFunc(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmRelFunc() override;

    /// The choices as the window holds them now.
    const OpcoesRelFunc& opcoes() const { return m_opcoes; }
    /// The printed list of the current choices, printed at `emitidoEm`.
    Resultado<relatorios::Documento> montarDocumento(const QDateTime& emitidoEm) const;

    QRadioButton* opcaoOrdem(OpcoesRelFunc::Ordem ordem) const;
    QComboBox* escolhaFiltro() const { return m_filtro; }
    QLineEdit* campoFiltro() const { return m_campoFiltro; }
    QPushButton* botaoEscolher() const { return m_escolher; }
    QRadioButton* opcaoTipo(OpcoesRelFunc::Tipo tipo) const;

public slots:
    /// "...": runs the pick list of the chosen filter kind; on OK the filter is its row.
    void escolherFiltro();
    /// Sets the filter to a row of the filter kind's lookup table.
    void definirFiltro(const ItemCadastro& item);
    /// Drops the filter (changing the kind, or a double click on the filter field).
    void limparFiltro();
    /// "&Relatório": builds the list and shows it in the print preview.
    void relatorio();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Sessao& m_sessao;
    Dialogo& m_dialogo;
    OpcoesRelFunc m_opcoes;
    QRadioButton* m_porNome;
    QRadioButton* m_porMatricula;
    QComboBox* m_filtro;
    QLineEdit* m_campoFiltro;
    QPushButton* m_escolher;
    QRadioButton* m_todos;
    QRadioButton* m_ativos;
    QRadioButton* m_inativos;
};

} // namespace cronvel
