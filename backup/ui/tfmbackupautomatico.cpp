/*
 * Holds the two automatic backup windows. The countdown window ticks once a second and lowers the
 * remaining count on each tick. It starts the automatic backup when the count reaches zero or when
 * the operator presses the start button, then reports the outcome and accepts, except when there
 * was nothing to save. The configuration window loads the stored automatic backup settings into a
 * checkbox, a volume selector and a folder field, and writes them back only from confirmar.
 */
#include "tfmbackupautomatico.h"

#include "backup/backupempresa.h"
#include "core/configuracoesgerais.h"
#include "core/sessao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace cronvel {

namespace {

const QString textoInicio = QStringLiteral("O Cronvel iniciará o backup automático em ");

} // namespace

TfmBackupAutomatico::TfmBackupAutomatico(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_contagem(new QLabel(this)),
      m_relogio(new QTimer(this)) {
    setObjectName(QStringLiteral("TfmBackupAutomatico"));
    setWindowTitle(QStringLiteral("Backup automático"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Cronvel"), this));
    layout->addWidget(new QLabel(QStringLiteral("Apuração de Ponto de funcionários"), this));
    layout->addWidget(new QLabel(textoInicio, this));
    m_contagem->setObjectName(QStringLiteral("rotuloContagem"));
    // The count shown before the first tick comes from m_restantes' initial value; a fresh window
    // shows 10 segundos.
    m_contagem->setText(QStringLiteral("%1 segundos").arg(m_restantes));
    layout->addWidget(m_contagem);
    auto* botoes = new QHBoxLayout;
    auto* agora = new QPushButton(QStringLiteral("&Iniciar backup agora"), this);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar Backup"), this);
    botoes->addWidget(agora);
    botoes->addWidget(cancelar);
    layout->addLayout(botoes);

    connect(agora, &QPushButton::clicked, this, &TfmBackupAutomatico::iniciar);
    // Esc rejects the dialog as well: the program ends without a backup.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_relogio, &QTimer::timeout, this, &TfmBackupAutomatico::tique);
    // The timer starts in the constructor, so the countdown runs from the window's creation, not
    // from exec.
    m_relogio->start(1000);
}

// Each tick lowers the count by one, so from 10 the tenth tick reaches 0 and starts the backup.
// Ticks that arrive after the start are ignored, because m_iniciado stays set.
void TfmBackupAutomatico::tique() {
    if (m_iniciado)
        return;
    --m_restantes;
    m_contagem->setText(QStringLiteral("%1 segundos").arg(m_restantes));
    if (m_restantes <= 0)
        iniciar();
}

void TfmBackupAutomatico::iniciar() {
    // Guards against a second start, whether from the button after the timer or from a repeated
    // click.
    if (m_iniciado)
        return;
    m_iniciado = true;
    m_relogio->stop();
    m_contagem->setText(QStringLiteral("Backup em progresso..."));
    // A time set through definirAgora replaces the clock, so names built from the date are fixed;
    // otherwise the current time is used.
    const QDateTime agora = m_agora.isValid() ? m_agora : QDateTime::currentDateTime();
    const auto feito = backup::backupAutomatico(m_sessao.configuracao(), m_sessao.pastaEmpresa(),
                                                m_sessao.codigoEmpresa(), agora, m_dialogo);
    // After SemArquivos the window stays open with m_iniciado set and the timer stopped. Neither a
    // tick nor the button can start again, so only leaving the window ends it.
    if (feito && feito.valor() == backup::FimBackup::SemArquivos)
        return; // nothing to save: the window stays until the operator leaves it
    if (!feito)
        m_dialogo.erro(feito.erro());
    else if (feito.valor() == backup::FimBackup::Concluido)
        m_dialogo.informa(backup::mensagemBackupConcluido());
    else
        m_dialogo.erro(backup::mensagemProblemasBackup());
    // The dialog is accepted after an error or an incomplete backup too, so its result does not
    // tell success from failure.
    accept();
}

TfmConfigBackup::TfmConfigBackup(Configuracao& config, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_config(config), m_dialogo(dialogo),
      m_ativo(new QCheckBox(QStringLiteral("Habilitar backup automático"), this)),
      m_drive(new QComboBox(this)), m_caminho(new QLineEdit(this)) {
    setObjectName(QStringLiteral("TfmConfigBackup"));
    setWindowTitle(QStringLiteral("Configurações do Backup Automático"));
    // The stored settings are read once; the widgets hold any edits until confirmar writes them.
    const auto atual = backup::ConfigBackupAutomatico::carregar(config);
    m_ativo->setChecked(atual.ativo);
    m_drive->addItems(volumesDisponiveis());
    // As in the backup window, the folder's volume is added if missing so it can be selected.
    const QString volume = volumeDe(atual.caminho);
    if (m_drive->findText(volume) < 0)
        m_drive->addItem(volume);
    m_drive->setCurrentText(volume);
    m_caminho->setText(atual.caminho);
    m_caminho->setCursorPosition(0); // the path is read from its start, not its tail
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drive->setMinimumContentsLength(6);
    m_caminho->setMinimumWidth(m_caminho->fontMetrics().averageCharWidth() * 40);

    auto* procurar = new QPushButton(QStringLiteral("Procurar..."), this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(m_drive);
    linha->addWidget(m_caminho, 1);
    linha->addWidget(procurar);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ativo);
    layout->addWidget(new QLabel(QStringLiteral("Salvar o backup em:"), this));
    layout->addLayout(linha);
    layout->addWidget(botoes);

    // Choosing a volume overwrites the folder field with the volume's text.
    connect(m_drive, &QComboBox::textActivated, m_caminho, &QLineEdit::setText);
    connect(procurar, &QPushButton::clicked, this, [this] {
        const QString titulo = QStringLiteral("Salvar o backup em:");
        const QString pasta = QFileDialog::getExistingDirectory(this, titulo, m_caminho->text());
        if (!pasta.isEmpty())
            m_caminho->setText(pasta);
    });
    connect(botoes, &QDialogButtonBox::accepted, this, &TfmConfigBackup::confirmar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfmConfigBackup::confirmar() {
    // The volume saved is whatever the selector shows, and the folder is trimmed.
    const backup::ConfigBackupAutomatico escolhida{m_ativo->isChecked(), m_drive->currentText(),
                                                   m_caminho->text().trimmed()};
    // On a write failure the window stays open with an error naming the settings file, so the
    // operator can retry or cancel.
    if (!escolhida.gravar(m_config)) {
        const QString arquivo = m_config.ini().caminho();
        m_dialogo.erro(QStringLiteral("Não foi possível gravar as configurações em %1.").arg(arquivo));
        return;
    }
    accept();
}

} // namespace cronvel
