/*
 * Builds the time-card dialog: an employee group, a start/end period whose values LembrancaPeriodo
 * keeps in the session, and two buttons. executar reads the typed period texts and the selection,
 * then runs calc::executarCartao on the company and temporary databases. It hands the card built
 * from the run to m_saida, which shows the print preview unless definirSaida replaced it.
 * registrarJanelaCartao binds a new modal dialog to a command of the main window.
 */
#include "tfmcartao.h"

#include "calc/cartao.h"
#include "calc/ui/grupofuncionarios.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"
#include "reports/cartao.h"
#include "reports/renderizador.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

TfmCartao::TfmCartao(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo),
      m_funcionarios(new GrupoFuncionarios(sessao, dialogo, {true, true, false}, this)),
      m_inicio(new CampoMascarado(Mascara::Data, this)), m_fim(new CampoMascarado(Mascara::Data, this)),
      m_relatorio(new QPushButton(QStringLiteral("R&elatório"), this)) {
    setObjectName(QStringLiteral("TfmCartao"));
    setWindowTitle(QStringLiteral("Cartão de Ponto"));

    auto* periodo = new QGroupBox(QStringLiteral("Selecione o período"), this);
    auto* periodoLayout = new QHBoxLayout(periodo);
    periodoLayout->addWidget(new QLabel(QStringLiteral("de"), periodo));
    periodoLayout->addWidget(m_inicio);
    periodoLayout->addWidget(new QLabel(QStringLiteral("a"), periodo));
    periodoLayout->addWidget(m_fim);
    // LembrancaPeriodo is parented to the dialog, so it lives and dies with the window. No pointer
    // to it is kept.
    new LembrancaPeriodo(this, m_inicio, m_fim, sessao);

    auto* retorna = new QPushButton(QStringLiteral("&Retorna"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_relatorio);
    botoes->addWidget(retorna);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_funcionarios);
    layout->addWidget(periodo);
    layout->addLayout(botoes);

    connect(m_relatorio, &QPushButton::clicked, this, [this] { executar(); });
    connect(retorna, &QPushButton::clicked, this, &QDialog::reject);
    // Set last as the default output. definirSaida may replace it at any time before executar.
    m_saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };
}

bool TfmCartao::executar() {
    // The period goes in as typed text, so checking its format and order is left to
    // executarCartao.
    const calc::OpcoesCartao opcoes{m_inicio->textoDigitado(), m_fim->textoDigitado(),
                                    m_funcionarios->selecao()};
    // The button is off while the run lasts. It is turned back on before the outcome is checked,
    // so a failed or empty run leaves it usable.
    m_relatorio->setEnabled(false);
    const calc::ExecucaoCartao execucao =
        calc::executarCartao(*m_sessao.bancoEmpresa(), *m_sessao.bancoTemp(), opcoes, m_dialogo);
    m_relatorio->setEnabled(true);
    // A run that did not finish, or one that produced no cards, sends nothing to the output and
    // returns false.
    if (!execucao.concluido || execucao.cartoes.isEmpty())
        return false;
    m_saida(relatorios::montarCartaoDaExecucao(m_sessao, execucao));
    return true;
}

void registrarJanelaCartao(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("relatorio.cartao"), [&principal] {
        // Each command builds a new dialog on the stack and destroys it when exec returns.
        TfmCartao(principal.sessao(), principal.dialogo(), &principal).exec();
    });
}

} // namespace cronvel
