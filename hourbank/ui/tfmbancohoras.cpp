/*
 * Two dialogs over the hour bank share this file. TfmBancoHoras shows one employee's movements and
 * overtime authorised in advance. It also posts adjustments, days off and authorisations, and
 * closes or reopens a bank month. TfmRelBancoHoras reads a period and one employee or all of them,
 * then hands the built report to a replaceable output or writes it as CSV. Both fill their
 * employee combo through preencherFuncionarios, whose item data is the matrícula that every action
 * reads back with currentData. After each change TfmBancoHoras reloads through atualizar or
 * listarAutorizadas, so its grids always show what the database returned.
 */
#include "tfmbancohoras.h"

#include "hourbank/apuracao.h"
#include "hourbank/fechamento.h"
#include "hourbank/relatorios.h"

#include "core/datas.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"
#include "reports/renderizador.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel {

using namespace hourbank;

namespace {

// Creates a button under `pai` with `nome` as its object name, which is the same naming the
// dialogs give their other widgets.
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

/// Fills `combo` with the employees under a bank rule, "matrícula - nome", the matrícula as item data.
bool preencherFuncionarios(QComboBox* combo, storage::Banco& empresa, Dialogo& dialogo, bool comTodos) {
    // The all-employees entry carries empty data, and lerEscolhas passes that empty matrícula
    // unchanged to lerBancoDoPeriodo.
    if (comTodos)
        combo->addItem(QStringLiteral("Todos os funcionários"), QString());
    LivroBanco livro(empresa);
    const auto funcionarios = livro.funcionariosComBanco();
    // On failure the error is shown and false is returned. Any entry already added, such as the
    // all-employees one, stays in the combo.
    if (!funcionarios) {
        dialogo.erro(funcionarios.erro());
        return false;
    }
    for (const auto& [matricula, nome] : funcionarios.valor())
        combo->addItem(QStringLiteral("%1 - %2").arg(matricula, nome), matricula);
    return true;
}

} // namespace

// The session and dialog are held by reference, so both must outlive the window. The widget
// pointers are not owned here: every widget is created with a Qt parent and is deleted with the
// dialog.
struct TfmBancoHoras::Private {
    Private(Sessao& s, Dialogo& d) : sessao(s), dialogo(d) {}
    Sessao& sessao;
    Dialogo& dialogo;
    QComboBox* funcionario = nullptr;
    QTableWidget* grade = nullptr;
    QTableWidget* autorizadas = nullptr;
    QPushButton* remover = nullptr;
    CampoMascarado* dia = nullptr;
    QLineEdit* minutos = nullptr;
    QLineEdit* motivo = nullptr;
    QLineEdit* mes = nullptr;
    QLabel* saldo = nullptr;
    QPushButton* ajuste = nullptr;
    QPushButton* folga = nullptr;
    QPushButton* autorizar = nullptr;
    QPushButton* fechar = nullptr;
    QPushButton* reabrir = nullptr;
};

