#pragma once

#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>
#include <optional>

class QRadioButton;

namespace cronvel {

class ListaEscolha;

/// The employee pick list ("Funcionários"): ARQUIVO read-only, ordered by name or matrícula
/// ("Pesquisar"), with a search field that moves to the nearest row. Enter or a double click closes
/// with OK on the current row.
class TfmListaUser : public QDialog {
    Q_OBJECT
public:
    TfmListaUser(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmListaUser() override;

    /// Runs the list over the open company; the chosen employee's DES_DOCTO, or nothing when cancelled.
    static std::optional<QString> escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
    /// As `escolher`, giving the chosen employee's whole row.
    static std::optional<storage::Registro> escolherFuncionario(Sessao& sessao, Dialogo& dialogo,
                                                                QWidget* parent = nullptr);

    /// The current employee's row; nothing on an empty table.
    std::optional<storage::Registro> funcionarioAtual() const;
    /// Orders by matrícula (true) or name (false), goes to the first row and clears the search.
    void ordenarPorMatricula(bool porMatricula);

    ListaEscolha* lista() const { return m_lista; }
    QRadioButton* opcaoFuncionario() const { return m_porNome; }
    QRadioButton* opcaoMatricula() const { return m_porMatricula; }

private:
    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    ListaEscolha* m_lista;
    QRadioButton* m_porNome;
    QRadioButton* m_porMatricula;
};

} // namespace cronvel
