/*
 * Edits this workstation's general settings: the database folder, the volume and folder of the
 * images, and the database engine. The constructor loads the stored values with
 * ConfiguracoesGerais::carregar and the engine with pasta::lerBase, then builds three groups. It
 * keeps the engine as read at opening in m_baseAoAbrir. escolhas() and base() read the widgets
 * back, and confirmar writes the general settings, writes the engine only when it differs from
 * m_baseAoAbrir, then accepts. The engine widgets exist only after criarGrupoBase has run, so
 * base() must not be called before it.
 */
#include "tfmsetup.h"

#include "core/pastaprograma.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace cronvel {

TfmSetup::TfmSetup(Configuracao& config, const QString& pastaPrograma, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_config(config), m_dialogo(dialogo), m_unidade(new QLineEdit(this)), m_drive(new QComboBox(this)),
      m_arvore(new QTreeView(this)), m_modelo(new QFileSystemModel(this)) {
    setObjectName(QStringLiteral("TfmSetup"));
    setWindowTitle(QStringLiteral("Configurações gerais"));
    resize(520, 460);

    // The warnings carried in atual (avisoDrive, erroPasta) are shown only at the end of the
    // constructor, once the whole window is built.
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
    // The stored drive is added when no available volume matches it, because setCurrentText on a
    // non-editable combo selects only an existing item and would otherwise leave another drive
    // selected.
    if (m_drive->findText(atual.driveImagens) < 0)
        m_drive->addItem(atual.driveImagens);
    m_drive->setCurrentText(atual.driveImagens);
    layoutImagens->addWidget(m_drive);
    // Lists only folders, without "." and "..", so the tree offers nothing but directories to
    // pick.
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_arvore->setModel(m_modelo);
    // Column 0 holds the name. Every other column of the file system model is hidden, and so is
    // the header, leaving a plain folder tree.
    for (int coluna = 1; coluna < m_modelo->columnCount(); ++coluna)
        m_arvore->hideColumn(coluna);
    m_arvore->header()->hide();
    layoutImagens->addWidget(m_arvore, 1);

    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);

    const auto baseAtual = pasta::lerBase({pastaPrograma, config.ini().caminho()});
    // When lerBase fails, a default ConfiguracaoBase fills the fields and also becomes the
    // baseline that confirmar compares against.
    m_baseAoAbrir = baseAtual ? baseAtual.valor() : storage::ConfiguracaoBase();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(base);
    // criarGrupoBase creates m_motor and the server fields, so it must run before anything calls
    // base().
    layout->addWidget(criarGrupoBase(m_baseAoAbrir));
    layout->addWidget(imagens, 1);
    layout->addWidget(botoes);

    // The tree's root is set to the stored drive first, so the stored image folder is selected
    // inside that volume's tree.
    mostrarVolume(atual.driveImagens);
    escolherPastaImagens(atual.imagens);

    connect(procurar, &QPushButton::clicked, this, &TfmSetup::procurarUnidade);
    // Connected after the initial setCurrentText, so the first selection does not fire it; the
    // explicit mostrarVolume call above covers that case.
    connect(m_drive, &QComboBox::currentTextChanged, this, &TfmSetup::mostrarVolume);
    connect(botoes, &QDialogButtonBox::accepted, this, &TfmSetup::confirmar);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (!atual.avisoDrive.isEmpty())
        dialogo.avisa(atual.avisoDrive);
    if (!atual.erroPasta.isEmpty())
        dialogo.erro(atual.erroPasta);
}

// Builds the engine group from atual and wires its signals. The server fields are enabled only
// when PostgreSQL is chosen.
QGroupBox* TfmSetup::criarGrupoBase(const storage::ConfiguracaoBase& atual) {
    auto* grupo = new QGroupBox(QStringLiteral("Servidor de banco de dados"), this);
    auto* campos = new QFormLayout(grupo);
    m_motor = new QComboBox(grupo);
    m_motor->addItem(QStringLiteral("Arquivos nesta pasta (SQLite)"), static_cast<int>(storage::TipoMotor::SQLite));
    m_motor->addItem(QStringLiteral("Servidor PostgreSQL"), static_cast<int>(storage::TipoMotor::PostgreSQL));
    m_motor->setCurrentIndex(m_motor->findData(static_cast<int>(atual.motor)));
    m_motor->setToolTip(QStringLiteral("Com várias estações, as tabelas ficam num servidor PostgreSQL"));
    m_servidor = new QLineEdit(atual.servidor, grupo);
    m_porta = new QSpinBox(grupo);
    // QSpinBox bounds setValue to this range, so a stored port of 0 is shown, and later saved, as
    // 1.
    m_porta->setRange(1, 65535);
    m_porta->setValue(atual.porta);
    m_banco = new QLineEdit(atual.banco, grupo);
    m_usuario = new QLineEdit(atual.usuario, grupo);
    m_testar = new QPushButton(QStringLiteral("Testar conexão"), grupo);
    auto* linhaServidor = new QHBoxLayout;
    linhaServidor->addWidget(m_servidor, 1);
    linhaServidor->addWidget(new QLabel(QStringLiteral("Porta"), grupo));
    linhaServidor->addWidget(m_porta);
    auto* linhaBanco = new QHBoxLayout;
    linhaBanco->addWidget(m_banco, 1);
    linhaBanco->addWidget(new QLabel(QStringLiteral("Usuário"), grupo));
    linhaBanco->addWidget(m_usuario, 1);
    linhaBanco->addWidget(m_testar);
    campos->addRow(QStringLiteral("Motor"), m_motor);
    campos->addRow(QStringLiteral("Servidor"), linhaServidor);
    campos->addRow(QStringLiteral("Banco"), linhaBanco);
    connect(m_motor, &QComboBox::currentIndexChanged, this, &TfmSetup::mostrarMotor);
    connect(m_testar, &QPushButton::clicked, this, &TfmSetup::testarConexao);
    // Called once by hand, because currentIndexChanged fires only on later changes and the fields
    // must match the initial engine.
    mostrarMotor();
    return grupo;
}

