/*
 * Lists the rows of a storage cursor for picking. ModeloCursor turns the cursor's rows into table
 * lines, reading each record by rowid the first time it is shown and caching it. ListaEscolha puts
 * a search field above a grid on that model. The cursor holds the position: a search moves the
 * cursor and selecionarAtual makes the grid follow, while a row picked in the grid moves the
 * cursor through aoMudarLinha. m_sincronizando stops these two paths from feeding each other, and
 * key presses in either widget are filtered to choose, cancel or send typing to the search.
 */
#include "listaescolha.h"

#include "campomaiusculo.h"

#include "core/datas.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>

namespace cronvel {

namespace {

bool ehEnter(int tecla) { return tecla == Qt::Key_Return || tecla == Qt::Key_Enter; }

} // namespace

ModeloCursor::ModeloCursor(storage::Cursor& cursor, QList<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_colunas(std::move(colunas)) {}

int ModeloCursor::rowCount(const QModelIndex& pai) const {
    // A closed cursor gives zero rows, so its count is never asked for and the grid shows empty.
    return pai.isValid() || !m_cursor.aberto() ? 0 : m_cursor.quantidade();
}

int ModeloCursor::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : m_colunas.size(); }

QVariant ModeloCursor::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.column() >= m_colunas.size())
        return {};
    const qint64 rowid = m_cursor.rowidEm(indice.row());
    // A rowid of 0 means no row at that line, and the cell stays empty.
    if (!rowid)
        return {};
    // The cache is keyed by rowid, so each record is read from the database at most once until
    // recarregar clears it. m_lidos is mutable because data() is const.
    auto lido = m_lidos.find(rowid);
    if (lido == m_lidos.end())
        lido = m_lidos.insert(rowid, m_cursor.banco().ler(m_cursor.tabela(), rowid));
    const QVariant valor = lido->valor(m_colunas[indice.column()].campo);
    // Dates and date-times become text through textoData and textoDataHora; any other value goes
    // to the view as stored.
    if (valor.typeId() == QMetaType::QDate)
        return textoData(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return textoDataHora(valor.toDateTime());
    return valor;
}

QVariant ModeloCursor::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || secao < 0 || secao >= m_colunas.size())
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return m_colunas[secao].titulo;
}

void ModeloCursor::recarregar() {
    // The cache is cleared inside the reset pair, so views ask rowCount and data again only once
    // it is empty.
    beginResetModel();
    m_lidos.clear();
    endResetModel();
}

ListaEscolha::ListaEscolha(storage::Cursor& cursor, QList<ColunaGrade> colunas, QWidget* parent)
    : QWidget(parent), m_cursor(cursor), m_modelo(new ModeloCursor(cursor, std::move(colunas), this)),
      m_pesquisa(new QLineEdit(this)), m_grade(new QTableView(this)) {
    m_pesquisa->setObjectName(QStringLiteral("edPesquisa"));
    m_grade->setObjectName(QStringLiteral("grade"));
    m_grade->setModel(m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    // The last column is the default. A NOM_USER column, compared without regard to case, replaces
    // it. For example, columns (DES_DOCTO, NOM_USER, CARGO) stretch column 1, and (CODIGO,
    // DESCRICAO) stretch the last one, also 1.
    int nome = m_modelo->columnCount() - 1;
    for (int i = 0; i < m_modelo->colunas().size(); ++i)
        if (m_modelo->colunas()[i].campo.compare(QLatin1String("NOM_USER"), Qt::CaseInsensitive) == 0)
            nome = i;
    esticarColuna(nome);
    // Tab leaves the grid instead of moving between its cells.
    m_grade->setTabKeyNavigation(false);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(m_pesquisa);
    coluna->addWidget(m_grade, 1);

    m_pesquisa->installEventFilter(this);
    m_grade->installEventFilter(this);
    connect(m_pesquisa, &QLineEdit::textChanged, this, &ListaEscolha::pesquisar);
    connect(m_grade, &QTableView::doubleClicked, this, &ListaEscolha::escolhido);
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { aoMudarLinha(atual.row()); });
    // Fills the grid and selects the cursor's current row straight away.
    recarregar();
}

void ajustarColunas(QTableView* grade, int colunaEsticada) {
    QHeaderView* cabecalho = grade->horizontalHeader();
    // Stretch-last is turned off so that only colunaEsticada grows. An index outside the columns
    // stretches none.
    cabecalho->setStretchLastSection(false);
    const int colunas = grade->model() ? grade->model()->columnCount() : 0;
    for (int i = 0; i < colunas; ++i)
        cabecalho->setSectionResizeMode(i, i == colunaEsticada ? QHeaderView::Stretch
                                                               : QHeaderView::ResizeToContents);
}

void ListaEscolha::esticarColuna(int coluna) { ajustarColunas(m_grade, coluna); }

void ListaEscolha::configurarPesquisa(const QString& dica, int maximo, bool maiusculas) {
    m_pesquisa->setToolTip(dica);
    // 0 or a negative value means no limit, given as QLineEdit's default maximum of 32767.
    m_pesquisa->setMaxLength(maximo > 0 ? maximo : 32767);
    if (maiusculas)
        forcarMaiusculas(m_pesquisa);
    else
        m_pesquisa->setValidator(nullptr);
}

void ListaEscolha::recarregar() {
    m_modelo->recarregar();
    selecionarAtual();
}

void ListaEscolha::pesquisar(const QString& texto) {
    // With a closed cursor a search neither moves nor emits anything.
    if (!m_cursor.aberto())
        return;
    // The cursor moves first; the grid then follows its new position, and listeners are told.
    m_cursor.localizarProximo(texto);
    selecionarAtual();
    emit registroMudou();
}

void ListaEscolha::selecionarAtual() {
    // Raised while the selection is set in code, because setCurrentIndex fires currentRowChanged.
    // Without the flag, aoMudarLinha would take that as the person moving and reposition the
    // cursor again.
    m_sincronizando = true;
    // A closed cursor or a negative position clears the selection.
    const int linha = m_cursor.aberto() ? m_cursor.posicao() : -1;
    if (linha >= 0) {
        const QModelIndex indice = m_modelo->index(linha, 0);
        m_grade->selectionModel()->setCurrentIndex(
            indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grade->scrollTo(indice);
    } else {
        m_grade->selectionModel()->clear();
    }
    m_sincronizando = false;
}

void ListaEscolha::aoMudarLinha(int linha) {
    // Line -1 comes when the current index is cleared, and it moves nothing.
    if (m_sincronizando || linha < 0)
        return;
    // registroMudou is emitted only when the cursor accepted the move.
    if (m_cursor.posicionar(m_cursor.rowidEm(linha)))
        emit registroMudou();
}

bool ListaEscolha::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses on the search field or the grid are handled here; everything else goes to
    // the base filter.
    if (evento->type() != QEvent::KeyPress || (objeto != m_pesquisa && objeto != m_grade))
        return QWidget::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (ehEnter(tecla->key())) {
        emit escolhido();
        return true;
    }
    if (tecla->key() == Qt::Key_Escape) {
        emit cancelado();
        return true;
    }
    // Keys held with Ctrl, Alt or Meta stay in the grid, and so do keys with no printable text,
    // such as the arrows. This keeps shortcuts and row navigation working.
    const bool comando = tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (objeto == m_grade && !comando && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
        // The typed key goes on in the search field, so that no letter is lost on the way.
        m_pesquisa->setFocus(Qt::OtherFocusReason);
        // The same key event is delivered to the search field after it takes focus. Its
        // textChanged then runs pesquisar.
        QCoreApplication::sendEvent(m_pesquisa, tecla);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace cronvel