// The combo is filled before its signal is connected. Otherwise the first addItem would fire
// currentIndexChanged and call atualizar halfway through construction. atualizar is instead called
// once at the end.
TfmBancoHoras::TfmBancoHoras(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(sessao, dialogo)) {
    setObjectName(QStringLiteral("TfmBancoHoras"));
    setWindowTitle(QStringLiteral("Banco de horas"));

    d->funcionario = new QComboBox(this);
    d->funcionario->setObjectName(QStringLiteral("cbFuncionario"));
    preencherFuncionarios(d->funcionario, *sessao.bancoEmpresa(), dialogo, false);

    // The nine columns must match, in order, the nine texts that atualizar builds for each
    // movement. Changing one means changing the other.
    d->grade = new QTableWidget(0, 9, this);
    d->grade->setObjectName(QStringLiteral("grMovimentos"));
    d->grade->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Crédito"), QStringLiteral("Débito"),
         QStringLiteral("Ajuste"), QStringLiteral("Folga"), QStringLiteral("Vencido"), QStringLiteral("Pago"),
         QStringLiteral("Saldo"), QStringLiteral("Motivo")});
    d->grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->grade->verticalHeader()->hide();
    d->grade->horizontalHeader()->setStretchLastSection(true);
    d->grade->setMinimumHeight(220);
    d->autorizadas = new QTableWidget(0, 3, this);
    d->autorizadas->setObjectName(QStringLiteral("grAutorizadas"));
    d->autorizadas->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Horas"), QStringLiteral("Motivo")});
    d->autorizadas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->autorizadas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection gives removerAutorizacao exactly one row to read its date from.
    d->autorizadas->setSelectionMode(QAbstractItemView::SingleSelection);
    d->autorizadas->verticalHeader()->hide();
    d->autorizadas->horizontalHeader()->setStretchLastSection(true);
    d->remover = botao(QStringLiteral("Re&mover autorização"), QStringLiteral("btRemoverAutorizacao"), this);
    d->remover->setToolTip(QStringLiteral("Apaga a autorização da linha escolhida"));
    auto* paginaAutorizadas = new QWidget(this);
    auto* la = new QVBoxLayout(paginaAutorizadas);
    la->addWidget(d->autorizadas);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(d->remover);
    la->addLayout(lb);
    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("abas"));
    abas->addTab(d->grade, QStringLiteral("Movimentos"));
    abas->addTab(paginaAutorizadas, QStringLiteral("Extras autorizadas"));
    d->saldo = new QLabel(this);
    d->saldo->setObjectName(QStringLiteral("lbSaldo"));

    auto* lancamento = new QGroupBox(QStringLiteral("Lançamento"), this);
    auto* fl = new QFormLayout(lancamento);
    d->dia = new CampoMascarado(Mascara::Data, lancamento);
    d->dia->setObjectName(QStringLiteral("edDia"));
    // The posting day starts as today. lancar and autorizar read it back through data(), which is
    // empty when the mask is not a valid date.
    d->dia->definirData(QDate::currentDate());
    d->minutos = new QLineEdit(lancamento);
    d->minutos->setObjectName(QStringLiteral("edMinutos"));
    d->minutos->setPlaceholderText(QStringLiteral("+hh:mm ou -hh:mm"));
    d->minutos->setToolTip(QStringLiteral("Ajuste: minutos ou hh:mm, com sinal (- debita). Folga e extras "
                                          "autorizadas: sem sinal. 0 apaga o lançamento do dia"));
    d->motivo = new QLineEdit(lancamento);
    d->motivo->setObjectName(QStringLiteral("edMotivo"));
    // Limits the reason to 60 characters before it reaches lancarAjuste or autorizarExtras.
    d->motivo->setMaxLength(60);
    fl->addRow(QStringLiteral("Dia"), d->dia);
    fl->addRow(QStringLiteral("Horas"), d->minutos);
    fl->addRow(QStringLiteral("Motivo"), d->motivo);
    auto* botoes = new QHBoxLayout;
    d->ajuste = botao(QStringLiteral("Lançar &ajuste"), QStringLiteral("btAjuste"), lancamento);
    d->folga = botao(QStringLiteral("Lançar &folga"), QStringLiteral("btFolga"), lancamento);
    d->autorizar = botao(QStringLiteral("Au&torizar extras"), QStringLiteral("btAutorizar"), lancamento);
    botoes->addWidget(d->ajuste);
    botoes->addWidget(d->folga);
    botoes->addWidget(d->autorizar);
    fl->addRow(botoes);

    auto* fechamento = new QGroupBox(QStringLiteral("Fechamento"), this);
    auto* ff = new QFormLayout(fechamento);
    d->mes = new QLineEdit(fechamento);
    d->mes->setObjectName(QStringLiteral("edMes"));
    d->mes->setInputMask(QStringLiteral("99/9999"));
    // The default is the month before the current one. addMonths rolls the year over, so in
    // January it proposes December of the previous year, in the "99/9999" layout the mask expects.
    d->mes->setText(QDate::currentDate().addMonths(-1).toString(QStringLiteral("MM/yyyy")));
    d->fechar = botao(QStringLiteral("F&echar mês"), QStringLiteral("btFechar"), fechamento);
    d->fechar->setToolTip(QStringLiteral("Calcula o mês e fecha o banco de horas de todos os funcionários: "
                                         "vencimentos, pagamento ou desconto e saldo no cadastro"));
    d->reabrir = botao(QStringLiteral("&Reabrir mês"), QStringLiteral("btReabrir"), fechamento);
    d->reabrir->setToolTip(QStringLiteral("Desfaz o fechamento do último mês fechado, com o motivo "
                                          "(somente supervisor)"));
    ff->addRow(QStringLiteral("Mês (mm/aaaa)"), d->mes);
    auto* botoesFechamento = new QHBoxLayout;
    botoesFechamento->addWidget(d->fechar);
    botoesFechamento->addWidget(d->reabrir);
    ff->addRow(botoesFechamento);

    auto* topo = new QFormLayout;
    topo->addRow(QStringLiteral("Funcionário"), d->funcionario);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(lancamento, 2);
    baixo->addWidget(fechamento, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(d->saldo);
    rodape->addStretch();
    rodape->addWidget(botaoRetorna(this));
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    coluna->addWidget(abas);
    coluna->addLayout(baixo);
    coluna->addLayout(rodape);
    resize(900, 560);

    // From here on every change of the chosen employee reloads both grids and the balance label.
    connect(d->funcionario, &QComboBox::currentIndexChanged, this, &TfmBancoHoras::atualizar);
    connect(d->ajuste, &QPushButton::clicked, this, [this] { lancar(false); });
    connect(d->folga, &QPushButton::clicked, this, [this] { lancar(true); });
    connect(d->autorizar, &QPushButton::clicked, this, &TfmBancoHoras::autorizar);
    connect(d->fechar, &QPushButton::clicked, this, &TfmBancoHoras::fecharMes);
    connect(d->reabrir, &QPushButton::clicked, this, &TfmBancoHoras::reabrirMes);
    connect(d->remover, &QPushButton::clicked, this, &TfmBancoHoras::removerAutorizacao);
    // None of the action slots check for an empty matrícula themselves; they rely on these buttons
    // being disabled when the combo is empty.
    const bool comFuncionario = d->funcionario->count() > 0;
    for (QPushButton* b : {d->ajuste, d->folga, d->autorizar, d->fechar, d->remover})
        b->setEnabled(comFuncionario);
    // Reopening also needs a supervisor. reabrirMes checks the level again in case the slot runs
    // with the button enabled.
    d->reabrir->setEnabled(comFuncionario && sessao.nivel() == NivelOperador::Supervisor);
    if (!comFuncionario)
        d->saldo->setText(QStringLiteral("Nenhum funcionário tem parâmetro com banco de horas."));
    // With an empty combo this clears both grids and returns, leaving the "no employee" text in
    // the label.
    atualizar();
}

