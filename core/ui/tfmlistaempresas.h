#pragma once

#include "core/dialogo.h"
#include "core/empresas.h"
#include "core/storage/cursor.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace cronvel {

class ListaEscolha;

/// The company list of the start-up: EMPRESA in name order with a search field; "&Entrar" chooses
/// the current company, "&Cadastro" runs the company register and "&Dados" the general settings.
class TfmListaEmpresas : public QDialog {
    Q_OBJECT
public:
    /// Results of exec(): besides Accepted (a company was chosen) and Rejected (closed without one),
    /// "&Entrar" on an empty list ends with EncerrarPrograma.
    enum ResultadoLista { EncerrarPrograma = 2 };

    TfmListaEmpresas(std::shared_ptr<storage::Banco> bancoPrograma, QString pastaPrograma, Dialogo& dialogo,
                     QWidget* parent = nullptr);
    ~TfmListaEmpresas() override;

    /// How "&Dados" runs the general settings window (modally); it returns the database folder then
    /// chosen. Without it "&Dados" checks the program folder and reopens the list.
    void definirConfiguracoes(std::function<QString()> executar) { m_executarDados = std::move(executar); }
    /// How "&Cadastro" runs the company register (modally); by default a TfmEmpresas over the same
    /// database, with this window as its parent.
    void definirCadastro(std::function<void()> executar) { m_executarCadastro = std::move(executar); }

    /// The company chosen with "&Entrar"; nothing before that.
    std::optional<Empresa> empresaEscolhida() const { return m_empresa; }

    ListaEscolha* lista() const { return m_lista; }
    storage::Cursor& cursor() { return m_cursor; }

public slots:
    void entrar();
    void cadastro();
    void dados();

private:
    void reabrir();

    std::shared_ptr<storage::Banco> m_banco;
    QString m_pastaPrograma;
    Dialogo& m_dialogo;
    storage::Cursor m_cursor;
    ListaEscolha* m_lista;
    std::optional<Empresa> m_empresa;
    std::function<QString()> m_executarDados;
    std::function<void()> m_executarCadastro;
};

} // namespace cronvel
