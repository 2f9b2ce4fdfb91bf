/*
 * Edits a grid of programmed days (m_grade) and applies it to employees' shifts. The constructor
 * builds the period, hour, employee and filter fields, a seven-column table and a grid of action
 * buttons. m_grade is written to the temporary database on opening and each time mostrarGrade
 * redisplays it. Adding, clearing, projecting, loading and double-clicking a row change m_grade
 * and then redisplay it; saving writes it to a file. Registering and deleting resolve the target
 * employees through alvo, from the chosen employee or the filter, and write or delete shifts in
 * the company database.
 */
#include "tfmhorariomovel.h"

#include "grupofuncionarios.h"
#include "tfmvisualizaturnos.h"

#include "core/datas.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tfmlistauser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel {

using calc::DiaProgramado;
using calc::FiltroFuncionarios;

namespace {

// File filter shared by the save and open dialogs.
const QString filtroArquivos = QStringLiteral("Arquivo de Horário Móvel (*.AHM);;Todos os arquivos (*)");

/// Clears a line edit on a double click.
class LimpaComDuploClique : public QObject {
public:
    using QObject::QObject;
    // One instance serves both the employee field and the filter code field. A double click clears
    // the field and consumes the event; every other event passes through.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::MouseButtonDblClick)
            if (auto* e = qobject_cast<QLineEdit*>(objeto)) {
                e->clear();
                return true;
            }
        return false;
    }
};

} // namespace

TfmHorarioMovel::TfmHorarioMovel(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo) {
    setObjectName(QStringLiteral("TfmHorarioMovel"));
    setWindowTitle(QStringLiteral("Horário Móvel"));
    // A failure to write the grid is reported, but the window is still built.
    if (Status s = m_grade.gravarGrade(*m_sessao.bancoTemp()); !s)
        dialogo.erro(s.erro());

    m_inicio = new CampoMascarado(Mascara::Data, this);
    m_fim = new CampoMascarado(Mascara::Data, this);
    m_inicio->definirData(QDate::currentDate());
    m_fim->definirData(QDate::currentDate());
    m_trabalho = new QCheckBox(QStringLiteral("&Trabalho"), this);
    m_trabalho->setChecked(true);
    auto* horas = new QHBoxLayout;
    // The four hour fields fill calc::Marcas in index order, which the table shows as E1, S1, E2,
    // S2.
    for (int i = 0; i < 4; ++i) {
        m_horas[i] = new CampoMascarado(Mascara::Hora, this);
        horas->addWidget(m_horas[i]);
    }
    auto* limpa = new LimpaComDuploClique(this);
    m_funcionario = new QLineEdit(this);
    // Read-only: the employee is set only by the "..." pick list and removed only by a double
    // click.
    m_funcionario->setReadOnly(true);
    m_funcionario->setToolTip(QStringLiteral("Duplo Click p/ limpar o campo"));
    m_funcionario->installEventFilter(limpa);
    auto* escolherFuncionario = new QPushButton(QStringLiteral("..."), this);
    connect(escolherFuncionario, &QPushButton::clicked, this, [this] {
        if (const auto matricula = TfmListaUser::escolher(m_sessao, m_dialogo, this))
            definirFuncionario(*matricula);
    });
    m_tipoFiltro = new QComboBox(this);
    // Index 0 (blank) means no filter, and the index is cast to FiltroFuncionarios in
    // escolherFiltro and alvo, so this list must keep the enum's order.
    m_tipoFiltro->addItems({QString(), QStringLiteral("Depto"), QStringLiteral("Setor"), QStringLiteral("C. Custo"),
                            QStringLiteral("Cargo"), QStringLiteral("Horário")});
    // The code comes only from the register's pick list, so a filter never names a code that does not exist.
    m_filtro = new QLineEdit(this);
    m_filtro->setReadOnly(true);
    m_filtro->setMaxLength(3);
    m_filtro->setToolTip(QStringLiteral("Duplo clique para eliminar o filtro"));
    m_filtro->installEventFilter(limpa);
    m_descricaoFiltro = new QLabel(this);
    m_botaoFiltro = new QPushButton(QStringLiteral("..."), this);
    m_botaoFiltro->setAutoDefault(false);
    // Stays disabled until a filter kind other than the blank one is chosen.
    m_botaoFiltro->setEnabled(false);
    connect(m_botaoFiltro, &QPushButton::clicked, this, &TfmHorarioMovel::escolherFiltro);
    connect(m_filtro, &QLineEdit::textChanged, m_descricaoFiltro, [this](const QString& codigo) {
        if (codigo.isEmpty())
            m_descricaoFiltro->clear();
    });
    // A code belongs to one filter kind, so changing the kind clears it, which in turn clears the
    // description through textChanged.
    connect(m_tipoFiltro, &QComboBox::currentIndexChanged, this, [this](int tipo) {
        m_filtro->clear();
        m_botaoFiltro->setEnabled(tipo > 0);
    });

    auto* linhaFuncionario = new QHBoxLayout;
    linhaFuncionario->addWidget(m_funcionario);
    linhaFuncionario->addWidget(escolherFuncionario);
    auto* linhaFiltro = new QHBoxLayout;
    linhaFiltro->addWidget(m_tipoFiltro);
    linhaFiltro->addWidget(m_filtro);
    linhaFiltro->addWidget(m_botaoFiltro);
    linhaFiltro->addWidget(m_descricaoFiltro, 1);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Início:"), m_inicio);
    campos->addRow(QStringLiteral("Fim:"), m_fim);
    campos->addRow(m_trabalho, horas);
    campos->addRow(QStringLiteral("Funcionário"), linhaFuncionario);
    campos->addRow(QStringLiteral("Filtro"), linhaFiltro);

    m_tabela = new QTableWidget(0, 7, this);
    m_tabela->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Dia"), QStringLiteral("Trab"),
                                         QStringLiteral("E1"), QStringLiteral("S1"), QStringLiteral("E2"),
                                         QStringLiteral("S2")});
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabela->verticalHeader()->hide();
    connect(m_tabela, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        // value_or(QDate()) turns an unreadable date into an invalid one, so such a row removes
        // nothing.
        if (const QDate data = lerData(m_tabela->item(linha, 0)->text()).value_or(QDate()); data.isValid()) {
            m_grade.remover(data);
            mostrarGrade();
        }
    });

    auto* botoes = new QGridLayout;
    // Laid out four per row: the nine buttons fill rows of 4, 4 and 1, with "&Retorna" alone in
    // row 2, column 0.
    const QList<QPair<const char*, std::function<void()>>> acoes{
        {"&Adiciona", [this] { adiciona(); }},
        {"&Remove", [this] { remove(); }},
        {"&Projetar", [this] { projetar(); }},
        {"&Salvar",
         [this] {
             // Both dialogs suggest HMOVEL.AHM; an empty path means the user cancelled, and
             // nothing happens.
             const QString arquivo = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("HMOVEL.AHM"), filtroArquivos);
             if (!arquivo.isEmpty())
                 salvarEm(arquivo);
         }},
        {"&Carregar",
         [this] {
             const QString arquivo = QFileDialog::getOpenFileName(this, QString(), QStringLiteral("HMOVEL.AHM"), filtroArquivos);
             if (!arquivo.isEmpty())
                 carregarDe(arquivo);
         }},
        {"Re&gistra", [this] { registra(); }},
        {"&Exclui", [this] { exclui(); }},
        {"&Visualiza", [this] { visualiza(); }},
        {"&Retorna", [this] { accept(); }},
    };
    int n = 0;
    for (const auto& [texto, acao] : acoes) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b, n / 4, n % 4);
        ++n;
    }
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(campos);
    coluna->addWidget(m_tabela);
    coluna->addLayout(botoes);
}

