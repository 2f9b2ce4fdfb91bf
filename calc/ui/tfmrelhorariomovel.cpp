/*
 * Offers the flexible-schedule listing as a dialog and the schedule board as a direct command. The
 * dialog combines an employee selector, a start and end date pair handed to LembrancaPeriodo, and
 * a report button. gerar passes the selection and the raw typed text of both dates to
 * calc::listarHorarioMovel, which also receives the Dialogo, and sends a successful listing to
 * m_saida. The board opens no dialog: it is built for today's date and goes straight to its
 * output.
 */
#include "tfmrelhorariomovel.h"

#include "calc/listagenshorario.h"
#include "calc/ui/grupofuncionarios.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"
#include "reports/listagenshorario.h"
#include "reports/renderizador.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

TfmRelHorarioMovel::TfmRelHorarioMovel(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo),
      m_funcionarios(new GrupoFuncionarios(sessao, dialogo, {false, false, false}, this)),
      m_inicio(new CampoMascarado(Mascara::Data, this)), m_fim(new CampoMascarado(Mascara::Data, this)) {
    setObjectName(QStringLiteral("TfmRelHorarioMovel"));
    setWindowTitle(QStringLiteral("Horário Móvel"));

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Início:"), this));
    periodo->addWidget(m_inicio);
    periodo->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    periodo->addWidget(m_fim);
    new LembrancaPeriodo(this, m_inicio, m_fim, sessao);

    auto* relatorio = new QPushButton(QStringLiteral("R&elatório"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(relatorio);
    botoes->addWidget(botaoRetorna(this));
    connect(relatorio, &QPushButton::clicked, this, &TfmRelHorarioMovel::gerar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_funcionarios);
    layout->addLayout(periodo);
    layout->addLayout(botoes);
    // Default output, set last in the constructor; definirSaida replaces it.
    m_saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };
}

void TfmRelHorarioMovel::gerar() {
    // The dates go in as typed and untrimmed, so checking and parsing them is left to
    // listarHorarioMovel, which gets m_dialogo to report problems itself.
    const auto listagem =
        calc::listarHorarioMovel(*m_sessao.bancoEmpresa(), m_funcionarios->selecao(),
                                 m_inicio->textoDigitado(), m_fim->textoDigitado(), m_dialogo);
    // No message is shown here on failure; only listarHorarioMovel has the Dialogo to report one.
    if (listagem)
        m_saida(
            relatorios::montarHorarioMovel(m_sessao.cabecalho(), *listagem, QDateTime::currentDateTime()));
}

// Returns whether saida was called; on failure the error text goes to dialogo.erro and saida is
// not called.
bool executarQuadroHorarios(Sessao& sessao, Dialogo& dialogo, const TfmRelHorarioMovel::Saida& saida) {
    // The board is built for the current date at the moment the command runs.
    const auto documento = relatorios::quadroDeHorarios(sessao, QDate::currentDate());
    if (!documento) {
        dialogo.erro(documento.erro());
        return false;
    }
    saida(documento.valor());
    return true;
}

void registrarJanelasListagensHorario(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("relatorio.horariomovel"), [&principal] {
        TfmRelHorarioMovel(principal.sessao(), principal.dialogo(), &principal).exec();
    });
    principal.registrarComando(QStringLiteral("relatorio.quadrohorarios"), [&principal] {
        // No dialog exists here to parent the preview, so the command passes its own output
        // showing it over the main window; the bool result is ignored.
        executarQuadroHorarios(
            principal.sessao(), principal.dialogo(),
            [&principal](const relatorios::Documento& d) { relatorios::mostrarVisualizacao(d, &principal); });
    });
}

} // namespace cronvel
