/*
 * Builds the two-tab backup window and runs its two actions. The backup tab forms the archive path
 * from the folder and set name fields, refreshing a label on every edit. It writes the company
 * folder to that path after checking the name and asking before overwriting. The restore tab
 * checks the chosen file, asks for confirmation and restores the archive under an hourglass
 * cursor. A restore that rewrote the open company's database file sets a flag, which the caller
 * reads after exec to reopen the company.
 */
#include "tfmbackup.h"

#include "backup/backupempresa.h"
#include "core/configuracoesgerais.h"
#include "core/pastaprograma.h"
#include "core/sessao.h"
#include "core/ui/botaoretorna.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cronvel {

namespace {

/// The hourglass for the lifetime of a scope.
struct Ampulheta {
    // Qt override cursors stack, so each set must be matched by one restore. Tying the pair to a
    // scope restores the cursor on every way out of it.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfmBackup::TfmBackup(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_abas(new QTabWidget(this)),
      m_drive(new QComboBox(this)), m_conjunto(new QLineEdit(this)), m_pasta(new QLineEdit(this)),
      m_arquivo(new QLabel(this)), m_restaurar(new QLineEdit(this)), m_situacao(new QLabel(this)) {
    setObjectName(QStringLiteral("TfmBackup"));
    setWindowTitle(QStringLiteral("Backup do sistema"));
    // Both the folder field and the volume selector start from this folder.
    const QString pastaBackup = QDir(sessao.pastaPrograma()).filePath(QStringLiteral("BACKUP"));

    auto* abaBackup = new QWidget(m_abas);
    auto* formulario = new QFormLayout;
    formulario->addRow(QStringLiteral("Empresa:"), new QLabel(sessao.cabecalho().razao, abaBackup));
    formulario->addRow(QStringLiteral("Caminho:"),
                       new QLabel(QDir::toNativeSeparators(sessao.pastaEmpresa()), abaBackup));
    m_conjunto->setText(backup::conjuntoPadrao(sessao.codigoEmpresa(), QDate::currentDate()));
    formulario->addRow(QStringLiteral("Nome do conjunto de backup:"), m_conjunto);
    m_drive->addItems(volumesDisponiveis());
    // If the volume holding the folder is not among the listed volumes it is added, so
    // setCurrentText can select it.
    const QString volume = volumeDe(pastaBackup);
    if (m_drive->findText(volume) < 0)
        m_drive->addItem(volume);
    m_drive->setCurrentText(volume);
    m_pasta->setText(pastaBackup);
    // The volume list names whole mount points: it must not take the room of the folder itself.
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drive->setMinimumContentsLength(6);
    m_pasta->setMinimumWidth(m_pasta->fontMetrics().averageCharWidth() * 40);
    auto* linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(m_drive);
    linhaPasta->addWidget(m_pasta, 1);
    auto* procurar = new QPushButton(QStringLiteral("Procurar..."), abaBackup);
    linhaPasta->addWidget(procurar);
    formulario->addRow(QStringLiteral("Salvar em:"), linhaPasta);
    formulario->addRow(QString(), m_arquivo);
    auto* botoesBackup = new QHBoxLayout;
    auto* inicia = new QPushButton(QStringLiteral("&Inicia"), abaBackup);
    botoesBackup->addStretch(1);
    botoesBackup->addWidget(inicia);
    botoesBackup->addWidget(botaoRetorna(this));
    auto* layoutBackup = new QVBoxLayout(abaBackup);
    layoutBackup->addLayout(formulario);
    layoutBackup->addStretch(1);
    layoutBackup->addLayout(botoesBackup);
    m_abas->addTab(abaBackup, QStringLiteral("&Backup"));

    auto* abaRestaurar = new QWidget(m_abas);
    auto* aviso = new QLabel(backup::avisoRestaurar(), abaRestaurar);
    aviso->setWordWrap(true);
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(m_restaurar, 1);
    auto* abrir = new QPushButton(QStringLiteral("&Abrir"), abaRestaurar);
    linhaArquivo->addWidget(abrir);
    auto* botoesRestaurar = new QHBoxLayout;
    auto* iniciaRestaurar = new QPushButton(QStringLiteral("Inicia"), abaRestaurar);
    botoesRestaurar->addStretch(1);
    botoesRestaurar->addWidget(iniciaRestaurar);
    botoesRestaurar->addWidget(botaoRetorna(this, QStringLiteral("Retorna")));
    auto* layoutRestaurar = new QVBoxLayout(abaRestaurar);
    layoutRestaurar->addWidget(aviso);
    layoutRestaurar->addLayout(linhaArquivo);
    layoutRestaurar->addWidget(m_situacao);
    layoutRestaurar->addStretch(1);
    layoutRestaurar->addLayout(botoesRestaurar);
    m_abas->addTab(abaRestaurar, QStringLiteral("&Restaurar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_abas);
    resize(560, 320);

    connect(m_conjunto, &QLineEdit::textChanged, this, &TfmBackup::atualizarArquivo);
    connect(m_pasta, &QLineEdit::textChanged, this, &TfmBackup::atualizarArquivo);
    connect(procurar, &QPushButton::clicked, this, &TfmBackup::escolherPasta);
    // Picking a volume replaces the whole folder text with that volume, which in turn refreshes
    // the archive label through textChanged.
    connect(m_drive, &QComboBox::textActivated, m_pasta, &QLineEdit::setText);
    connect(inicia, &QPushButton::clicked, this, &TfmBackup::iniciarBackup);
    connect(abrir, &QPushButton::clicked, this, &TfmBackup::abrirArquivo);
    connect(iniciaRestaurar, &QPushButton::clicked, this, &TfmBackup::iniciarRestauracao);
    // Fills the label once, because the fields received their text before these connections
    // existed.
    atualizarArquivo();
}

// Both fields are trimmed, so stray spaces never reach the file name. nomeArquivoBackup joins them
// as folder/set.001, as the tests show.
QString TfmBackup::arquivoBackup() const {
    return backup::nomeArquivoBackup(m_pasta->text().trimmed(), m_conjunto->text().trimmed());
}

void TfmBackup::atualizarArquivo() {
    m_arquivo->setText(QDir::toNativeSeparators(arquivoBackup()));
}

void TfmBackup::escolherPasta() {
    const QString pasta =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Salvar em:"), m_pasta->text());
    // An empty result means the folder dialog was cancelled, so the field keeps its text.
    if (!pasta.isEmpty())
        m_pasta->setText(pasta);
}

void TfmBackup::abrirArquivo() {
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o arquivo a restaurar"),
                                     QDir(m_sessao.pastaPrograma()).filePath(QStringLiteral("BACKUP")),
                                     QStringLiteral("Arquivos de Backup (*.001);;Todos os Arquivos (*)"));
    if (!arquivo.isEmpty())
        m_restaurar->setText(arquivo);
}

void TfmBackup::iniciarBackup() {
    // The set name is checked as typed, untrimmed. A non-empty message refuses it, as for a name
    // containing ../.
    if (const QString problema = backup::problemaNoConjunto(m_conjunto->text()); !problema.isEmpty()) {
        m_dialogo.erro(problema);
        return;
    }
    const QString arquivo = arquivoBackup();
    // A declined overwrite ends here with no message.
    if (QFileInfo::exists(arquivo) && !m_dialogo.pergunta(backup::perguntaSubstituirBackup(arquivo)))
        return;
    // This initial value only lets the result outlive the hourglass scope; fazerBackup's result
    // always replaces it.
    Resultado<backup::FimBackup> feito = backup::FimBackup::SemArquivos;
    {
        const Ampulheta ampulheta;
        feito =
            backup::fazerBackup(m_sessao.pastaEmpresa(), arquivo, backup::tamanhoVolume(arquivo), m_dialogo);
    }
    if (!feito) {
        m_dialogo.erro(feito.erro());
        return;
    }
    // SemArquivos shows no message at all, and Incompleto is reported as an error.
    if (feito.valor() == backup::FimBackup::Concluido)
        m_dialogo.informa(backup::mensagemBackupConcluido());
    else if (feito.valor() == backup::FimBackup::Incompleto)
        m_dialogo.erro(backup::mensagemProblemasBackup());
}

void TfmBackup::iniciarRestauracao() {
    const QString arquivo = m_restaurar->text().trimmed();
    // An empty path or one that is not a regular file, such as a folder, is reported as a missing
    // file.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        m_dialogo.erro(backup::mensagemArquivoInexistente());
        return;
    }
    if (!m_dialogo.pergunta(backup::perguntaRestaurar()))
        return;
    Resultado<QStringList> restaurados = QStringList();
    {
        const Ampulheta ampulheta;
        m_situacao->setText(QStringLiteral("Restaurando..."));
        // repaint draws the status immediately, since the restore blocks the event loop until it
        // returns.
        m_situacao->repaint();
        // The open company is this window's own: it is reopened afterwards.
        restaurados = backup::restaurarBackup(arquivo, m_sessao.pastaTemp(), m_dialogo,
                                              {QString(), m_sessao.pastaEmpresa()});
    }
    m_situacao->clear();
    if (!restaurados) {
        m_dialogo.erro(restaurados.erro());
        return;
    }
    // Absolute paths are compared, so the open database counts even when it is reached through a
    // different relative path. The flag is only ever set within one window, never cleared.
    const QString bancoAberto = QFileInfo(m_sessao.bancoEmpresa()->arquivo()).absoluteFilePath();
    for (const QString& caminho : restaurados.valor())
        if (QFileInfo(caminho).absoluteFilePath() == bancoAberto)
            m_empresaRestaurada = true;
    m_dialogo.informa(backup::mensagemArquivoRestaurado());
}

} // namespace cronvel
