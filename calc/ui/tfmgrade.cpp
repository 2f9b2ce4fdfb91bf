/*
 * Builds the grid window and turns its choices into a printed grid. The constructor lays out the
 * widgets with defaults: the last 30 days, the grid type's default days, "Folga" marked and
 * landscape pages. It also wires "R&elatório" to gerar. gerar copies the choices into
 * calc::OpcoesGrade and runs calc::gerarGrade against the company and temporary databases, with a
 * local progress object driving the window's bar. It then builds the document and hands it to
 * m_saida. registrarJanelasGrade binds two main-window commands, each opening a modal window of
 * one grid type.
 */
#include "tfmgrade.h"

#include "calc/ui/grupofuncionarios.h"
#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tfmprincipal.h"
#include "reports/grade.h"
#include "reports/renderizador.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cronvel {

namespace {

/// The share of cells done, in the window's bar.
class ProgressoBarra : public Progresso {
public:
    // The maximum is at least 1 because a total of 0 would give the range 0..0, which QProgressBar
    // draws as a busy indicator; with 1 the bar stays still at 0.
    ProgressoBarra(QProgressBar* barra, int total) : m_barra(barra) {
        m_barra->setRange(0, std::max(total, 1));
        m_barra->setValue(0);
    }
    void avancar(int feitos, const QString&) override {
        // Counts above the maximum are clamped so the bar never overflows. processEvents repaints
        // the bar while the grid is built in this same thread.
        m_barra->setValue(std::min(feitos, m_barra->maximum()));
        QApplication::processEvents();
    }
    // The grid run can never be stopped from this window.
    bool cancelado() const override { return false; }

private:
    QProgressBar* m_barra;
};

} // namespace

TfmGrade::TfmGrade(Sessao& sessao, Dialogo& dialogo, calc::TipoGrade tipo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_tipo(tipo),
      m_funcionarios(new GrupoFuncionarios(sessao, dialogo, {false, true, true}, this)),
      m_inicio(new CampoMascarado(Mascara::Data, this)), m_fim(new CampoMascarado(Mascara::Data, this)),
      m_folga(new QRadioButton(QStringLiteral("Folga"), this)),
      m_trabalho(new QRadioButton(QStringLiteral("Trabalho"), this)),
      m_paisagem(new QRadioButton(QStringLiteral("Paisagem"), this)),
      m_retrato(new QRadioButton(QStringLiteral("Retrato"), this)), m_barra(new QProgressBar(this)),
      m_relatorio(new QPushButton(QStringLiteral("R&elatório"), this)) {
    setObjectName(QStringLiteral("TfmGrade"));
    setWindowTitle(calc::tituloGrade(tipo));
    // The default output opens the print preview over this window; definirSaida replaces it.
    m_saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_funcionarios);

    const QDate hoje = QDate::currentDate();
    // The period starts 30 days before today, so a window opened on the 31st of March starts on
    // the 1st of March.
    m_inicio->definirData(hoje.addDays(-30));
    m_fim->definirData(hoje);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Início:"), this));
    periodo->addWidget(m_inicio);
    periodo->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    periodo->addWidget(m_fim);
    layout->addLayout(periodo);

    auto* dias = new QGroupBox(QStringLiteral("Dias da Semana"), this);
    auto* diasLayout = new QGridLayout(dias);
    const QStringList nomes{QStringLiteral("Domingo"),      QStringLiteral("Segunda Feira"),
                            QStringLiteral("Terça Feira"),  QStringLiteral("Quarta Feira"),
                            QStringLiteral("Quinta Feira"), QStringLiteral("Sexta Feira"),
                            QStringLiteral("Sábado"),       QStringLiteral("Feriado")};
    // padrao is read in the order of nomes, eight entries, the last one being the holiday. The
    // grid holds four per row, so index 5 ("Sexta Feira") lands in row 1, column 1.
    const calc::DiasRelatorio padrao = calc::diasPadraoGrade(tipo);
    for (int i = 0; i < 8; ++i) {
        m_dias[i] = new QCheckBox(nomes[i], dias);
        m_dias[i]->setChecked(padrao[i]);
        diasLayout->addWidget(m_dias[i], i / 4, i % 4);
    }
    layout->addWidget(dias);

    auto* marcar = new QGroupBox(QStringLiteral("Marcar com um \"X\" os dias de"), this);
    auto* marcarLayout = new QHBoxLayout(marcar);
    marcarLayout->addWidget(m_folga);
    marcarLayout->addWidget(m_trabalho);
    m_folga->setChecked(true);
    layout->addWidget(marcar);

    auto* impressao = new QGroupBox(QStringLiteral("Impressão"), this);
    auto* impressaoLayout = new QHBoxLayout(impressao);
    impressaoLayout->addWidget(m_paisagem);
    impressaoLayout->addWidget(m_retrato);
    m_paisagem->setChecked(true);
    layout->addWidget(impressao);

    m_barra->setValue(0);
    layout->addWidget(m_barra);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_relatorio);
    botoes->addWidget(botaoRetorna(this));
    layout->addLayout(botoes);
    connect(m_relatorio, &QPushButton::clicked, this, &TfmGrade::gerar);
}

bool TfmGrade::gerar() {
    calc::OpcoesGrade opcoes;
    opcoes.tipo = m_tipo;
    // The dates go to the grid as typed text; the window itself does not parse them.
    opcoes.inicio = m_inicio->textoDigitado();
    opcoes.fim = m_fim->textoDigitado();
    opcoes.selecao = m_funcionarios->selecao();
    for (int i = 0; i < 8; ++i)
        opcoes.dias[i] = m_dias[i]->isChecked();
    // Days of work are marked only when "Trabalho" is checked; any other state marks days off.
    opcoes.marcar = m_trabalho->isChecked() ? calc::MarcarDias::Trabalho : calc::MarcarDias::Folga;

    // The button is disabled because processEvents in the progress would otherwise let a second
    // click start a nested run. It is enabled again before the result is checked, so a failed run
    // leaves it usable.
    m_relatorio->setEnabled(false);
    // The progress of the grid goes to the window's own bar.
    DialogoComProgresso dialogo(m_dialogo,
                                [this](int total) { return std::make_unique<ProgressoBarra>(m_barra, total); });
    const auto grade = calc::gerarGrade(*m_sessao.bancoEmpresa(), *m_sessao.bancoTemp(), opcoes, dialogo);
    m_relatorio->setEnabled(true);
    if (!grade)
        return false;
    // The page is stamped with the current time and is portrait only when "Retrato" is checked.
    m_saida(relatorios::montarGrade(m_sessao.cabecalho(), grade.value(), QDateTime::currentDateTime(),
                                    m_retrato->isChecked() ? relatorios::Orientacao::Retrato
                                                           : relatorios::Orientacao::Paisagem));
    return true;
}

void registrarJanelasGrade(TfmPrincipal& principal) {
    // Each call builds a fresh window on the stack and blocks in exec until it closes.
    principal.registrarComando(QStringLiteral("relatorio.presencasanalitico"), [&principal] {
        TfmGrade(principal.sessao(), principal.dialogo(), calc::TipoGrade::Presencas, &principal).exec();
    });
    principal.registrarComando(QStringLiteral("relatorio.escala"), [&principal] {
        TfmGrade(principal.sessao(), principal.dialogo(), calc::TipoGrade::Revezamento, &principal).exec();
    });
}

} // namespace cronvel