TfmHorarioMovel::~TfmHorarioMovel() = default;

void TfmHorarioMovel::definirFuncionario(const QString& matricula) {
    m_funcionario->setText(matricula);
}

void TfmHorarioMovel::definirFiltro(FiltroFuncionarios tipo, const QString& codigo, const QString& descricao) {
    // The filter kind is the combo index; the description is shown only when a code is set.
    m_tipoFiltro->setCurrentIndex(int(tipo));
    m_filtro->setText(codigo);
    m_descricaoFiltro->setText(codigo.isEmpty() ? QString() : descricao);
}

void TfmHorarioMovel::escolherFiltro() {
    // The filter kinds of this window follow those of the report windows, in the same order.
    const auto tipo = static_cast<FiltroFuncionarios>(m_tipoFiltro->currentIndex());
    // A cancelled pick leaves the current filter untouched.
    if (const auto escolhido = escolherCodigoDoFiltro(calc::FiltroRelatorio(int(tipo)), m_sessao, m_dialogo, this))
        definirFiltro(tipo, escolhido->codigo, escolhido->descricao);
}

void TfmHorarioMovel::visualiza() {
    TfmVisualizaTurnos janela(m_sessao.bancoEmpresa(), m_dialogo, this);
    // The shift viewer is positioned on the chosen employee only when one is set.
    if (!m_funcionario->text().isEmpty())
        janela.posicionar(m_funcionario->text());
    janela.exec();
}

std::optional<std::pair<QDate, QDate>> TfmHorarioMovel::periodo() {
    const auto inicio = m_inicio->data();
    const auto fim = m_fim->data();
    // Both dates must parse; otherwise the error is shown and callers stop.
    if (!inicio || !fim) {
        m_dialogo.erro(mensagemDataInvalida());
        return std::nullopt;
    }
    return std::make_pair(*inicio, *fim);
}