TfmBancoHoras::~TfmBancoHoras() = default;

QComboBox* TfmBancoHoras::funcionario() const {
    return d->funcionario;
}
CampoMascarado* TfmBancoHoras::dia() const {
    return d->dia;
}
QLineEdit* TfmBancoHoras::minutos() const {
    return d->minutos;
}
QLineEdit* TfmBancoHoras::motivo() const {
    return d->motivo;
}
QLineEdit* TfmBancoHoras::mes() const {
    return d->mes;
}
QTableWidget* TfmBancoHoras::movimentos() const {
    return d->grade;
}
QPushButton* TfmBancoHoras::botaoAjuste() const {
    return d->ajuste;
}
QPushButton* TfmBancoHoras::botaoFolga() const {
    return d->folga;
}
QPushButton* TfmBancoHoras::botaoAutorizar() const {
    return d->autorizar;
}
QPushButton* TfmBancoHoras::botaoFechar() const {
    return d->fechar;
}
QPushButton* TfmBancoHoras::botaoReabrir() const {
    return d->reabrir;
}
QPushButton* TfmBancoHoras::botaoRemoverAutorizacao() const {
    return d->remover;
}
QTableWidget* TfmBancoHoras::extrasAutorizadas() const {
    return d->autorizadas;
}

void TfmBancoHoras::listarAutorizadas() {
    // The table is cleared first, so an empty matrícula or a failed query leaves it empty rather
    // than showing the previous employee.
    d->autorizadas->setRowCount(0);
    const QString matricula = d->funcionario->currentData().toString();
    if (matricula.isEmpty())
        return;
    const auto lista = listarExtrasAutorizadas(*d->sessao.bancoEmpresa(), matricula);
    if (!lista) {
        d->dialogo.erro(lista.erro());
        return;
    }
    for (const ExtraAutorizada& e : lista.valor()) {
        const int linha = d->autorizadas->rowCount();
        d->autorizadas->insertRow(linha);
        auto* data = new QTableWidgetItem(textoData(e.data));
        // The QDate is kept in UserRole so that removerAutorizacao gets the date back without
        // parsing the displayed text.
        data->setData(Qt::UserRole, e.data);
        d->autorizadas->setItem(linha, 0, data);
        d->autorizadas->setItem(linha, 1, new QTableWidgetItem(calc::textoDuracao(e.minutos)));
        d->autorizadas->setItem(linha, 2, new QTableWidgetItem(e.motivo));
    }
    d->autorizadas->resizeColumnsToContents();
}

