/*
 * Main window that edits one Layout and converts files with it. Private holds the layout, the
 * language texts, the current file, the working folder and the index of the selected item,
 * together with pointers to its widgets. Grid and spin-box signals write into the selected item of
 * d->layout. Then aposMudanca optionally runs AjusteAutomatico, and mostrarTudo redraws the item's
 * grid and fields and the preview. Redraws block widget signals so that refilling the widgets does
 * not write back into the layout. Menu actions go through abrirArquivo, salvarEm and converter,
 * whose Resultado errors are shown in a warning box.
 */
#include "editor_layout.h"
#include "janela_conversao.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel::layout {

namespace {

// Title shown until a file is opened or saved; after that it becomes "Conversor - " followed by
// the file name.
const QString tituloInicial = QStringLiteral("Módulo p/ Criação de Lay Out e Conversão de Arquivos");

// Cell editor: no more characters than the item's size, and no "]" (it ends a text in the file).
class DelegadoCelula : public QStyledItemDelegate {
public:
    // tamanho is called each time an editor opens, so the length limit follows whichever item is
    // selected at that moment.
    DelegadoCelula(std::function<int()> tamanho, QObject* parent)
        : QStyledItemDelegate(parent), tamanho_(std::move(tamanho)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        // The limit is never below 1, so an item whose size is 0 still gets an editor that accepts
        // text.
        editor->setMaxLength(std::max(1, tamanho_()));
        // Accepts any text without "]"; the validator is parented to the editor and is deleted
        // with it.
        editor->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\]]*")), editor));
        return editor;
    }

private:
    std::function<int()> tamanho_;
};

} // namespace

struct EditorLayout::Private {
    Layout layout;
    TextosLayout textos;
    QString arquivo;
    QString pastaTrabalho;
    // Index into layout.itens of the item on screen; every edit handler writes into this item.
    int itemAtual = 0;

    QListWidget* itens = nullptr;
    QTableWidget* grade = nullptr;
    QSpinBox* tamanho = nullptr;
    QSpinBox* posicao = nullptr;
    QSpinBox* posicaoOrigem = nullptr;
    QCheckBox* preenchimentosDiferentes = nullptr;
    QCheckBox* ajusteAutomatico = nullptr;
    QAction* otimizarAjuste = nullptr;
    QPlainTextEdit* previsao = nullptr;

    // The file dialogs filter on the extension of the form being edited.
    QString filtro() const { return QStringLiteral("LayOut Normal (*.%1)").arg(layout.extensao()); }

    void mostrarItem() {
        const TCampos& item = layout.itens[itemAtual];
        // Without these blockers, each setItem and setValue would fire cellChanged or
        // valueChanged, writing the values back into the item and running the adjustment in the
        // middle of a redraw.
        const QSignalBlocker bloqueioGrade(grade);
        for (int r = 0; r < layout.quantidadeLinhas(); ++r) {
            grade->setItem(r, 0, new QTableWidgetItem(item.campo[r]));
            grade->setItem(r, 1, new QTableWidgetItem(item.valorDesejado[r]));
            grade->setItem(r, 2, new QTableWidgetItem(item.preencher[r]));
        }
        const QSignalBlocker b1(tamanho), b2(posicao), b3(posicaoOrigem);
        tamanho->setValue(item.tamanho);
        posicao->setValue(item.posicao);
        posicaoOrigem->setValue(item.posicaoOrigem);
        // The origin field is editable only for items for which usaPosicaoOrigem returns true.
        posicaoOrigem->setEnabled(usaPosicaoOrigem(itemAtual));
    }

    void mostrarTudo() {
        mostrarItem();
        previsao->setPlainText(textoPrevisao(layout));
    }

    // The adjustment runs before the redraw, so the fields and preview show the adjusted values.
    void aposMudanca() {
        if (ajusteAutomatico->isChecked())
            AjusteAutomatico(layout, itemAtual, otimizarAjuste->isChecked());
        mostrarTudo();
    }
};

