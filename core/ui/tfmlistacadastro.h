#pragma once

#include "core/cadastros.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace cronvel {

class ListaEscolha;

/// The pick list of a simple lookup register: a read-only grid of "Código" and "Descrição" in code
/// order; a double click or Enter closes with OK on the current row, Escape cancels.
class TfmListaCadastro : public QDialog {
    Q_OBJECT
public:
    TfmListaCadastro(std::shared_ptr<storage::Banco> banco, const CadastroSimples& cadastro, Dialogo& dialogo,
                     QWidget* parent = nullptr);
    ~TfmListaCadastro() override;

    /// The current row (after OK, the chosen one); nothing on an empty table.
    std::optional<ItemCadastro> itemAtual() const;
    ListaEscolha* lista() const { return m_lista; }

protected:
    /// Runs `janela` modally and returns the chosen row, or nothing when it was cancelled.
    static std::optional<ItemCadastro> executar(TfmListaCadastro& janela);

private:
    storage::Cursor m_cursor;
    ListaEscolha* m_lista;
};

/// Pick list of positions (CARGOS).
class TfmListaCargos : public TfmListaCadastro {
    Q_OBJECT
public:
    TfmListaCargos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    static std::optional<ItemCadastro> escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
};

/// Pick list of departments (DEPTOS).
class TfmListaDeptos : public TfmListaCadastro {
    Q_OBJECT
public:
    TfmListaDeptos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    static std::optional<ItemCadastro> escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
};

/// Pick list of sectors (SETORES).
class TfmListaSetores : public TfmListaCadastro {
    Q_OBJECT
public:
    TfmListaSetores(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    static std::optional<ItemCadastro> escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
};

/// Pick list of cost centres (CCUSTOS).
class TfmListaCcustos : public TfmListaCadastro {
    Q_OBJECT
public:
    TfmListaCcustos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent = nullptr);
    static std::optional<ItemCadastro> escolher(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
};

} // namespace cronvel