// Removes the selected day's authorisation by calling autorizarExtras for that day with zero
// minutes and an empty reason. It asks for confirmation first and reloads the list afterwards.
void TfmBancoHoras::removerAutorizacao() {
    const int linha = d->autorizadas->currentRow();
    if (linha < 0) {
        d->dialogo.avisa(QStringLiteral("Escolha na lista a autorização a remover."));
        return;
    }
    const QDate dia = d->autorizadas->item(linha, 0)->data(Qt::UserRole).toDate();
    if (!d->dialogo.pergunta(QStringLiteral("Remover a autorização de extras de %1?").arg(textoData(dia))))
        return;
    // A refusal here is shown as a warning, not an error, and the list is left as it was.
    if (Status s = autorizarExtras(*d->sessao.bancoEmpresa(), d->funcionario->currentData().toString(), dia,
                                   0, QString());
        !s) {
        d->dialogo.avisa(s.erro());
        return;
    }
    listarAutorizadas();
}

void TfmBancoHoras::atualizar() {
    // The authorisations are listed first so they are refreshed even when the movement grid
    // returns early below.
    listarAutorizadas();
    d->grade->setRowCount(0);
    const QString matricula = d->funcionario->currentData().toString();
    if (matricula.isEmpty())
        return;
    // Every movement up to the end of next year, so that days off and adjustments posted ahead show too.
    const QDate ate(QDate::currentDate().year() + 1, 12, 31);
    // Starts at 1900-01-01 so the whole history is included. Only one matrícula is asked for, so
    // at most the first BancoFuncionario is used.
    const auto banco = lerBancoDoPeriodo(*d->sessao.bancoEmpresa(), QDate(1900, 1, 1), ate, matricula);
    if (!banco) {
        d->dialogo.erro(banco.erro());
        return;
    }
    // With no bank for the employee the grid stays empty and the balance label keeps its previous
    // text.
    if (banco->isEmpty())
        return;
    const BancoFuncionario& f = banco->first();
    const QDate hoje = QDate::currentDate();
    // If no movement falls on or before today, the initial balance is shown. Otherwise the saldo
    // of the last such row in f.dias order is shown.
    int saldoHoje = f.saldoInicial;
    for (const MovimentoDia& m : f.dias) {
        // This assumes f.dias runs in date order. Later rows still go into the grid but do not
        // move the balance shown.
        if (m.data <= hoje)
            saldoHoje = m.saldo;
        const int linha = d->grade->rowCount();
        d->grade->insertRow(linha);
        const QStringList textos{textoData(m.data),
                                 textoMinutos(m.credito),
                                 textoMinutos(m.debito),
                                 textoMinutos(m.ajuste),
                                 textoMinutos(m.folga),
                                 textoMinutos(m.vencido),
                                 textoMinutos(m.pago - m.descontado),
                                 textoMinutos(m.saldo),
                                 m.motivo};
        for (int c = 0; c < textos.size(); ++c)
            d->grade->setItem(linha, c, new QTableWidgetItem(textos[c]));
    }
    d->grade->resizeColumnsToContents();
    // Later rows are days off or adjustments posted ahead and the expiries still to come.
    d->saldo->setText(QStringLiteral("Saldo em %1: %2").arg(textoData(hoje), textoMinutos(saldoHoje)));
}

