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

/// The occurrence list ("Lista Ocorrências"): search field "Pesquisa", order "&Código" or
/// "&Descrição" (changing it clears the search), grid of code and description. Enter or a double
/// click closes with OK on the current row.
class Tfmlistocor : public QDialog {
    Q_OBJECT
public:
    Tfmlistocor(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    ~Tfmlistocor() override;

    /// Runs the list over the open company's OCORRE; the chosen CODIGO, or nothing when cancelled.
    static std::optional<QString> escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);

    /// CODIGO of the current row; nothing on an empty table.
    std::optional<QString> codigoAtual() const;
    /// Orders by description (true) or by code (false) and clears the search text.
    void ordenarPorDescricao(bool porDescricao);

    ListaEscolha* lista() const { return m_lista; }
    QRadioButton* opcaoCodigo() const { return m_porCodigo; }
    QRadioButton* opcaoDescricao() const { return m_porDescricao; }

private:
    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    ListaEscolha* m_lista;
    QRadioButton* m_porCodigo;
    QRadioButton* m_porDescricao;
};

} // namespace cronvel
