#pragma once

#include "core/dialogo.h"
#include "core/storage/cursor.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;

namespace cronvel {

class Formulario;

/// Whether the current row is only shown, being inserted or being edited.
enum class EstadoEdicao { Navegando, Incluindo, Editando };

/// The buttons of the record navigator.
enum class BotaoNavegacao { Primeiro, Anterior, Proximo, Ultimo, Incluir, Excluir, Editar, Gravar, Cancelar };

/// The rules a register window hangs on its navigator. Each is optional.
struct GanchosNavegacao {
    /// Fills the defaults of a new row (a code, for example). False cancels the insert silently.
    std::function<bool(storage::Registro& novo)> aposIncluir;
    /// Validates the row about to be written; a failure is shown as an error (when it has a text)
    /// and the row stays in edition.
    std::function<Status(const storage::Registro& registro, EstadoEdicao estado)> antesGravar;
    /// Writes a new row in place of the cursor's plain insert (a company copies its template first).
    std::function<storage::Gravacao(const storage::Registro& novo)> gravarInclusao;
    /// Writes the changes of an edited row in place of the cursor's plain edit.
    std::function<storage::Gravacao(const storage::Registro& alterado)> gravarAlteracao;
    /// Replaces the standard "Excluir registro?" question: true goes on with the deletion.
    std::function<bool(const storage::Registro& atual)> confirmarExclusao;
    /// Runs after the confirmation; a failure stops the deletion, shown as an error when it has a text.
    std::function<Status(const storage::Registro& atual)> antesExcluir;
    /// Deletes the row in place of the cursor's plain delete (a company deletes its files too).
    std::function<storage::Gravacao(const storage::Registro& atual)> excluirRegistro;
    /// The message of a refused write or delete in place of the standard one; an empty text shows none.
    std::function<QString(const storage::Gravacao& gravacao)> mensagemGravacao;
};

/// The record navigator: first, prior, next, last, insert, delete, edit, post and cancel over one
/// open cursor, with an edit state and the hooks of GanchosNavegacao. With a Formulario bound it
/// shows each row in the form, collects the form on post and starts editing when the person types
/// into a field of a shown row.
class BarraNavegacao : public QWidget {
    Q_OBJECT
public:
    BarraNavegacao(storage::Cursor& cursor, Dialogo& dialogo, QWidget* parent = nullptr);

    GanchosNavegacao ganchos;
    /// The question asked before a deletion when no `confirmarExclusao` hook is set.
    QString textoConfirmacaoExclusao = QStringLiteral("Excluir registro?");

    void ligarFormulario(Formulario* formulario);
    storage::Cursor& cursor() const { return m_cursor; }
    EstadoEdicao estado() const { return m_estado; }
    bool emEdicao() const { return m_estado != EstadoEdicao::Navegando; }

    /// The row shown: while inserting or editing, the row in edition with the form's values over
    /// it; while browsing, the cursor's current row.
    storage::Registro registroEmEdicao() const;

    QToolButton* botao(BotaoNavegacao botao) const { return m_botoes.value(botao); }
    /// Changes a button's hint (each window may give its own).
    void definirDica(BotaoNavegacao botao, const QString& dica);
    /// Shows or hides a button.
    void definirVisivel(BotaoNavegacao botao, bool visivel);
    /// The standard hint of each button.
    static QString dicaPadrao(BotaoNavegacao botao);
    /// The message shown when a write is refused.
    static QString mensagemGravacao(const storage::Gravacao& gravacao);

public slots:
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();
    /// Starts a new row; false when the insert was cancelled (by `aposIncluir`) or not allowed now.
    bool incluir();
    /// Asks, runs the before-delete hook and deletes the current row; true when it was deleted.
    bool excluir();
    /// Starts editing the current row; false on an empty table or while already in edition.
    bool editar();
    /// Validates and writes the row in edition; true when written (or nothing was in edition).
    bool gravar();
    /// Abandons the row in edition and shows the current row again.
    void cancelar();
    /// Re-reads the cursor (after it was reopened or changed elsewhere) and shows its current row.
    void recarregar();

signals:
    /// The shown row changed: another row, a row re-read, a new row started, an edition abandoned.
    void registroMudou();
    void estadoMudou(cronvel::EstadoEdicao estado);

private:
    void mover(void (storage::Cursor::*movimento)());
    void definirEstado(EstadoEdicao estado);
    void mostrarAtual();
    void atualizarBotoes();
    void aoEditarCampo();
    void mostrarErroGravacao(const storage::Gravacao& gravacao);

    storage::Cursor& m_cursor;
    Dialogo& m_dialogo;
    QPointer<Formulario> m_formulario;
    EstadoEdicao m_estado = EstadoEdicao::Navegando;
    storage::Registro m_edicao;
    storage::Registro m_mostrado; ///< the row as the form last showed it
    QHash<BotaoNavegacao, QToolButton*> m_botoes;
};

} // namespace cronvel