EditorLayout::EditorLayout(FormaLayout forma, const TextosLayout& textos, QWidget* parent)
    : QMainWindow(parent), d(std::make_unique<Private>()) {
    d->layout = layoutInicializado(forma, textos);
    d->textos = textos;
    // The working folder starts as the process's current directory until definirPastaTrabalho sets
    // another.
    d->pastaTrabalho = QDir::currentPath();
    setWindowTitle(tituloInicial);

    d->itens = new QListWidget(this);
    d->itens->setObjectName("itens");
    for (const TCampos& item : d->layout.itens)
        d->itens->addItem(item.nome);

    // One grid row per layout row, in three columns: field, desired value and fill.
    d->grade = new QTableWidget(d->layout.quantidadeLinhas(), 3, this);
    d->grade->setObjectName("grade");
    d->grade->setHorizontalHeaderLabels(
        {textos.colunaCampo, textos.colunaValorDesejado, textos.colunaPreencher});
    d->grade->horizontalHeader()->setStretchLastSection(true);
    // The lambda reads the selected item's size each time an editor opens, and the delegate is
    // parented to the grid, so it is deleted with it.
    d->grade->setItemDelegate(
        new DelegadoCelula([this] { return int(d->layout.itens[d->itemAtual].tamanho); }, d->grade));

    const QString dicaPosicao = QStringLiteral("Zero para não mostrar o Item");
    d->tamanho = new QSpinBox(this);
    d->tamanho->setObjectName("tamanho");
    // Size is limited to 1–50, and position and origin to 0–160, so every value the spin boxes
    // produce fits the quint8 fields it is cast into; position 0 hides the item.
    d->tamanho->setRange(1, 50);
    d->posicao = new QSpinBox(this);
    d->posicao->setObjectName("posicao");
    d->posicao->setRange(0, 160);
    d->posicao->setToolTip(dicaPosicao);
    d->posicaoOrigem = new QSpinBox(this);
    d->posicaoOrigem->setObjectName("posicaoOrigem");
    d->posicaoOrigem->setRange(0, 160);

    d->preenchimentosDiferentes = new QCheckBox(QStringLiteral("Preenchimentos diferentes"), this);
    d->preenchimentosDiferentes->setObjectName("preenchimentosDiferentes");
    d->ajusteAutomatico = new QCheckBox(QStringLiteral("Ajuste Automático"), this);
    d->ajusteAutomatico->setObjectName("ajusteAutomatico");

    d->previsao = new QPlainTextEdit(this);
    d->previsao->setObjectName("previsao");
    d->previsao->setReadOnly(true);
    d->previsao->setLineWrapMode(QPlainTextEdit::NoWrap);
    d->previsao->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    d->previsao->setToolTip(
        QStringLiteral("Exemplo de como ficará o Arquivo Personalizado (@ = campos variáveis)"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Tamanho"), d->tamanho);
    campos->addRow(QStringLiteral("Posição"), d->posicao);
    campos->addRow(QStringLiteral("Posição de Origem"), d->posicaoOrigem);
    campos->addRow(d->preenchimentosDiferentes);
    campos->addRow(d->ajusteAutomatico);

    auto* meio = new QHBoxLayout;
    meio->addWidget(d->itens, 1);
    meio->addWidget(d->grade, 3);
    meio->addLayout(campos, 1);
    auto* central = new QWidget(this);
    auto* coluna = new QVBoxLayout(central);
    coluna->addLayout(meio, 3);
    coluna->addWidget(d->previsao, 1);
    setCentralWidget(central);
    // Creates the status bar now, so converter has a place for its message.
    statusBar();

    auto* arquivo = menuBar()->addMenu(QStringLiteral("Arquivo"));
    auto* abrir = arquivo->addAction(QStringLiteral("&Abrir"));
    abrir->setObjectName("acaoAbrir");
    abrir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    auto* salvar = arquivo->addAction(QStringLiteral("&Salvar"));
    salvar->setObjectName("acaoSalvar");
    salvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    auto* salvarComo = arquivo->addAction(QStringLiteral("Salvar &Como"));
    salvarComo->setObjectName("acaoSalvarComo");
    auto* converterArquivo = arquivo->addAction(QStringLiteral("Con&verter um Arquivo"));
    converterArquivo->setObjectName("acaoConverter");
    converterArquivo->setShortcut(QKeySequence(Qt::Key_F9));
    auto* sair = arquivo->addAction(QStringLiteral("Sair"));
    sair->setObjectName("acaoSair");
    sair->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    auto* ferramentas = menuBar()->addMenu(QStringLiteral("Ferramentas"));
    auto* retirar = ferramentas->addAction(QStringLiteral("Retirar Items"));
    retirar->setObjectName("acaoRetirarItens");
    auto* inicializarTodos = ferramentas->addAction(QStringLiteral("Inicializar Itens"));
    inicializarTodos->setObjectName("acaoInicializarItens");
    auto* inicializarUm = ferramentas->addAction(QStringLiteral("Inicializar Item Selecionado"));
    inicializarUm->setObjectName("acaoInicializarItem");
    d->otimizarAjuste = ferramentas->addAction(QStringLiteral("Otimizar Ajuste"));
    d->otimizarAjuste->setObjectName("acaoOtimizarAjuste");
    d->otimizarAjuste->setCheckable(true);

    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    // currentRowChanged reports -1 when no row is selected; that value is ignored so itemAtual
    // stays a valid index.
    connect(d->itens, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (linha < 0)
            return;
        d->itemAtual = linha;
        d->mostrarItem();
    });
    connect(d->grade, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        TCampos& item = d->layout.itens[d->itemAtual];
        const QString texto = d->grade->item(linha, coluna)->text();
        // The grid has three columns, so coluna (0–2) selects the field, desired-value or fill
        // array of the item through this table of pointers.
        std::array<QString, maximoLinhas>* colunas[] = {&item.campo, &item.valorDesejado, &item.preencher};
        (*colunas[coluna])[linha] = texto;
        // When the fill column is edited and the checkbox does not allow different fills, the
        // edited row is passed to copiarPreenchimento.
        if (coluna == 2 && !d->preenchimentosDiferentes->isChecked())
            copiarPreenchimento(d->layout, d->itemAtual, linha);
        d->aposMudanca();
    });
    // Binds a spin box to one quint8 member of TCampos through a pointer to member, so size,
    // position and origin share one handler.
    auto ligarNumero = [this](QSpinBox* campo, quint8 TCampos::*membro) {
        connect(campo, &QSpinBox::valueChanged, this, [this, membro](int valor) {
            d->layout.itens[d->itemAtual].*membro = static_cast<quint8>(valor);
            d->aposMudanca();
        });
    };
    ligarNumero(d->tamanho, &TCampos::tamanho);
    ligarNumero(d->posicao, &TCampos::posicao);
    ligarNumero(d->posicaoOrigem, &TCampos::posicaoOrigem);

    // An empty error means there is nothing to report, so no box is shown.
    auto informarFalha = [this](const QString& erro) {
        if (!erro.isEmpty())
            QMessageBox::warning(this, windowTitle(), erro);
    };
    auto salvarComoDialogo = [this, informarFalha](const QString& titulo) {
        // A cancelled dialog returns an empty name, and nothing is saved.
        const QString nome = QFileDialog::getSaveFileName(this, titulo, d->arquivo, d->filtro());
        if (!nome.isEmpty())
            informarFalha(salvarEm(nome).erro);
    };
    connect(abrir, &QAction::triggered, this, [this, informarFalha] {
        const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir um arquivo de Lay Out"),
                                                          d->arquivo, d->filtro());
        if (!nome.isEmpty())
            informarFalha(abrirArquivo(nome).erro);
    });
    // Save without a current file behaves like Save As; otherwise it writes again to the
    // remembered file.
    connect(salvar, &QAction::triggered, this, [this, informarFalha, salvarComoDialogo] {
        if (d->arquivo.isEmpty())
            salvarComoDialogo(QStringLiteral("Salvar arquivo de Lay Out"));
        else
            informarFalha(salvarEm(d->arquivo).erro);
    });
    connect(salvarComo, &QAction::triggered, this,
            [salvarComoDialogo] { salvarComoDialogo(QStringLiteral("Salvar arquivo de Lay Out como")); });
    // The nine-item form asks for both files in JanelaConversao, starting at the working folder.
    // The seven-item form asks through two file dialogs limited to .txt. Cancelling at any step
    // returns without converting.
    connect(converterArquivo, &QAction::triggered, this, [this, informarFalha] {
        QString origem;
        QString destino;
        if (d->layout.forma == FormaLayout::NoveItens) {
            JanelaConversao janela(d->pastaTrabalho, this);
            if (janela.exec() != QDialog::Accepted)
                return;
            origem = janela.origem();
            destino = janela.destino();
        } else {
            const QString filtroTexto = QStringLiteral("Arquivo de Texto (*.txt)");
            origem = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir um arquivo para converter"),
                                                  d->pastaTrabalho, filtroTexto);
            if (origem.isEmpty())
                return;
            destino = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivo convertido como"),
                                                   d->pastaTrabalho, filtroTexto);
            if (destino.isEmpty())
                return;
        }
        informarFalha(converter(origem, destino).erro);
    });
    connect(sair, &QAction::triggered, this, &QWidget::close);
    // retirarItens can change any item, so the whole view is redrawn, not just the selected item.
    connect(retirar, &QAction::triggered, this, [this] {
        retirarItens(d->layout);
        d->mostrarTudo();
    });
    // Resets every item with the editor's texts and then redraws, without running the automatic
    // adjustment.
    connect(inicializarTodos, &QAction::triggered, this, [this] {
        for (int i = 0; i < d->layout.quantidadeItens(); ++i)
            inicializarItem(d->layout, i, d->textos);
        d->mostrarTudo();
    });
    // Unlike the full reset, resetting one item always runs AjusteAutomatico, whatever the Ajuste
    // Automático checkbox says, with optimisation taken from the menu toggle.
    connect(inicializarUm, &QAction::triggered, this, [this] {
        inicializarItem(d->layout, d->itemAtual, d->textos);
        AjusteAutomatico(d->layout, d->itemAtual, d->otimizarAjuste->isChecked());
        d->mostrarTudo();
    });

    // Selecting row 0 fires currentRowChanged, which shows item 0; mostrarTudo then also fills the
    // preview.
    d->itens->setCurrentRow(0);
    d->mostrarTudo();
}