void TfmSetup::mostrarMotor() {
    // With SQLite, the server fields are greyed out but keep their text, and base() still returns
    // that text.
    const bool servidor = base().motor == storage::TipoMotor::PostgreSQL;
    for (QWidget* campo : std::initializer_list<QWidget*>{m_servidor, m_porta, m_banco, m_usuario, m_testar})
        campo->setEnabled(servidor);
}

storage::ConfiguracaoBase TfmSetup::base() const {
    storage::ConfiguracaoBase b;
    b.motor = static_cast<storage::TipoMotor>(m_motor->currentData().toInt());
    // Texts are trimmed, so " host " and "host" count as the same server in confirmar's
    // comparison.
    b.servidor = m_servidor->text().trimmed();
    b.porta = m_porta->value();
    b.banco = m_banco->text().trimmed();
    b.usuario = m_usuario->text().trimmed();
    return b;
}

// Tests the fields as they stand now, not as saved. Writes nothing and reports through m_dialogo.
void TfmSetup::testarConexao() {
    const storage::ConfiguracaoBase b = base();
    if (Status s = storage::testarConexao(b); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    m_dialogo.informa(QStringLiteral("Conexão estabelecida com %1.").arg(b.descricao()));
}

void TfmSetup::mostrarVolume(const QString& raiz) {
    // setRootPath makes the model load that path and returns its index. Using that index as the
    // root shows only that volume's subtree.
    m_arvore->setRootIndex(m_modelo->setRootPath(raiz));
}

void TfmSetup::escolherPastaImagens(const QString& pasta) {
    // An empty or unknown path gives an invalid index, which clears the selection, so escolhas()
    // then returns empty imagens.
    const QModelIndex indice = m_modelo->index(pasta);
    m_arvore->setCurrentIndex(indice);
    m_arvore->scrollTo(indice);
}

void TfmSetup::procurarUnidade() {
    const QString escolhida =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Unidade do banco de dados"), m_unidade->text());
    // A cancelled file dialog returns an empty string, which keeps the current text.
    if (!escolhida.isEmpty())
        m_unidade->setText(escolhida);
}

ConfiguracoesGerais TfmSetup::escolhas() const {
    ConfiguracoesGerais c;
    c.unidade = m_unidade->text();
    c.driveImagens = m_drive->currentText();
    const QModelIndex atual = m_arvore->currentIndex();
    // With no folder selected, imagens stays empty; confirmar then falls back to the stored value.
    c.imagens = atual.isValid() ? m_modelo->filePath(atual) : QString();
    return c;
}

void TfmSetup::confirmar() {
    ConfiguracoesGerais c = escolhas();
    if (c.imagens.isEmpty())
        c.imagens = m_config.imagens();
    // The general settings are written before the engine check, so they stay written even when
    // gravarBase fails and the dialog stays open.
    c.gravar(m_config);
    const storage::ConfiguracaoBase b = base();
    // Only the engine counts while SQLite stays chosen. For example, SQLite before and SQLite now
    // with a changed server is not a change. A switch from SQLite to PostgreSQL always counts.
    // Under PostgreSQL, any of the four fields counts.
    const bool mudou = b.motor != m_baseAoAbrir.motor || (b.motor == storage::TipoMotor::PostgreSQL &&
                                                          (b.servidor != m_baseAoAbrir.servidor || b.porta != m_baseAoAbrir.porta ||
                                                           b.banco != m_baseAoAbrir.banco || b.usuario != m_baseAoAbrir.usuario));
    if (mudou) {
        if (!pasta::gravarBase(m_config.ini().caminho(), b)) {
            m_dialogo.erro(QStringLiteral("Não foi possível gravar %1.").arg(m_config.ini().caminho()));
            // Returning here skips accept(), so the dialog stays open with the operator's values.
            return;
        }
        m_dialogo.informa(QStringLiteral("O novo banco de dados vale a partir da próxima abertura do programa. Os dados "
                                         "desta pasta não mudam de lugar sozinhos: para levá-los use \"cronvel migrar\"."));
    }
    accept();
}

} // namespace cronvel
