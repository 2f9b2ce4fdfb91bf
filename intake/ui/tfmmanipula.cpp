/*
 * Shows the punch-maintenance dialog: an employee, a period and an editable grid of days that an
 * EditorPeriodo loads, changes and saves. Data flows one way: every grid edit or double-click is
 * forwarded to the editor, and mostrarDias then rebuilds the grid from m_editor.dias() without
 * writing anything back. Choosing an employee, previewing and closing first ask the editor about
 * pending changes. "&Grava" is enabled once a load succeeds. m_mostrando marks the rebuild so that
 * the cellChanged signals it causes are ignored.
 */
#include "tfmmanipula.h"


#include "core/datas.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/lembrancaperiodo.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel::intake::ui {

namespace {

// Grid columns and the TEMP fields they show.
enum Coluna { Data, Dia, Ponto1, Ponto2, Ponto3, Ponto4, Codigo, Obs, Abono, Horas, Faltas, Colunas };
// One name per column, indexed by Coluna, with Colunas as the count; the names are passed to
// ajudaDaColuna for the help line.
const char* const campos[Colunas] = {"Data", "Dia", "Ponto1", "Ponto2", "Ponto3", "Ponto4",
                                     "CODOBS", "Obs", "Abono", "Horas", "FALTAS"};

/// The occurrence columns edit through a list of "Nenhum" and "code - description", open to typing.
class DelegadoOcorrencia : public QStyledItemDelegate {
public:
    // Holds a reference to the dialog's editor and asks it for options each time a cell editor
    // opens, so the list follows the editor's current state.
    DelegadoOcorrencia(const EditorPeriodo& editor, QObject* pai) : QStyledItemDelegate(pai), m_editor(editor) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* lista = new QComboBox(pai);
        lista->setEditable(true);
        lista->addItems(m_editor.opcoesOcorrencia());
        return lista;
    }
    // Stores the combo's current text, typed or picked, so free text reaches aoEditarCelula
    // exactly as entered.
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override {
        modelo->setData(indice, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const EditorPeriodo& m_editor;
};

} // namespace

TfmManipula::TfmManipula(Sessao& sessao, Dialogo& dialogo, QWidget* pai)
    : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo), m_editor(sessao.bancoEmpresa(), sessao.bancoTemp(), dialogo, Autor::local(sessao.nivel())) {
    setWindowTitle(QStringLiteral("Manutenção de pontos"));
    resize(900, 560);
    m_nome = new QLineEdit(this);
    m_nome->setReadOnly(true);
    auto* lista = new QPushButton(QStringLiteral("..."), this);
    m_horario = new QLabel(this);
    m_inicio = new CampoMascarado(Mascara::Data, this);
    m_fim = new CampoMascarado(Mascara::Data, this);
    new LembrancaPeriodo(this, m_inicio, m_fim, sessao);
    m_grade = new QTableWidget(0, Colunas, this);
    m_grade->setToolTip(QStringLiteral("Digite os horários em qualquer ordem, pois o Cronvel ordena automaticamente as batidas"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Dia"), QStringLiteral("Batida1"),
                                        QStringLiteral("Batida2"), QStringLiteral("Batida3"), QStringLiteral("Batida4"),
                                        QStringLiteral("Código"), QStringLiteral("Obs"), QStringLiteral("Abonar"),
                                        QStringLiteral("Abono"), QStringLiteral("FALTAS")});
    // One delegate instance serves both occurrence columns; the grid is the parent of both
    // delegates.
    auto* delegado = new DelegadoOcorrencia(m_editor, m_grade);
    m_grade->setItemDelegateForColumn(Codigo, delegado);
    m_grade->setItemDelegateForColumn(Obs, delegado);
    auto* delegadoHora = new DelegadoHora(m_grade);
    // The punch, hours and absences columns edit through DelegadoHora.
    for (const int coluna : {Ponto1, Ponto2, Ponto3, Ponto4, Horas, Faltas})
        m_grade->setItemDelegateForColumn(coluna, delegadoHora);
    m_ajuda = new QLabel(this);
    auto* previsualiza = new QPushButton(QStringLiteral("&Pré-visualizar"), this);
    previsualiza->setToolTip(QStringLiteral("Prepara o lançamento do período marcado"));
    m_grava = new QPushButton(QStringLiteral("&Grava"), this);
    m_grava->setToolTip(QStringLiteral("Confirma o lançamento das batidas e observações abaixo"));
    // Stays disabled until a preview loads successfully.
    m_grava->setEnabled(false);
    auto* retorna = new QPushButton(QStringLiteral("&Retornar"), this);

    auto* topo = new QFormLayout;
    auto* linhaNome = new QHBoxLayout;
    linhaNome->addWidget(m_nome, 1);
    linhaNome->addWidget(lista);
    topo->addRow(QStringLiteral("Funcionário"), linhaNome);
    topo->addRow(QStringLiteral("Horário"), m_horario);
    auto* linhaPeriodo = new QHBoxLayout;
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Início:"), this));
    linhaPeriodo->addWidget(m_inicio);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    linhaPeriodo->addWidget(m_fim);
    linhaPeriodo->addStretch();
    topo->addRow(linhaPeriodo);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(previsualiza);
    botoes->addWidget(m_grava);
    botoes->addStretch();
    botoes->addWidget(retorna);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(new QLabel(QStringLiteral("Histórico"), this));
    layout->addWidget(m_grade, 1);
    layout->addWidget(m_ajuda);
    layout->addLayout(botoes);

    connect(lista, &QPushButton::clicked, this, &TfmManipula::escolher);
    connect(previsualiza, &QPushButton::clicked, this, &TfmManipula::previsualizar);
    connect(m_grava, &QPushButton::clicked, this, &TfmManipula::gravar);
    connect(retorna, &QPushButton::clicked, this, &TfmManipula::reject);
    connect(m_grade, &QTableWidget::cellChanged, this, &TfmManipula::aoEditarCelula);
    // A double-click toggles the row's abono in any column except code, observation and the four
    // punches, then redraws the grid.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (coluna == Codigo || coluna == Obs || (coluna >= Ponto1 && coluna <= Ponto4))
            return;
        m_editor.alternarAbono(linha);
        mostrarDias();
    });
    connect(m_grade, &QTableWidget::currentCellChanged, this,
            [this](int, int coluna) { m_ajuda->setText(EditorPeriodo::ajudaDaColuna(QString::fromLatin1(campos[qMax(0, coluna)]))); });
    // Lets eventFilter clear the employee on a double-click in the name field.
    m_nome->installEventFilter(this);
}