EditorLayout::~EditorLayout() = default;

const Layout& EditorLayout::layoutAtual() const {
    return d->layout;
}

QString EditorLayout::arquivoAtual() const {
    return d->arquivo;
}

void EditorLayout::definirPastaTrabalho(const QString& pasta) {
    d->pastaTrabalho = pasta;
}

Resultado EditorLayout::abrirArquivo(const QString& arquivo) {
    // LerLayout leaves the layout unchanged when it refuses a file, so on failure the editor keeps
    // its layout, file name and title.
    Resultado r = LerLayout(arquivo, d->layout);
    if (!r.ok())
        return r;
    d->arquivo = arquivo;
    setWindowTitle(QStringLiteral("Conversor - ") + arquivo);
    d->mostrarTudo();
    return r;
}

Resultado EditorLayout::salvarEm(const QString& arquivo) {
    // The remembered name is the one with the extension, so a later Save writes to the same file;
    // a failed save keeps the previous file name and title.
    const QString nome = comExtensao(arquivo, d->layout.extensao());
    Resultado r = SalvarLayout(nome, d->layout);
    if (r.ok()) {
        d->arquivo = nome;
        setWindowTitle(QStringLiteral("Conversor - ") + nome);
    }
    return r;
}

ResultadoConversao EditorLayout::converter(const QString& origem, const QString& destino) {
    statusBar()->showMessage(QStringLiteral("Convertendo arquivo ..."));
    // The conversion runs on the GUI thread, so the status bar is repainted now to show the
    // message before the work blocks; the message is cleared afterwards, whatever the result.
    statusBar()->repaint();
    const ResultadoConversao r = converterArquivo(origem, destino, d->layout);
    statusBar()->clearMessage();
    return r;
}

} // namespace cronvel::layout
