#pragma once

#include "core/sessao.h"
#include "core/tabelasabertas.h"
#include "core/travaempresa.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QTimer;

namespace cronvel {

/// The main window: menu, tool buttons, the two tabs, the status bar with its clock, and the tables
/// shared by the windows of the open company. Other rooms plug their windows in with
/// `registrarComando` and their tabs with `definirAba...`; a command nobody registered tells the
/// operator the function is not available yet.
class TfmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    TfmPrincipal(Sessao& sessao, Dialogo& dialogo, QWidget* parent = nullptr);
    ~TfmPrincipal() override;

    Sessao& sessao() { return m_sessao; }
    Dialogo& dialogo() { return m_dialogo; }
    TabelasAbertas& tabelas() { return m_tabelas; }

    /// Points the shared tables at the session's company, marks its folder as in use (giving up the
    /// former company's mark) and refreshes the window.
    void abrirEmpresa();
    /// The mark on the open company's folder; null before a company is opened or after closing.
    const TravaEmpresa* travaEmpresa() const { return m_travaEmpresa.get(); }

    void registrarComando(const QString& comando, std::function<void()> acao);
    bool comandoRegistrado(const QString& comando) const { return m_comandos.contains(comando); }
    /// Runs a menu or tool-button command.
    void executarComando(const QString& comando);
    QAction* acao(const QString& comando) const { return m_acoes.value(comando); }

    void definirAbaGerenciamento(QWidget* aba);
    void definirAbaFuncionarios(QWidget* aba);
    QTabWidget* abas() const { return m_abas; }

    /// Closes the shared tables, runs `trabalho` and puts each table back as it was.
    void executarManutencao(const std::function<void()>& trabalho);

    /// Asks "Sair do sistema?"; on Yes runs the automatic backup when enabled. True when leaving.
    bool confirmarSaida();

    QLabel* rotuloNivel() const { return m_rotuloNivel; }
    QLabel* rotuloRelogio() const { return m_rotuloRelogio; }
    QLabel* rotuloFuncionarios() const { return m_rotuloFuncionarios; }

    static const QString comandoBackupAutomatico;

public slots:
    /// The 15-second tick: clock and employee count.
    void atualizarRelogio();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void montarMenu();
    QWidget* montarPainelInferior();
    void montarBarraDeStatus();
    void registrarComandosProprios();
    void trocarEmpresa();
    void abrirTabelasDaEmpresa();
    void atualizarContagem();
    void marcarEmpresaEmUso();

    Sessao& m_sessao;
    Dialogo& m_dialogo;
    TabelasAbertas m_tabelas;
    QHash<QString, std::function<void()>> m_comandos;
    QHash<QString, QAction*> m_acoes;
    QTabWidget* m_abas;
    QLabel* m_rotuloNivel = nullptr;
    QLabel* m_rotuloEmpresa = nullptr;
    QLabel* m_rotuloRelogio = nullptr;
    QLabel* m_rotuloFuncionarios = nullptr;
    QTimer* m_relogio;
    bool m_saindo = false;
    std::unique_ptr<TravaEmpresa> m_travaEmpresa;
};

} // namespace cronvel