void TfmHorarioMovel::mostrarGrade() {
    // Rows are rewritten in place after resizing, so rows beyond the new count are dropped.
    m_tabela->setRowCount(int(m_grade.dias().size()));
    int linha = 0;
    for (const DiaProgramado& d : m_grade.dias()) {
        const QStringList valores{textoData(d.data), calc::abreviaturaDia(d.data),
                                  calc::textoTrabalho(d.trabalho),
                                  d.marcas[0], d.marcas[1], d.marcas[2], d.marcas[3]};
        for (int c = 0; c < valores.size(); ++c)
            m_tabela->setItem(linha, c, new QTableWidgetItem(valores[c]));
        ++linha;
    }
    // Each display also persists the grid to the temporary database.
    if (Status s = m_grade.gravarGrade(*m_sessao.bancoTemp()); !s)
        m_dialogo.erro(s.erro());
}

void TfmHorarioMovel::adiciona() {
    const auto p = periodo();
    if (!p)
        return;
    calc::Marcas horas;
    for (int i = 0; i < 4; ++i)
        horas[i] = m_horas[i]->textoDigitado();
    // On failure the error is shown and the table is not refreshed.
    if (Status s = m_grade.adicionar(p->first, p->second, m_trabalho->isChecked(), horas); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    mostrarGrade();
}

void TfmHorarioMovel::remove() {
    // Clears the whole grid; single days are removed by double-clicking their row.
    m_grade.limpar();
    mostrarGrade();
}

void TfmHorarioMovel::projetar() {
    // Projection needs at least one programmed day.
    if (m_grade.vazia()) {
        m_dialogo.erro(calc::mensagemPeriodoSemInformacoes());
        return;
    }
    const QString hoje = textoData(QDate::currentDate());
    const auto inicial = m_dialogo.entrada(QStringLiteral("Atenção"), QStringLiteral("Digite a data para projeção inicial"), hoje);
    // Cancelling either prompt stops silently; an unreadable date shows an error.
    if (!inicial)
        return;
    const auto dataInicial = lerData(*inicial);
    if (!dataInicial) {
        m_dialogo.erro(mensagemDataInvalida());
        return;
    }
    const auto final = m_dialogo.entrada(QStringLiteral("Atenção"), QStringLiteral("Digite a data para projeção final"), hoje);
    if (!final)
        return;
    const auto dataFinal = lerData(*final);
    if (!dataFinal) {
        m_dialogo.erro(mensagemDataInvalida());
        return;
    }
    // The table is refreshed even when the projection fails.
    if (Status s = m_grade.projetar(*dataInicial, *dataFinal); !s)
        m_dialogo.erro(s.erro());
    mostrarGrade();
}

void TfmHorarioMovel::salvarEm(const QString& arquivo) {
    if (Status s = m_grade.salvar(arquivo); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    m_dialogo.informa(QStringLiteral("Arquivo Gerado com sucesso!"));
}

void TfmHorarioMovel::carregarDe(const QString& arquivo) {
    // The clearing question is asked only when the grid holds days; answering no loads the file
    // into the current grid.
    if (!m_grade.vazia() && m_dialogo.pergunta(QStringLiteral("Apagar marcações da tabela de programação?")))
        m_grade.limpar();
    if (Status s = m_grade.carregar(arquivo); !s)
        m_dialogo.erro(s.erro());
    mostrarGrade();
}

std::optional<QStringList> TfmHorarioMovel::alvo() {
    const auto filtro = static_cast<FiltroFuncionarios>(m_tipoFiltro->currentIndex());
    // A kind chosen with an empty (or blank) code is sent as FiltroFuncionarios::Nenhum, so it
    // filters nothing.
    const QString codigo = m_filtro->text().trimmed();
    const auto matriculas = calc::funcionariosAlvo(*m_sessao.bancoEmpresa(), m_funcionario->text(),
                                                   codigo.isEmpty() ? FiltroFuncionarios::Nenhum : filtro, codigo);
    if (!matriculas) {
        m_dialogo.erro(matriculas.erro());
        return std::nullopt;
    }
    return matriculas.valor();
}

void TfmHorarioMovel::registra() {
    // Registering needs a non-empty grid, unlike deletion, which needs only the period.
    if (m_grade.vazia()) {
        m_dialogo.erro(calc::mensagemHorarioNaoDefinido());
        return;
    }
    const auto matriculas = alvo();
    if (!matriculas)
        return;
    if (Status s = calc::registrarTurnos(*m_sessao.bancoEmpresa(), *matriculas, m_grade); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    m_dialogo.informa(QStringLiteral("Processo Concluido"));
}

void TfmHorarioMovel::exclui() {
    const auto p = periodo();
    if (!p)
        return;
    // The confirmation names both dates of the period; declining stops before any employee is
    // looked up.
    if (!m_dialogo.pergunta(QStringLiteral("Excluir movimentação do período de ") + textoData(p->first) +
                            QStringLiteral(" a ") + textoData(p->second) + QStringLiteral(" ?")))
        return;
    const auto matriculas = alvo();
    if (!matriculas)
        return;
    // Deletes the shifts of every target employee between the two dates in the company database.
    if (Status s = calc::excluirTurnos(*m_sessao.bancoEmpresa(), *matriculas, p->first, p->second); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    m_dialogo.informa(QStringLiteral("Processo Concluido"));
}

} // namespace cronvel