// `folga` picks between a day off and an adjustment. Only the adjustment takes the reason field.
// The date is checked before the hours, and any sign rule is left to LivroBanco.
void TfmBancoHoras::lancar(bool folga) {
    const QString matricula = d->funcionario->currentData().toString();
    const auto dia = d->dia->data();
    const auto minutos = lerMinutosComSinal(d->minutos->text());
    if (!dia) {
        d->dialogo.avisa(mensagemDataInvalida());
        return;
    }
    if (!minutos) {
        d->dialogo.avisa(QStringLiteral("Informe as horas como minutos ou hh:mm, com sinal no ajuste."));
        return;
    }
    LivroBanco livro(*d->sessao.bancoEmpresa());
    const Status s = folga ? livro.lancarFolga(matricula, *dia, *minutos)
                           : livro.lancarAjuste(matricula, *dia, *minutos, d->motivo->text());
    if (!s) {
        d->dialogo.avisa(s.erro());
        return;
    }
    // Reloads the whole grid because a posting can change the balance of every later row.
    atualizar();
}

void TfmBancoHoras::autorizar() {
    const auto dia = d->dia->data();
    const auto minutos = lerMinutosComSinal(d->minutos->text());
    // Negative hours are refused here, but zero passes through, and zero minutes with an empty
    // reason is the call removerAutorizacao uses to remove an authorisation.
    if (!dia || !minutos || *minutos < 0) {
        d->dialogo.avisa(QStringLiteral("Informe o dia e as horas autorizadas (hh:mm)."));
        return;
    }
    if (Status s = autorizarExtras(*d->sessao.bancoEmpresa(), d->funcionario->currentData().toString(), *dia,
                                   *minutos, d->motivo->text());
        !s) {
        d->dialogo.avisa(s.erro());
        return;
    }
    // Only the authorisation list is refreshed; the movement grid is left as it is.
    listarAutorizadas();
    d->dialogo.informa(
        QStringLiteral("Extras de %1 autorizadas em %2.").arg(textoMinutos(*minutos), textoData(*dia)));
}

// Closes the month typed in edMes for all employees after confirmation. Both the company and
// temporary databases go to hourbank::fecharMes along with the current time.
void TfmBancoHoras::fecharMes() {
    const MesBanco mes = lerMesBanco(d->mes->text());
    if (!mes.valido()) {
        d->dialogo.avisa(QStringLiteral("Informe o mês do banco como mm/aaaa."));
        return;
    }
    if (!d->dialogo.pergunta(
            QStringLiteral("Fechar o mês %1 do banco de horas de todos os funcionários?").arg(mes.texto())))
        return;
    const auto fechados = hourbank::fecharMes(*d->sessao.bancoEmpresa(), *d->sessao.bancoTemp(), mes,
                                              QDateTime::currentDateTime(), d->dialogo);
    if (!fechados) {
        d->dialogo.avisa(fechados.erro());
        return;
    }
    int quantos = 0;
    for (const FechamentoFuncionario& f : fechados.valor())
        quantos += f.recusa.isEmpty();
    d->dialogo.informa(QStringLiteral("Mês %1 do banco de horas fechado para %2 funcionário(s).")
                           .arg(mes.texto())
                           .arg(quantos));
    atualizar();
}

