/*
 * Shows the stored flexible-schedule shifts, in a read-only seven-column grid, for an employee
 * picked from a searchable list over the ARQUIVO table. The list and the dialog share one cursor
 * on ARQUIVO: the ListaEscolha moves it, its registroMudou signal triggers mostrarTurnos, and
 * mostrarTurnos reads DES_DOCTO from the current record to fetch the shifts through
 * calc::turnosDoFuncionario. posicionar moves the cursor to a given registration from outside and
 * refreshes both sides. Cancelling the list rejects the dialog, while Retorna accepts it.
 */
#include "tfmvisualizaturnos.h"

#include "calc/horariomovel.h"
#include "core/ui/listaescolha.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel {

TfmVisualizaTurnos::TfmVisualizaTurnos(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_dialogo(dialogo), m_cursor(std::move(banco), QStringLiteral("ARQUIVO")),
      m_funcionarios(nullptr), m_turnos(new QTableWidget(0, 7, this)) {
    setObjectName(QStringLiteral("TfmVisualizaTurnos"));
    setWindowTitle(QStringLiteral("Visualização do Horário Móvel"));
    // A failed open is reported but construction goes on, so the list is built over a closed
    // cursor; posicionar and matriculaAtual check aberto before using it.
    if (Status aberto = m_cursor.abrir(); !aberto)
        m_dialogo.erro(aberto.erro());

    // The list shows NOM_USER as Nome and DES_DOCTO as Matrícula and works on the same m_cursor,
    // so its moves decide what mostrarTurnos reads.
    m_funcionarios = new ListaEscolha(m_cursor, {{QStringLiteral("NOM_USER"), QStringLiteral("Nome")},
                                                 {QStringLiteral("DES_DOCTO"), QStringLiteral("Matrícula")}},
                                      this);
    m_funcionarios->configurarPesquisa(QStringLiteral("Informe o nome do funcionário"), 20, true);
    connect(m_funcionarios, &ListaEscolha::registroMudou, this, &TfmVisualizaTurnos::mostrarTurnos);
    connect(m_funcionarios, &ListaEscolha::cancelado, this, &QDialog::reject);

    m_turnos->setObjectName(QStringLiteral("gradeTurnos"));
    m_turnos->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Dia"), QStringLiteral("Trab"),
                                         QStringLiteral("E1"), QStringLiteral("S1"), QStringLiteral("E2"),
                                         QStringLiteral("S2")});
    m_turnos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_turnos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_turnos->verticalHeader()->hide();

    auto* retorna = new QPushButton(QStringLiteral("&Retorna"), this);
    // Not auto-default, so pressing Enter elsewhere in the dialog, such as in the search field,
    // does not trigger Retorna.
    retorna->setAutoDefault(false);
    connect(retorna, &QPushButton::clicked, this, &QDialog::accept);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Funcionários"), this));
    esquerda->addWidget(m_funcionarios, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Horário Móvel (Ordem de Data)"), this));
    direita->addWidget(m_turnos, 1);
    auto* listas = new QHBoxLayout;
    listas->addLayout(esquerda, 2);
    listas->addLayout(direita, 3);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(retorna);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(listas, 1);
    coluna->addLayout(rodape);
    resize(820, 460);
    m_funcionarios->pesquisa()->setFocus(Qt::OtherFocusReason);
    // Filled once at start for whatever record the cursor opened on, before any registroMudou
    // arrives.
    mostrarTurnos();
}

TfmVisualizaTurnos::~TfmVisualizaTurnos() = default;

bool TfmVisualizaTurnos::posicionar(const QString& matricula) {
    if (!m_cursor.aberto())
        return false;
    // Looks up the rowid by registration; if several rows share it, only the first row returned is
    // used.
    const auto linhas = m_cursor.banco().consulta(
        QStringLiteral("ARQUIVO"), QStringLiteral("SELECT rowid FROM ARQUIVO WHERE DES_DOCTO = :m"),
        {{QStringLiteral("m"), matricula}});
    // Returns false when the query fails, finds no row, or the cursor cannot move there; the list
    // and the grid are then not refreshed.
    if (!linhas || linhas->isEmpty() || !m_cursor.posicionar(linhas->first().rowid()))
        return false;
    // The list is reloaded because the cursor moved without going through it.
    m_funcionarios->recarregar();
    mostrarTurnos();
    return true;
}

std::optional<QString> TfmVisualizaTurnos::matriculaAtual() const {
    if (!m_cursor.aberto() || m_cursor.vazio())
        return std::nullopt;
    return m_cursor.atual().texto(QStringLiteral("DES_DOCTO"));
}

void TfmVisualizaTurnos::mostrarTurnos() {
    // Cleared first, so a missing employee or a failed read leaves an empty grid instead of the
    // previous employee's shifts.
    m_turnos->setRowCount(0);
    const auto matricula = matriculaAtual();
    if (!matricula)
        return;
    const auto turnos = calc::turnosDoFuncionario(m_cursor.banco(), *matricula);
    if (!turnos) {
        m_dialogo.erro(turnos.erro());
        return;
    }
    // The rows are sized once up front; linha fills them in the order turnosDoFuncionario returns
    // them.
    m_turnos->setRowCount(int(turnos->size()));
    int linha = 0;
    for (const calc::TurnoGravado& t : turnos.valor()) {
        // The seven values follow the header: date, weekday, the text textoTrabalho gives for the
        // work value, then marcas[0] to marcas[3] under E1, S1, E2 and S2.
        const QStringList valores{t.data,        t.diaSemana,  calc::textoTrabalho(t.trabalho), t.marcas[0],
                                  t.marcas[1], t.marcas[2], t.marcas[3]};
        for (int c = 0; c < valores.size(); ++c)
            m_turnos->setItem(linha, c, new QTableWidgetItem(valores[c]));
        ++linha;
    }
}

} // namespace cronvel