// Takes the matrícula from DES_DOCTO and looks up the schedule description by the employee's
// FAIXAHORARIO; a failed or empty lookup leaves the schedule label empty. It does not load the
// period.
void TfmManipula::definirFuncionario(const storage::Registro& funcionario) {
    m_matricula = funcionario.texto(QStringLiteral("DES_DOCTO"));
    m_nome->setText(funcionario.texto(QStringLiteral("NOM_USER")));
    const auto horario = m_sessao.bancoEmpresa()->consulta(
        QStringLiteral("HORATRAB"), QStringLiteral("SELECT DESCRICAO FROM HORATRAB WHERE CODIGO = :c"),
        {{QStringLiteral("c"), funcionario.texto(QStringLiteral("FAIXAHORARIO"))}});
    m_horario->setText(horario && !horario.valor().isEmpty() ? horario.valor().first().texto(QStringLiteral("DESCRICAO"))
                                                             : QString());
}

bool TfmManipula::eventFilter(QObject* objeto, QEvent* evento) {
    // Double-clicking the name clears the employee and consumes the event; the editor and grid are
    // left untouched.
    if (objeto == m_nome && evento->type() == QEvent::MouseButtonDblClick) {
        m_matricula.clear();
        m_nome->clear();
        m_horario->clear();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfmManipula::escolher() {
    // A false answer cancels the switch. Otherwise the editor is closed and the grid redrawn
    // before the chooser opens, and a chosen employee is previewed at once with the current
    // period.
    if (!m_editor.perguntarSalvar(true))
        return;
    m_editor.fechar();
    mostrarDias();
    const auto escolhido = TfmListaUser::escolherFuncionario(m_sessao, m_dialogo, this);
    if (!escolhido)
        return;
    definirFuncionario(*escolhido);
    previsualizar();
}

void TfmManipula::previsualizar() {
    // Loads the current matrícula and period texts. The grid is redrawn even when loading fails,
    // and "&Grava" is enabled only on success; this dialog never disables it again.
    if (!m_editor.perguntarSalvar(false))
        return;
    if (m_editor.carregar(m_matricula, m_inicio->text(), m_fim->text()))
        m_grava->setEnabled(true);
    mostrarDias();
}

void TfmManipula::gravar() {
    // Clearing the current index ends any open cell editor, committing its value through
    // aoEditarCelula before the editor saves.
    m_grade->setCurrentIndex({});
    m_editor.gravarConfirmando();
}

// Overrides reject so that Escape, closing the window and "&Retornar" all ask about unsaved
// changes; a false answer keeps the dialog open.
void TfmManipula::reject() {
    m_grade->setCurrentIndex({});
    if (!m_editor.perguntarSalvar(true))
        return;
    QDialog::reject();
}

void TfmManipula::mostrarDias() {
    // Set while items are replaced, since setItem emits cellChanged for each new item.
    m_mostrando = true;
    const auto& dias = m_editor.dias();
    m_grade->setRowCount(int(dias.size()));
    for (int linha = 0; linha < dias.size(); ++linha) {
        const DiaPeriodo& d = dias.at(linha);
        const QString textos[Colunas] = {textoData(d.data), d.dia, d.pontos[0], d.pontos[1], d.pontos[2], d.pontos[3],
                                         d.codobs, d.obs, d.abono ? QStringLiteral("Sim") : QStringLiteral("Não"),
                                         d.horas, d.faltas};
        for (int coluna = 0; coluna < Colunas; ++coluna) {
            auto* item = new QTableWidgetItem(textos[coluna]);
            // Data, Dia and Abono cells are read-only; abono changes only by double-click.
            if (coluna == Data || coluna == Dia || coluna == Abono)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grade->setItem(linha, coluna, item);
        }
    }
    m_mostrando = false;
}

// Routes the edited cell to the editor by column. The punch index comes from the column offset,
// e.g. Ponto3 gives index 2, and code and observation both go to escolherOcorrencia.
void TfmManipula::aoEditarCelula(int linha, int coluna) {
    if (m_mostrando)
        return;
    const QString texto = m_grade->item(linha, coluna)->text();
    if (coluna >= Ponto1 && coluna <= Ponto4)
        m_editor.definirPonto(linha, coluna - Ponto1, texto);
    else if (coluna == Codigo || coluna == Obs)
        m_editor.escolherOcorrencia(linha, texto);
    else if (coluna == Horas)
        m_editor.definirHoras(linha, texto);
    else if (coluna == Faltas)
        m_editor.definirFaltas(linha, texto);
    // Deferred: the grid is still inside its own edit when this runs.
    QMetaObject::invokeMethod(this, &TfmManipula::mostrarDias, Qt::QueuedConnection);
}

} // namespace cronvel::intake::ui