void TfmBancoHoras::reabrirMes() {
    const MesBanco mes = lerMesBanco(d->mes->text());
    if (!mes.valido()) {
        d->dialogo.avisa(QStringLiteral("Informe o mês do banco como mm/aaaa."));
        return;
    }
    // Repeats the supervisor check made when enabling the button, and returns silently for any
    // other level.
    if (d->sessao.nivel() != NivelOperador::Supervisor)
        return;
    const auto motivo =
        d->dialogo.entrada(QStringLiteral("Reabertura do banco de horas"),
                           QStringLiteral("Motivo da reabertura do mês %1:").arg(mes.texto()));
    // Cancelling the reason prompt stops here without touching the month.
    if (!motivo)
        return;
    const auto reabertos =
        hourbank::reabrirMes(*d->sessao.bancoEmpresa(), mes, *motivo, Autor::local(d->sessao.nivel()));
    if (!reabertos) {
        d->dialogo.avisa(reabertos.erro());
        return;
    }
    d->dialogo.informa(QStringLiteral("Mês %1 do banco de horas reaberto para %2 funcionário(s).")
                           .arg(mes.texto())
                           .arg(reabertos->size()));
    atualizar();
}

// `analitico` selects the report kind for both the preview and the CSV. `saida` is where emitir
// sends the built document.
struct TfmRelBancoHoras::Private {
    Private(Sessao& s, Dialogo& d, bool a) : sessao(s), dialogo(d), analitico(a) {}
    Sessao& sessao;
    Dialogo& dialogo;
    bool analitico;
    CampoMascarado* inicio = nullptr;
    CampoMascarado* fim = nullptr;
    QComboBox* funcionario = nullptr;
    Saida saida;
};

TfmRelBancoHoras::TfmRelBancoHoras(Sessao& sessao, Dialogo& dialogo, bool analitico, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(sessao, dialogo, analitico)) {
    setObjectName(QStringLiteral("TfmRelBancoHoras"));
    setWindowTitle(analitico ? QStringLiteral("Banco de horas - Analítico")
                             : QStringLiteral("Banco de horas - Total geral"));
    d->inicio = new CampoMascarado(Mascara::Data, this);
    d->inicio->setObjectName(QStringLiteral("edInicio"));
    d->fim = new CampoMascarado(Mascara::Data, this);
    d->fim->setObjectName(QStringLiteral("edFim"));
    // Parented to the dialog, so it is destroyed with it.
    new LembrancaPeriodo(this, d->inicio, d->fim, sessao);
    d->funcionario = new QComboBox(this);
    d->funcionario->setObjectName(QStringLiteral("cbFuncionario"));
    preencherFuncionarios(d->funcionario, *sessao.bancoEmpresa(), dialogo, true);
    // The default output captures `this`, so it must only be called while the dialog exists.
    // definirSaida replaces it.
    d->saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Início:"), d->inicio);
    form->addRow(QStringLiteral("Fim:"), d->fim);
    form->addRow(QStringLiteral("Funcionário"), d->funcionario);
    auto* relatorio = botao(QStringLiteral("R&elatório"), QStringLiteral("btRelatorio"), this);
    auto* csv = botao(QStringLiteral("&CSV"), QStringLiteral("btCsv"), this);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(relatorio);
    rodape->addWidget(csv);
    rodape->addStretch();
    rodape->addWidget(botaoRetorna(this));
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(form);
    coluna->addLayout(rodape);
    connect(relatorio, &QPushButton::clicked, this, [this] { emitir(); });
    connect(csv, &QPushButton::clicked, this, [this] {
        const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar CSV"), QString(),
                                                             QStringLiteral("CSV (*.csv)"));
        // A cancelled file dialog returns an empty name, and nothing is written.
        if (!arquivo.isEmpty())
            gravarCsv(arquivo);
    });
}

