/*
 * Dialog where the operator picks a parallel port, an output text file and a layout file, then
 * starts a collection. The constructor builds the widgets and wires them up, then restores the
 * last choices from the shared settings. `atualizarBotoes` reruns on each edit to enable Coletar
 * and Visualizar. `coletar` disables this window and the main window, runs `coletarEApagar` on the
 * shared I/O, dialog and progress objects, then re-enables both, saves the choices and announces
 * the end through `ocupado`.
 */
#include "frm_arquivo.h"
#include "configuracao_zumbel.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

namespace cronvel::cartucho {

namespace {

// Builds the "..." button beside a path field. Ctrl+A on that field clicks it, and only while the
// field has focus (widget shortcut context). What the click opens is connected by the caller.
QToolButton* botaoProcurar(QWidget* pai, QLineEdit* campo, const QString& nome) {
    auto* botao = new QToolButton(pai);
    botao->setObjectName(nome);
    botao->setText(QStringLiteral("..."));
    auto* atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), campo);
    atalho->setContext(Qt::WidgetShortcut);
    QObject::connect(atalho, &QShortcut::activated, botao, &QToolButton::click);
    return botao;
}

} // namespace

TFrmArquivo::TFrmArquivo(ContextoZumbel& contexto, QWidget* janelaPrincipal, QWidget* parent)
    : QDialog(parent), contexto_(contexto), janelaPrincipal_(janelaPrincipal), portas_(new QComboBox(this)),
      saida_(new QLineEdit(this)), layout_(new QLineEdit(this)),
      coletar_(new QPushButton(QStringLiteral("Coletar &Dados"), this)),
      cancelar_(new QPushButton(QStringLiteral("&Cancelar"), this)),
      visualizar_(new QPushButton(QStringLiteral("&Visualizar"), this)) {
    setWindowTitle(QStringLiteral("Coletar Dados e Personalizar"));
    portas_->setObjectName(QStringLiteral("TComboBoxLPT"));
    saida_->setObjectName(QStringLiteral("arquivoSaida"));
    layout_->setObjectName(QStringLiteral("arquivoLayout"));
    coletar_->setObjectName(QStringLiteral("coletar"));
    cancelar_->setObjectName(QStringLiteral("cancelar"));
    visualizar_->setObjectName(QStringLiteral("visualizar"));
    coletar_->setToolTip(QStringLiteral("Coletar dados do Cartucho"));
    visualizar_->setToolTip(QStringLiteral("Visualizar Gerado..."));
    // Combo entries follow the order of `contexto_.portas`, named by `nomePorta`.
    // `restaurarConfiguracao` and `numeroDaPorta` rely on those names.
    for (int porta : contexto_.portas)
        portas_->addItem(nomePorta(porta));
    // Starts with no port chosen, so Coletar stays disabled unless a saved port is restored.
    portas_->setCurrentIndex(-1);

    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Selecione a Porta:"), this), 0, 0, 1, 2);
    grade->addWidget(portas_, 1, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Especifique onde será gravado o Arquivo:"), this), 2, 0, 1,
                     2);
    grade->addWidget(saida_, 3, 0);
    QToolButton* procurarSaida = botaoProcurar(this, saida_, QStringLiteral("procurarSaida"));
    grade->addWidget(procurarSaida, 3, 1);
    grade->addWidget(new QLabel(QStringLiteral("Personalizar Conforme:"), this), 4, 0, 1, 2);
    grade->addWidget(layout_, 5, 0);
    QToolButton* procurarLayout = botaoProcurar(this, layout_, QStringLiteral("procurarLayout"));
    grade->addWidget(procurarLayout, 5, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(coletar_);
    botoes->addWidget(cancelar_);
    botoes->addWidget(visualizar_);
    grade->addLayout(botoes, 6, 0, 1, 2);

    connect(procurarSaida, &QToolButton::clicked, this, &TFrmArquivo::escolherSaida);
    connect(procurarLayout, &QToolButton::clicked, this, &TFrmArquivo::escolherLayout);
    connect(saida_, &QLineEdit::textChanged, this, &TFrmArquivo::atualizarBotoes);
    connect(layout_, &QLineEdit::textChanged, this, &TFrmArquivo::atualizarBotoes);
    connect(portas_, &QComboBox::currentIndexChanged, this, &TFrmArquivo::atualizarBotoes);
    connect(coletar_, &QPushButton::clicked, this, &TFrmArquivo::coletar);
    connect(cancelar_, &QPushButton::clicked, this, &TFrmArquivo::close);
    connect(visualizar_, &QPushButton::clicked, this, &TFrmArquivo::visualizar);
    // The textChanged and index signals are connected first, so restored values already update the
    // buttons. The explicit call below covers settings that leave every field unchanged, where no
    // signal fires.
    restaurarConfiguracao();
    atualizarBotoes();
}

void TFrmArquivo::restaurarConfiguracao() {
    // A port that is gone stops the restoring; its message is not shown.
    const ConfiguracaoZumbel valores =
        cartucho::restaurarConfiguracao(contexto_.configuracao, contexto_.portas);
    // Port 0 means none saved. `findText` gives -1 for a port no longer listed, which leaves the
    // combo unselected.
    portas_->setCurrentIndex(valores.porta > 0 ? portas_->findText(nomePorta(valores.porta)) : -1);
    saida_->setText(valores.arquivoSaida);
    layout_->setText(valores.arquivoLayout);
}

void TFrmArquivo::atualizarBotoes() {
    // Coletar needs a chosen port and a layout that is an existing file. The output file need not
    // exist yet; Visualizar, in contrast, needs it to exist.
    coletar_->setEnabled(portas_->currentIndex() >= 0 && QFileInfo(layout_->text()).isFile());
    visualizar_->setEnabled(QFileInfo(saida_->text()).isFile());
}

void TFrmArquivo::coletar() {
    if (janelaPrincipal_)
        janelaPrincipal_->setEnabled(false);
    setEnabled(false);
    // Emitted only after both windows are disabled, so listeners see the busy state.
    emit ocupado(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The override cursor must not stay over the questions and messages of the collection.
    struct CursorNormal {
        ~CursorNormal() { QApplication::restoreOverrideCursor(); }
    };
    {
        CursorNormal cursor;
        // Its result is not checked, so the steps below run whether or not the collection
        // succeeded.
        coletarEApagar(contexto_.io, saida_->text(), layout_->text(), contexto_.ambiente, contexto_.dialogo,
                       contexto_.progresso);
    }
    if (janelaPrincipal_) {
        janelaPrincipal_->setEnabled(true);
        janelaPrincipal_->raise();
    }
    setEnabled(true);
    raise();
    activateWindow();
    // The port and paths are saved after every collection attempt.
    salvarConfiguracao();
    // The collection may have just created the output file, which can now enable Visualizar.
    atualizarBotoes();
    emit ocupado(false);
}

void TFrmArquivo::salvarConfiguracao() {
    // With no port selected the current text is empty, and that is stored as port 0.
    cartucho::salvarConfiguracao(contexto_.configuracao,
                                 {numeroDaPorta(portas_->currentText()), saida_->text(), layout_->text()});
}

void TFrmArquivo::escolherSaida() {
    // Overwrite is not confirmed here. A cancelled dialog returns an empty string and the field
    // keeps its text.
    const QString arquivo = QFileDialog::getSaveFileName(this, QString(), saida_->text(),
                                                         QStringLiteral("Arquivo de Texto (*.txt)"), nullptr,
                                                         QFileDialog::DontConfirmOverwrite);
    if (!arquivo.isEmpty())
        saida_->setText(arquivo);
}

void TFrmArquivo::escolherLayout() {
    const QString arquivo = QFileDialog::getOpenFileName(this, QString(), layout_->text(),
                                                         QStringLiteral("LayOut Normal (*.lzb)"));
    if (!arquivo.isEmpty())
        layout_->setText(arquivo);
}

void TFrmArquivo::visualizar() {
    // The path is made absolute first, so a relative path resolves against the process's current
    // folder before it opens in the desktop's default application.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(saida_->text()).absoluteFilePath()));
}

} // namespace cronvel::cartucho
