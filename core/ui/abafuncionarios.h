#pragma once

#include "barranavegacao.h"

#include "core/sessao.h"
#include "core/storage/cursor.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace cronvel {

class Formulario;

/// The employee register, second tab of the main window ("&Funcionários"): the navigator over
/// ARQUIVO with its fields, "Ordem", "&Pesquisar", the photo and the rules of the employee logic.
class AbaFuncionarios : public QWidget {
    Q_OBJECT
public:
    /// `cursor`: the register cursor over ARQUIVO, kept open by the caller.
    AbaFuncionarios(Sessao& sessao, storage::Cursor& cursor, Dialogo& dialogo, QWidget* parent = nullptr);
    ~AbaFuncionarios() override;

    BarraNavegacao* navegador() const { return m_barra; }
    Formulario* formulario() const { return m_formulario; }
    QLineEdit* campoMatricula() const { return m_matricula; }
    QLineEdit* campoNome() const { return m_nome; }
    QComboBox* escolha(const QString& campo) const { return m_escolhas.value(campo); }
    QLabel* foto() const { return m_foto; }
    /// The register group (a double click on it shows the number of employees).
    QWidget* grupoCadastro() const { return m_grupo; }

    /// Whether this tab is the one shown (the schedule rule of the post applies only then).
    void definirAbaAtual(bool atual) { m_abaAtual = atual; }
    /// Leaving the tab: a pending edit is posted (Yes) or abandoned (No). True when employees were
    /// posted or deleted since the tab was entered; the flag is cleared and `saiuComAlteracoes` emitted.
    bool sairDaAba();
    /// Asks "Funcionário em edição! Salvar alteração?" when an employee is in edition and posts (Yes) or
    /// abandons (No) it; nothing when none is. Leaves the register browsing.
    void decidirEdicaoPendente();
    /// Re-reads the lookup tables of the choice fields and the cursor (after a register changed them).
    void recarregar();
    /// Orders by matrícula (true) or by name.
    void ordenarPorMatricula(bool porMatricula);
    /// "&Pesquisar": runs the employee pick list and moves to the chosen employee.
    void pesquisar();
    /// Shows the number of employees in an information box.
    void mostrarContagem();
    /// "Fo&to" with the chosen file already known; "&Limpar".
    void definirFoto(const QString& arquivo);
    void limparFoto();
    /// "Fo&to" and the double click on the photo: the picture-open dialog in the photo folder.
    void escolherFoto();

signals:
    /// The employees changed (a post or a delete).
    void funcionariosAlterados();
    /// The tab was left after employees were posted or deleted in it: the lists that show employees
    /// elsewhere read them again.
    void saiuComAlteracoes();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarCampos();
    void ligarRegras();
    void aoSairDaMatricula();
    void aoMudarRegistro();
    void mostrarFoto(const QString& imagem);
    storage::Gravacao gravar(const storage::Registro& registro, bool inclusao);

    Sessao& m_sessao;
    storage::Cursor& m_cursor;
    Dialogo& m_dialogo;
    BarraNavegacao* m_barra;
    Formulario* m_formulario;
    QLineEdit* m_matricula = nullptr;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_imagem = nullptr;
    QLabel* m_foto = nullptr;
    QWidget* m_grupo = nullptr;
    QRadioButton* m_porMatricula = nullptr;
    QHash<QString, QComboBox*> m_escolhas;
    QHash<QString, QLineEdit*> m_codigos;
    QString m_horarioAoIniciar;
    bool m_abaAtual = true;
    bool m_alterados = false;
    bool m_apagarLancamentos = false;
};

} // namespace cronvel
