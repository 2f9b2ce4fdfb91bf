/*
 * Lists the company's employees from the ARQUIVO table in a read-only grid and lets the operator
 * set each one's report mark. A cursor on the database feeds a ModeloCursor subclass that shows
 * the mark column as "Sim"/"Não". The grid's current row moves the cursor, and the mark actions
 * act on the cursor's current row. Each mark change is written straight to the database, after
 * which mostrar rereads the cursor and the model and puts the highlight back on the cursor's row.
 */
#include "tfmselecao.h"

#include "barranavegacao.h"
#include "listaescolha.h"

#include "core/funcionarios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace cronvel {

namespace {

// The column holding the mark; it is the third column of the grid, matching colunaMarca.
const QString SELECIONADO = QStringLiteral("SELECIONADO");

/// The employee grid with the report mark shown as "Sim" or "Não".
class ModeloSelecao : public ModeloCursor {
public:
    using ModeloCursor::ModeloCursor;
    // Index 2 is the third column declared in the constructor, "Selecionado".
    static constexpr int colunaMarca = 2;

    QVariant data(const QModelIndex& indice, int papel) const override {
        const QVariant valor = ModeloCursor::data(indice, papel);
        // Only the displayed text of the mark column is replaced, and other roles keep the raw
        // value. For example, a stored true is shown as "Sim", while the edit role still gives
        // true.
        if (papel != Qt::DisplayRole || indice.column() != colunaMarca)
            return valor;
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    }
};

} // namespace

// The cursor is declared before the model, so it is constructed first and the model receives a
// live cursor.
TfmSelecao::TfmSelecao(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_dialogo(dialogo), m_cursor(std::move(banco), QStringLiteral("ARQUIVO")),
      m_modelo(new ModeloSelecao(m_cursor,
                                 {{QStringLiteral("NOM_USER"), QStringLiteral("Funcionário")},
                                  {QStringLiteral("DES_DOCTO"), QStringLiteral("Matrícula")},
                                  {SELECIONADO, QStringLiteral("Selecionado")}},
                                 this)),
      m_grade(new QTableView(this)), m_porNome(new QRadioButton(QStringLiteral("Nome"), this)),
      m_porMatricula(new QRadioButton(QStringLiteral("Matrícula"), this)) {
    setObjectName(QStringLiteral("TfmSelecao"));
    setWindowTitle(QStringLiteral("Seleção de Funcionários para relatórios"));
    resize(560, 480);
    // A failed open is reported and the window still opens; the mark actions check aberto() before
    // doing anything.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    m_grade->setObjectName(QStringLiteral("grade"));
    m_grade->setModel(m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    ajustarColunas(m_grade, 0);
    m_grade->setToolTip(
        QStringLiteral("Duplo clique para poder marcar/desmarcar o funcionário para relatórios"));
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid())
                    m_cursor.posicionar(m_cursor.rowidEm(atual.row()));
            });
    connect(m_grade, &QTableView::doubleClicked, this, &TfmSelecao::alternar);

    auto* ordem = new QGroupBox(QStringLiteral("Odem"), this);
    auto* linhaOrdem = new QHBoxLayout(ordem);
    linhaOrdem->addWidget(m_porNome);
    linhaOrdem->addWidget(m_porMatricula);
    m_porNome->setChecked(true);
    // toggled fires on both checking and unchecking Matrícula, so this one slot also handles a
    // switch back to Nome.
    connect(m_porMatricula, &QRadioButton::toggled, this, &TfmSelecao::ordenarPorMatricula);

    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Keeps Enter from pressing one of these buttons as the dialog's default.
        b->setAutoDefault(false);
        return b;
    };
    auto* marcar = botao(QStringLiteral("Marcar/Desmarcar"), "btMarcar");
    auto* todos = botao(QStringLiteral("&Selecionar todos"), "btSelecionarTodos");
    auto* nenhum = botao(QStringLiteral("&Desmarcar todos"), "btDesmarcarTodos");
    auto* retorna = botao(QStringLiteral("&Retorna"), "btRetorna");
    connect(marcar, &QPushButton::clicked, this, &TfmSelecao::alternar);
    connect(todos, &QPushButton::clicked, this, [this] { marcarTodos(true); });
    connect(nenhum, &QPushButton::clicked, this, [this] { marcarTodos(false); });
    connect(retorna, &QPushButton::clicked, this, &QDialog::accept);

    auto* botoes = new QVBoxLayout;
    botoes->addWidget(ordem);
    for (auto* b : {marcar, todos, nenhum})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(retorna);
    auto* linha = new QHBoxLayout(this);
    linha->addWidget(m_grade, 1);
    linha->addLayout(botoes);
    // Highlights the cursor's starting row once the grid is ready.
    selecionarAtual();
}

TfmSelecao::~TfmSelecao() = default;

void TfmSelecao::executar(Sessao& sessao, Dialogo& dialogo, QWidget* parent) {
    // The window owns its own cursor over the session's company database and lives only for the
    // modal run.
    TfmSelecao janela(sessao.bancoEmpresa(), dialogo, parent);
    janela.exec();
}

void TfmSelecao::alternar() {
    // Nothing to toggle when the table could not be opened or has no employees.
    if (!m_cursor.aberto() || m_cursor.vazio())
        return;
    mostrar(alternarMarcaRelatorio(m_cursor.banco(), m_cursor.rowidAtual()));
}

void TfmSelecao::marcarTodos(bool selecionado) {
    if (!m_cursor.aberto())
        return;
    mostrar(marcarTodosParaRelatorio(m_cursor.banco(), selecionado));
}

void TfmSelecao::ordenarPorMatricula(bool porMatricula) {
    // An empty order is the one the Nome choice stands for.
    if (Status s = m_cursor.definirOrdem(porMatricula ? QStringLiteral("DES_DOCTO") : QString()); !s)
        m_dialogo.erro(s.erro());
    m_modelo->recarregar();
    selecionarAtual();
}

// The write went to the database, not through the cursor. The cursor is refreshed and the model
// reloaded even after a failed write, so the grid shows what is actually stored.
void TfmSelecao::mostrar(const storage::Gravacao& gravacao) {
    if (!gravacao.ok())
        m_dialogo.erro(BarraNavegacao::mensagemGravacao(gravacao));
    m_cursor.atualizar();
    m_modelo->recarregar();
    selecionarAtual();
}

void TfmSelecao::selecionarAtual() {
    // A closed cursor, or a position of -1, leaves the grid without a current row.
    const int linha = m_cursor.aberto() ? m_cursor.posicao() : -1;
    if (linha < 0)
        return;
    const QModelIndex indice = m_modelo->index(linha, 0);
    // Setting the current row sends currentRowChanged back to the constructor's handler, which
    // positions the cursor on the same row.
    m_grade->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    m_grade->scrollTo(indice);
}

} // namespace cronvel
