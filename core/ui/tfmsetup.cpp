#include "tfmsetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace cronvel {

TfmSetup::TfmSetup(Configuracao& config, const QString& pastaPrograma, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_config(config), m_unidade(new QLineEdit(this)), m_drive(new QComboBox(this)),
      m_arvore(new QTreeView(this)), m_modelo(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("TfmSetup"));
    setWindowTitle(QStringLiteral("Configurações gerais"));
    resize(520, 460);

    const ConfiguracoesGerais atual = ConfiguracoesGerais::carregar(config, pastaPrograma);

    auto* base = new QGroupBox(QStringLiteral("Diretório da base de dados"), this);
    auto* linhaBase = new QHBoxLayout(base);
    linhaBase->addWidget(new QLabel(QStringLiteral("Unidade do banco de dados"), base));
    linhaBase->addWidget(m_unidade, 1);
    auto* procurar = new QPushButton(QStringLiteral("Procurar..."), base);
    linhaBase->addWidget(procurar);
    m_unidade->setText(atual.unidade);
    m_unidade->setToolTip(QStringLiteral("Pasta que contém a pasta DADOS"));

    auto* imagens = new QGroupBox(QStringLiteral("Localização de imagens"), this);
    auto* layoutImagens = new QVBoxLayout(imagens);
    m_drive->addItems(volumesDisponiveis());
    if (m_drive->findText(atual.driveImagens) < 0)
        m_drive->addItem(atual.driveImagens);
    m_drive->setCurrentText(atual.driveImagens);
    layoutImagens->addWidget(m_drive);
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_arvore->setModel(m_modelo);
    for (int coluna = 1; coluna < m_modelo->columnCount(); ++coluna)
        m_arvore->hideColumn(coluna);
    m_arvore->header()->hide();
    layoutImagens->addWidget(m_arvore, 1);

    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(base);
    layout->addWidget(imagens, 1);
    layout->addWidget(botoes);

    mostrarVolume(atual.driveImagens);
    escolherPastaImagens(atual.imagens);

    connect(procurar, &QPushButton::clicked, this, &TfmSetup::procurarUnidade);
    connect(m_drive, &QComboBox::currentTextChanged, this, &TfmSetup::mostrarVolume);
    connect(botoes, &QDialogButtonBox::accepted, this, &TfmSetup::confirmar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (!atual.avisoDrive.isEmpty())
        dialogo.avisa(atual.avisoDrive);
    if (!atual.erroPasta.isEmpty())
        dialogo.erro(atual.erroPasta);
}

void TfmSetup::mostrarVolume(const QString& raiz) {
    m_arvore->setRootIndex(m_modelo->setRootPath(raiz));
}

void TfmSetup::escolherPastaImagens(const QString& pasta) {
    const QModelIndex indice = m_modelo->index(pasta);
    m_arvore->setCurrentIndex(indice);
    m_arvore->scrollTo(indice);
}

void TfmSetup::procurarUnidade() {
    const QString escolhida =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Unidade do banco de dados"), m_unidade->text());
    if (!escolhida.isEmpty())
        m_unidade->setText(escolhida);
}

ConfiguracoesGerais TfmSetup::escolhas() const {
    ConfiguracoesGerais c;
    c.unidade = m_unidade->text();
    c.driveImagens = m_drive->currentText();
    const QModelIndex atual = m_arvore->currentIndex();
    c.imagens = atual.isValid() ? m_modelo->filePath(atual) : QString();
    return c;
}

void TfmSetup::confirmar() {
    ConfiguracoesGerais c = escolhas();
    if (c.imagens.isEmpty())
        c.imagens = m_config.imagens();
    c.gravar(m_config);
    accept();
}

} // namespace cronvel
