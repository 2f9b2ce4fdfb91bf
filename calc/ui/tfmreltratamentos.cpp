/*
 * Offers the marking-treatment trail over a typed period as a print preview or as a CSV file. Both
 * buttons go through linhasDoPeriodo, which validates the period text and then reads the rows from
 * the company database, so each click rereads the data. gerar hands the rows to montarTratamentos
 * and then to m_saida. gravarCsv asks m_escolha for a path and writes the rows with
 * gravarCsvTratamentos. The constructor installs a default output and a default file chooser, and
 * the setters can replace either.
 */
#include "tfmreltratamentos.h"

#include "core/dialogo.h"
#include "core/sessao.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"
#include "reports/reltratamentos.h"
#include "reports/renderizador.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <optional>

namespace cronvel {

namespace {

/// The rows of the period typed, or nothing when the period or the reading failed (already told).
std::optional<QList<relatorios::LinhaTratamento>> linhasDoPeriodo(const Sessao& sessao, Dialogo& dialogo,
                                                                  const QString& inicio, const QString& fim) {
    // A bad period is reported as a warning (avisa), while a failed database read below is an
    // error (erro); in both cases the caller gets nullopt and shows nothing more.
    const auto periodo = relatorios::lerPeriodoTratamentos(inicio, fim);
    if (!periodo) {
        dialogo.avisa(periodo.erro());
        return std::nullopt;
    }
    auto linhas = relatorios::lerTratamentos(*sessao.bancoEmpresa(), periodo->inicio, periodo->fim);
    if (!linhas) {
        dialogo.erro(linhas.erro());
        return std::nullopt;
    }
    // The list is moved out of the result rather than copied into the optional.
    return std::move(linhas.valor());
}

} // namespace

TfmRelTratamentos::TfmRelTratamentos(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo),
      m_inicio(new CampoMascarado(Mascara::Data, this)), m_fim(new CampoMascarado(Mascara::Data, this)) {
    setObjectName(QStringLiteral("TfmRelTratamentos"));
    setWindowTitle(QStringLiteral("Tratamentos de marcações"));

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Início:"), this));
    periodo->addWidget(m_inicio);
    periodo->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    periodo->addWidget(m_fim);
    new LembrancaPeriodo(this, m_inicio, m_fim, sessao);

    auto* relatorio = new QPushButton(QStringLiteral("R&elatório"), this);
    auto* csv = new QPushButton(QStringLiteral("&CSV..."), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(relatorio);
    botoes->addWidget(csv);
    botoes->addWidget(botaoRetorna(this));
    connect(relatorio, &QPushButton::clicked, this, &TfmRelTratamentos::gerar);
    connect(csv, &QPushButton::clicked, this, &TfmRelTratamentos::gravarCsv);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Quem incluiu, alterou ou desconsiderou marcações, quando e por quê; "
                                  "os fechamentos e reaberturas de período também."),
                   this));
    layout->addLayout(periodo);
    layout->addLayout(botoes);
    m_saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };
    // Default chooser: a save box opening in the user's Documents folder with tratamentos.csv
    // filled in; QFileDialog returns an empty string when it is cancelled.
    m_escolha = [this] {
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(this, QStringLiteral("Gravar tratamentos em CSV"),
                                            QDir(pasta).filePath(QStringLiteral("tratamentos.csv")),
                                            QStringLiteral("Arquivos CSV (*.csv)"));
    };
}

void TfmRelTratamentos::gerar() {
    const auto linhas =
        linhasDoPeriodo(m_sessao, m_dialogo, m_inicio->textoDigitado(), m_fim->textoDigitado());
    if (linhas)
        m_saida(relatorios::montarTratamentos(m_sessao.cabecalho(), m_inicio->textoDigitado().trimmed(),
                                              m_fim->textoDigitado().trimmed(), *linhas,
                                              QDateTime::currentDateTime()));
}

void TfmRelTratamentos::gravarCsv() {
    const auto linhas =
        linhasDoPeriodo(m_sessao, m_dialogo, m_inicio->textoDigitado(), m_fim->textoDigitado());
    // The rows are read before a file is asked for, so an invalid period never opens the save box.
    if (!linhas)
        return;
    const QString arquivo = m_escolha();
    // An empty path means the choice was given up: nothing is written and no message is shown.
    if (arquivo.isEmpty())
        return;
    if (const Status gravado = relatorios::gravarCsvTratamentos(arquivo, *linhas); !gravado)
        m_dialogo.erro(gravado.erro());
    else
        m_dialogo.informa(QStringLiteral("Tratamentos gravados: %1 em %2.")
                              .arg(linhas->size())
                              .arg(QDir::toNativeSeparators(arquivo)));
}

void registrarJanelaTratamentos(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("relatorio.tratamentos"), [&principal] {
        TfmRelTratamentos(principal.sessao(), principal.dialogo(), &principal).exec();
    });
}

} // namespace cronvel
