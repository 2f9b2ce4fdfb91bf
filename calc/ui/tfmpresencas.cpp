/*
 * Builds the daily presence dialog: a masked date field preset to today, an order choice and a row
 * filter, and a button that turns them into a presence list document. gerar reads the three
 * inputs, asks calc::gerarPresencasDiario for the rows from the company and temp databases, and
 * passes the assembled document to m_saida. The constructor points m_saida at the print preview,
 * and definirSaida can replace it. A bad date or a failed query goes to the Dialogo as an error,
 * and no document is produced.
 */
#include "tfmpresencas.h"

#include "core/datas.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tfmprincipal.h"
#include "reports/renderizador.h"
#include "reports/resumos.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

TfmPresencas::TfmPresencas(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_dia(new CampoMascarado(Mascara::Data, this)),
      m_ordem(new QComboBox(this)), m_exibir(new QComboBox(this)) {
    setObjectName(QStringLiteral("TfmPresencas"));
    setWindowTitle(QStringLiteral("Presenças/faltas (diário)"));
    m_dia->definirData(QDate::currentDate());
    m_ordem->addItems({QStringLiteral("Matrícula"), QStringLiteral("Nome")});
    m_exibir->addItems({QStringLiteral("Todos"), QStringLiteral("Só Ausentes"), QStringLiteral("Só Presentes")});

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Selecione o dia a pesquisar:"), m_dia);
    campos->addRow(QStringLiteral("Ordem"), m_ordem);
    campos->addRow(QStringLiteral("Exibir"), m_exibir);

    auto* botoes = new QDialogButtonBox(this);
    auto* relatorio = botoes->addButton(QStringLiteral("R&elatório"), QDialogButtonBox::ActionRole);
    botoes->addButton(QStringLiteral("&Retorna"), QDialogButtonBox::RejectRole);
    connect(relatorio, &QPushButton::clicked, this, &TfmPresencas::gerar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(botoes);
    // Set in the constructor so an output is in place before any click; a later definirSaida call
    // overrides it.
    m_saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };
}

void TfmPresencas::gerar() {
    const auto dia = m_dia->data();
    // When the field holds no valid date, the report stops here before any query is run.
    if (!dia) {
        m_dialogo.erro(mensagemDataInvalida());
        return;
    }
    // Only index 1 means Nome; index 0, and any other index, falls back to Matricula.
    const auto ordem = m_ordem->currentIndex() == 1 ? calc::OrdemRelatorio::Nome : calc::OrdemRelatorio::Matricula;
    const calc::ExibirPresenca exibir[] = {calc::ExibirPresenca::Todos, calc::ExibirPresenca::SoAusentes,
                                           calc::ExibirPresenca::SoPresentes};
    const auto linhas = calc::gerarPresencasDiario(*m_sessao.bancoEmpresa(), *m_sessao.bancoTemp(), *dia, ordem,
                                                   exibir[m_exibir->currentIndex()]);
    if (!linhas) {
        m_dialogo.erro(linhas.erro());
        return;
    }
    // The generation time stamped on the document is taken at this moment, independently of the
    // day being reported.
    m_saida(relatorios::montarPresencas(m_sessao.cabecalho(), *dia, linhas.valor(), QDateTime::currentDateTime()));
}

void registrarJanelaPresencas(TfmPrincipal& principal) {
    // The lambda captures the main window by reference, and each run builds a fresh modal dialog
    // on the stack, so no choices survive between runs.
    principal.registrarComando(QStringLiteral("relatorio.presencasdiario"), [&principal] {
        TfmPresencas(principal.sessao(), principal.dialogo(), &principal).exec();
    });
}

} // namespace cronvel
