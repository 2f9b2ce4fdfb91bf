#pragma once

#include "clocks/faixasacesso.h"
#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>

namespace cronvel {

class ListaEscolha;

/// "Relação dos funcionários do controle de acesso": the employees by name (name, number, access
/// description) with a search field, the bands available, and the buttons that put the chosen
/// employee on the black list, on the white list or on the chosen band, saved at once.
class TfmAssociacaoFaixas : public QDialog {
    Q_OBJECT
public:
    TfmAssociacaoFaixas(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmAssociacaoFaixas() override;

    ListaEscolha* funcionarios() const { return m_funcionarios; }
    ListaEscolha* faixas() const { return m_faixas; }
    /// Gives the current employee the access of `tipo` (for a band, the current band); false when
    /// there is no employee or band to use or the row was not saved.
    bool associar(clocks::TipoAssociacao tipo);

private:
    std::shared_ptr<storage::Banco> m_banco;
    Dialogo& m_dialogo;
    storage::Cursor m_cursorFuncionarios;
    storage::Cursor m_cursorFaixas;
    ListaEscolha* m_funcionarios;
    ListaEscolha* m_faixas;
};

} // namespace cronvel