TfmRelBancoHoras::~TfmRelBancoHoras() = default;

CampoMascarado* TfmRelBancoHoras::campoInicio() const {
    return d->inicio;
}
CampoMascarado* TfmRelBancoHoras::campoFim() const {
    return d->fim;
}
QComboBox* TfmRelBancoHoras::funcionario() const {
    return d->funcionario;
}
void TfmRelBancoHoras::definirSaida(Saida saida) {
    d->saida = std::move(saida);
}

namespace {

/// The bank of the window's choices, or nothing after telling why.
std::optional<QList<BancoFuncionario>> lerEscolhas(Sessao& sessao, Dialogo& dialogo, CampoMascarado* inicio,
                                                   CampoMascarado* fim, QComboBox* funcionario,
                                                   QString& periodo) {
    // Both dates must be valid. Equal dates pass because only an end strictly before the start is
    // refused.
    const auto de = inicio->data();
    const auto ate = fim->data();
    if (!de || !ate) {
        dialogo.avisa(QStringLiteral("Período incompleto !"));
        return std::nullopt;
    }
    if (*ate < *de) {
        dialogo.avisa(QStringLiteral("Período final menor que período inicial!"));
        return std::nullopt;
    }
    const auto banco =
        lerBancoDoPeriodo(*sessao.bancoEmpresa(), *de, *ate, funcionario->currentData().toString());
    if (!banco) {
        dialogo.erro(banco.erro());
        return std::nullopt;
    }
    // `periodo` is written only on success, so callers use it only when a bank is returned.
    periodo = QStringLiteral("Período: %1 a %2").arg(textoData(*de), textoData(*ate));
    return banco.valor();
}

} // namespace

bool TfmRelBancoHoras::emitir() {
    QString periodo;
    const auto banco = lerEscolhas(d->sessao, d->dialogo, d->inicio, d->fim, d->funcionario, periodo);
    if (!banco)
        return false;
    // One timestamp goes to the builder, so the whole report carries the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    d->saida(d->analitico ? montarBancoAnalitico(d->sessao.cabecalho(), periodo, *banco, agora)
                          : montarBancoTotal(d->sessao.cabecalho(), periodo, *banco, agora));
    return true;
}

bool TfmRelBancoHoras::gravarCsv(const QString& arquivo) {
    QString periodo;
    // The choices are checked before the file is opened, so a refused period leaves an existing
    // file untouched.
    const auto banco = lerEscolhas(d->sessao, d->dialogo, d->inicio, d->fim, d->funcionario, periodo);
    if (!banco)
        return false;
    QFile saida(arquivo);
    const QByteArray texto = (d->analitico ? csvBancoAnalitico(*banco) : csvBancoTotal(*banco)).toUtf8();
    // The file is truncated before writing. A short write counts as a failure just like a failed
    // open, and both report Qt's errorString.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(texto) != texto.size()) {
        d->dialogo.erro(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, saida.errorString()));
        return false;
    }
    return true;
}

void registrarJanelasBanco(TfmPrincipal& principal) {
    // Each command builds a new dialog on the stack and runs it modally, so its lists are read
    // fresh every time. `principal` is captured by reference and must outlive its commands.
    principal.registrarComando(QStringLiteral("cadastro.bancohoras"), [&principal] {
        TfmBancoHoras janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    for (const auto& [comando, analitico] :
         {std::pair{"relatorio.bancoanalitico", true}, std::pair{"relatorio.bancototal", false}})
        principal.registrarComando(QString::fromLatin1(comando), [&principal, analitico = analitico] {
            TfmRelBancoHoras janela(principal.sessao(), principal.dialogo(), analitico, &principal);
            janela.exec();
        });
}

} // namespace cronvel
