/*
 * Builds the payroll export dialog and registers the export commands with the main window. The
 * constructor lays out the period, employee and file groups and wires their buttons. "&Exporta"
 * runs exportar, which copies the fields into calc::OpcoesExecucao, ordered by matrícula, and
 * passes them with the session's three databases and the file name to exportarParaFolha.
 * registrarJanelasExportacao binds "config.exportacao" and "exportar" to modal TfmConfigArq and
 * TfmExportacao windows. When the first tab is a VisaoDia, it also adds an "&Exportar" button to
 * that tab which runs the "exportar" command.
 */
#include "tfmexportacao.h"

#include "tfmconfigarq.h"
#include "visaodia.h"

#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cronvel::intake::ui {

TfmExportacao::TfmExportacao(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Exportação para folha"));
    auto* principal = new QVBoxLayout(this);

    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lp = new QHBoxLayout(periodo);
    inicio = new CampoMascarado(Mascara::Data, periodo);
    fim = new CampoMascarado(Mascara::Data, periodo);
    lp->addWidget(inicio);
    lp->addWidget(new QLabel(QStringLiteral("a"), periodo));
    lp->addWidget(fim);
    principal->addWidget(periodo);
    // The object gets the dialog as its first argument and is not kept in a member; it works on
    // both date fields and the session.
    new LembrancaPeriodo(this, inicio, fim, m_sessao);

    auto* grupoFuncionario = new QGroupBox(QStringLiteral("Funcionário"), this);
    auto* lf = new QGridLayout(grupoFuncionario);
    funcionario = new QLineEdit(grupoFuncionario);
    funcionario->setPlaceholderText(QStringLiteral("Matrícula"));
    todos = new QPushButton(QStringLiteral("Todos os Funcionários"), grupoFuncionario);
    multiSelecao = new QCheckBox(QStringLiteral("Ativar multi-seleção"), grupoFuncionario);
    lf->addWidget(funcionario, 0, 0);
    lf->addWidget(todos, 0, 1);
    lf->addWidget(multiSelecao, 1, 0, 1, 2);
    principal->addWidget(grupoFuncionario);

    auto* grupoArquivo = new QGroupBox(QStringLiteral("Arquivo"), this);
    auto* la = new QHBoxLayout(grupoArquivo);
    arquivo = new QLineEdit(grupoArquivo);
    escolherArquivo = new QPushButton(QStringLiteral("..."), grupoArquivo);
    la->addWidget(arquivo);
    la->addWidget(escolherArquivo);
    principal->addWidget(grupoArquivo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botaoExporta = new QPushButton(QStringLiteral("&Exporta"), this);
    botaoRetorna = new QPushButton(QStringLiteral("&Retorna"), this);
    botoes->addWidget(botaoExporta);
    botoes->addWidget(botaoRetorna);
    principal->addLayout(botoes);

    connect(todos, &QPushButton::clicked, funcionario, &QLineEdit::clear);
    // Turning multi-selection on clears the matrícula and disables the field, so no stale number
    // stays beside a multi-selection; turning it off only re-enables the field.
    connect(multiSelecao, &QCheckBox::toggled, this, [this](bool ativa) {
        if (ativa)
            funcionario->clear();
        funcionario->setEnabled(!ativa);
    });
    // The save dialog starts from the current file text; a cancelled dialog returns an empty
    // string and the field keeps its old value, while a chosen path passes through
    // nomeArquivoExportacao before it is shown.
    connect(escolherArquivo, &QPushButton::clicked, this, [this] {
        const QString escolhido = QFileDialog::getSaveFileName(
            this, QStringLiteral("Arquivo"), arquivo->text(),
            QStringLiteral("Arquivo Texto (*.TXT *.txt);;Todos os Arquivos (*)"));
        if (!escolhido.isEmpty())
            arquivo->setText(nomeArquivoExportacao(escolhido));
    });
    connect(botaoExporta, &QPushButton::clicked, this, [this] { exportar(); });
    connect(botaoRetorna, &QPushButton::clicked, this, &QDialog::reject);
}

// agora is forwarded unchanged to exportarParaFolha, so a caller can run the export against a
// fixed moment instead of the default current time.
bool TfmExportacao::exportar(const QDateTime& agora) {
    calc::OpcoesExecucao opcoes;
    opcoes.inicio = inicio->text();
    opcoes.fim = fim->text();
    opcoes.selecao.ordem = calc::OrdemRelatorio::Matricula;
    // ativarMultiSelecao runs before the check below, so selecao.multiSelecao already reflects the
    // box; the trimmed matrícula is copied only for a single selection.
    opcoes.selecao.ativarMultiSelecao(multiSelecao->isChecked());
    if (!opcoes.selecao.multiSelecao)
        opcoes.selecao.matricula = funcionario->text().trimmed();
    // The button stays disabled while the synchronous export runs, so a second click cannot start
    // another run, and is re-enabled once the call returns.
    botaoExporta->setEnabled(false);
    const auto desfecho =
        exportarParaFolha(*m_sessao.bancoEmpresa(), *m_sessao.bancoTemp(), *m_sessao.bancoPrograma(), opcoes,
                          arquivo->text(), m_dialogo, agora);
    botaoExporta->setEnabled(true);
    // Only DesfechoExportacao::Gerado counts as success; every other outcome returns false.
    return desfecho == DesfechoExportacao::Gerado;
}

// Each command builds its window on the stack with the main window as parent and runs it modally,
// so the window is destroyed when exec returns.
void registrarJanelasExportacao(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("config.exportacao"), [&principal] {
        TfmConfigArq janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    principal.registrarComando(QStringLiteral("exportar"), [&principal] {
        TfmExportacao janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    // The button is added only when tab 0 is a VisaoDia; the commands stay registered either way.
    // It goes first in the verify area, and its click goes through executarComando, so it runs the
    // same registered "exportar" command.
    if (auto* visao = qobject_cast<VisaoDia*>(principal.abas()->widget(0))) {
        auto* botao = new QPushButton(QStringLiteral("&Exportar"), visao);
        botao->setObjectName(QStringLiteral("botaoExportar"));
        botao->setToolTip(QStringLiteral("Exporta pontos (arquivo texto)"));
        QObject::connect(botao, &QPushButton::clicked, &principal,
                         [&principal] { principal.executarComando(QStringLiteral("exportar")); });
        visao->areaVerificar()->insertWidget(0, botao);
    }
}

} // namespace cronvel::intake::ui
