/*
 * Shows one employee's day: the punches, the observation and the weekday, with paging through
 * employees and days. The employee is the current record of a cursor fetched through a callback on
 * each use; the day is the masked field, and every change of it reloads the view through atualizar
 * from estadoDoDia and pontosDoDia. Each grid row keeps the punch rowid under Qt::UserRole, with 0
 * for a row not yet written, and the time as read under horaMostrada. A user's edit of a cell is
 * written at once by gravarBatida. m_carregando is raised while the code itself fills the grid, so
 * those fills are not taken for edits. Insert and Ctrl+Delete in the grid add and remove punches,
 * and "..." opens TfmObs on the employee and day in view.
 */
#include "visaodia.h"

#include "tfmobs.h"

#include "intake/manutencao.h"

#include "core/datas.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tfmlistauser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace cronvel::intake::ui {

namespace {

QPushButton* botao(const QString& texto, const QString& dica, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setToolTip(dica);
    return b;
}

} // namespace

namespace {
/// The time a punch's cell showed when it was read: its change is written only while the row holds it.
constexpr int horaMostrada = Qt::UserRole + 1;
} // namespace

VisaoDia::VisaoDia(Sessao& sessao, Dialogo& dialogo, std::function<storage::Cursor*()> funcionarios, QWidget* pai)
    : QWidget(pai), m_sessao(sessao), m_dialogo(dialogo), m_funcionarios(std::move(funcionarios)) {
    auto* grupoFuncionario = new QGroupBox(QStringLiteral("Funcionário"), this);
    m_matricula = new QLabel(grupoFuncionario);
    m_nome = new QLabel(grupoFuncionario);
    m_ordem = new QComboBox(grupoFuncionario);
    m_ordem->addItems({QStringLiteral("Matrícula"), QStringLiteral("Nome")});
    auto* lista = botao(QStringLiteral("..."), QStringLiteral("Lista de funcionários"), grupoFuncionario);
    auto* anterior = botao(QStringLiteral("<<"), QStringLiteral("Funcionário anterior"), grupoFuncionario);
    auto* proximo = botao(QStringLiteral(">>"), QStringLiteral("Próximo funcionário"), grupoFuncionario);
    auto* linhaFuncionario = new QHBoxLayout(grupoFuncionario);
    linhaFuncionario->addWidget(m_matricula);
    linhaFuncionario->addWidget(m_nome, 1);
    linhaFuncionario->addWidget(new QLabel(QStringLiteral("Ordem"), grupoFuncionario));
    linhaFuncionario->addWidget(m_ordem);
    linhaFuncionario->addWidget(lista);
    linhaFuncionario->addWidget(anterior);
    linhaFuncionario->addWidget(proximo);

    auto* grupoDia = new QGroupBox(QStringLiteral("Dia"), this);
    m_dia = new CampoMascarado(Mascara::Data, grupoDia);
    // Without an open company database there is nothing to ask diaInicialDaVisao, so the view
    // opens on today.
    m_dia->definirData(m_sessao.bancoEmpresa() ? diaInicialDaVisao(*m_sessao.bancoEmpresa(), QDate::currentDate())
                                               : QDate::currentDate());
    auto* diaAnterior = botao(QStringLiteral("<<"), QStringLiteral("Dia anterior"), grupoDia);
    auto* diaSeguinte = botao(QStringLiteral(">>"), QStringLiteral("Dia seguinte"), grupoDia);
    m_diaSemana = new QLabel(grupoDia);
    m_erroData = new QLabel(grupoDia);
    m_observacao = new QLineEdit(grupoDia);
    m_observacao->setToolTip(QStringLiteral("Entre com a observação. ENTER p/ concluir"));
    m_observacao->setMaxLength(150);
    auto* justificar = botao(QStringLiteral("..."), QStringLiteral("Controle de faltas justificadas (ferias, afastamento)."),
                             grupoDia);
    justificar->setObjectName(QStringLiteral("btJustificar"));
    auto* linhasDia = new QVBoxLayout(grupoDia);
    auto* linhaData = new QHBoxLayout;
    linhaData->addWidget(diaAnterior);
    linhaData->addWidget(m_dia);
    linhaData->addWidget(diaSeguinte);
    linhaData->addWidget(m_diaSemana, 1);
    linhaData->addWidget(m_erroData, 2);
    auto* linhaObs = new QHBoxLayout;
    linhaObs->addWidget(m_observacao, 1);
    linhaObs->addWidget(justificar);
    linhasDia->addLayout(linhaData);
    linhasDia->addLayout(linhaObs);

    auto* grupoPontos = new QGroupBox(QStringLiteral("Pontos do dia"), this);
    m_pontos = new QTableWidget(0, 1, grupoPontos);
    m_pontos->setHorizontalHeaderLabels({QStringLiteral("Hora")});
    m_pontos->horizontalHeader()->setStretchLastSection(true);
    // The filter gives the grid its Insert and Ctrl+Delete keys; see eventFilter.
    m_pontos->installEventFilter(this);
    m_pontos->setItemDelegateForColumn(0, new DelegadoHora(m_pontos));
    auto* grava = botao(QStringLiteral("Gra&va"), QStringLiteral("Grava o ponto informado ao lado"), grupoPontos);
    auto* consiste = botao(QStringLiteral("Co&nsiste"), QStringLiteral("Verifica a existência de pontos inválidos"),
                           grupoPontos);
    auto* colunaPontos = new QVBoxLayout(grupoPontos);
    colunaPontos->addWidget(m_pontos, 1);
    auto* botoesPontos = new QHBoxLayout;
    botoesPontos->addWidget(grava);
    botoesPontos->addWidget(consiste);
    colunaPontos->addLayout(botoesPontos);

    auto* grupoNota = new QGroupBox(QStringLiteral("Exportação para folha"), this);
    m_nota = new QPlainTextEdit(grupoNota);
    m_nota->setReadOnly(true);
    m_nota->setMaximumHeight(60);
    m_areaVerificar = new QVBoxLayout(grupoNota);
    m_areaVerificar->addWidget(new QLabel(QStringLiteral("Nota"), grupoNota));
    m_areaVerificar->addWidget(m_nota);

    auto* inferior = new QHBoxLayout;
    inferior->addWidget(grupoPontos, 1);
    inferior->addWidget(grupoNota, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoFuncionario);
    layout->addWidget(grupoDia);
    layout->addLayout(inferior, 1);

    // Index 0 ("Matrícula") orders the cursor by DES_DOCTO and index 1 ("Nome") passes an empty
    // string to definirOrdem. The labels and the day are then refreshed from the cursor's current
    // record.
    connect(m_ordem, &QComboBox::activated, this, [this](int indice) {
        if (storage::Cursor* f = this->funcionarios())
            f->definirOrdem(indice == 0 ? QStringLiteral("DES_DOCTO") : QString());
        mostrarFuncionario();
    });
    connect(lista, &QPushButton::clicked, this, &VisaoDia::escolherFuncionario);
    connect(anterior, &QPushButton::clicked, this, [this] { moverFuncionario(false); });
    connect(proximo, &QPushButton::clicked, this, [this] { moverFuncionario(true); });
    // Any change of the day text, typed or set by moverDia, reloads the view; a half-typed date
    // lands in estadoDoDia, whose error text is shown in m_erroData.
    connect(m_dia, &QLineEdit::textChanged, this, &VisaoDia::atualizar);
    connect(diaAnterior, &QPushButton::clicked, this, [this] { moverDia(-1); });
    connect(diaSeguinte, &QPushButton::clicked, this, [this] { moverDia(1); });
    // editingFinished also fires when the field loses focus, so leaving the observation saves it
    // as Enter does.
    connect(m_observacao, &QLineEdit::editingFinished, this, &VisaoDia::salvarObservacao);
    connect(justificar, &QPushButton::clicked, this, [this] {
        TfmObs janela(m_sessao, m_dialogo, this);
        // It opens on what the operator is looking at: the employee and the day in view.
        if (!matricula().isEmpty())
            janela.definirFuncionario(matricula(), m_nome->text());
        if (m_diaMostrado.isValid())
            janela.definirPeriodo(m_diaMostrado, m_diaMostrado);
        janela.exec();
        // The reload follows the modal window whatever its outcome, because it may have written or
        // removed justifications for the day in view.
        atualizar();
    });
    connect(m_pontos, &QTableWidget::cellChanged, this, &VisaoDia::aoEditarBatida);
    connect(grava, &QPushButton::clicked, this, &VisaoDia::gravar);
    connect(consiste, &QPushButton::clicked, this, &VisaoDia::consistir);
    mostrarFuncionario();
}

storage::Cursor* VisaoDia::funcionarios() const {
    // The callback is asked afresh on each call rather than kept. A missing callback or a closed
    // cursor gives null, and each caller here takes null as no employee.
    storage::Cursor* f = m_funcionarios ? m_funcionarios() : nullptr;
    return f && f->aberto() ? f : nullptr;
}

QString VisaoDia::matricula() const {
    const storage::Cursor* f = funcionarios();
    // No open cursor gives an empty matrícula, which inserirBatida and salvarObservacao take as a
    // reason to do nothing.
    return f ? f->valor(QStringLiteral("DES_DOCTO")).toString() : QString();
}

void VisaoDia::mostrarFuncionario() {
    const storage::Cursor* cursor = funcionarios();
    // Without an open cursor the labels are filled from a default Registro rather than left
    // showing the last employee.
    const storage::Registro f = cursor ? cursor->atual() : storage::Registro();
    m_matricula->setText(f.texto(QStringLiteral("DES_DOCTO")));
    m_nome->setText(f.texto(QStringLiteral("NOM_USER")));
    atualizar();
}

void VisaoDia::atualizar() {
    // Held for the whole reload so that the cellChanged signals sent by setItem, and the
    // observation being refilled, are not written back as edits.
    m_carregando = true;
    m_erroData->clear();
    m_observacao->clear();
    m_pontos->setRowCount(0);
    // Cleared first, so when the date does not parse or no database is open, inserting, justifying
    // and saving the observation all see an invalid day and do nothing.
    m_diaMostrado = {};
    auto banco = m_sessao.bancoEmpresa();
    if (banco) {
        const EstadoDia estado = estadoDoDia(*banco, matricula(), m_dia->text());
        m_erroData->setText(estado.erroData);
        if (estado.dia) {
            m_diaMostrado = *estado.dia;
            m_diaSemana->setText(estado.diaSemana);
            m_observacao->setText(estado.observacao);
            const auto pontos = pontosDoDia(*banco, matricula(), *estado.dia);
            if (pontos) {
                for (const storage::Registro& p : pontos.valor()) {
                    const int linha = m_pontos->rowCount();
                    m_pontos->insertRow(linha);
                    auto* item = new QTableWidgetItem(p.texto(QStringLiteral("HORABATIDA")));
                    // The time is kept twice: the item text is what the user edits, and
                    // horaMostrada keeps the value as read, which gravarBatida receives next to
                    // the new one.
                    item->setData(Qt::UserRole, p.rowid());
                    item->setData(horaMostrada, p.texto(QStringLiteral("HORABATIDA")));
                    m_pontos->setItem(linha, 0, item);
                }
            }
        }
    }
    m_carregando = false;
}

void VisaoDia::moverFuncionario(bool proximo) {
    storage::Cursor* f = funcionarios();
    if (!f || f->vazio())
        return;
    // The cursor does not move at either end. For example, with 5 records at position 4, ">>"
    // reports "Fim de Arquivo..." and the same employee stays shown.
    if (proximo && f->posicao() >= f->quantidade() - 1) {
        m_dialogo.informa(QStringLiteral("Fim de Arquivo..."));
        return;
    }
    if (!proximo && f->posicao() <= 0) {
        m_dialogo.informa(QStringLiteral("Início de Arquivo..."));
        return;
    }
    proximo ? f->proximo() : f->anterior();
    mostrarFuncionario();
}

void VisaoDia::moverDia(int dias) {
    // An unreadable date is reported and the field is left as typed. Otherwise the new date fires
    // textChanged and atualizar reloads; addDays crosses month and year ends, so 31 January plus 1
    // gives 1 February.
    const auto dia = lerData(m_dia->text());
    if (!dia) {
        m_erroData->setText(mensagemNaoData(m_dia->text()));
        return;
    }
    m_dia->definirData(dia->addDays(dias));
}

void VisaoDia::escolherFuncionario() {
    // The order is read before the list opens. With "Nome" the cursor is searched by NOM_USER,
    // otherwise by DES_DOCTO, matching the key the order combo sets.
    const bool porNome = m_ordem->currentIndex() == 1;
    const auto escolhido = TfmListaUser::escolherFuncionario(m_sessao, m_dialogo, this);
    storage::Cursor* f = funcionarios();
    // A cancelled pick or a closed cursor leaves the cursor where it was.
    if (!escolhido || !f)
        return;
    f->localizar({escolhido->valor(porNome ? QStringLiteral("NOM_USER") : QStringLiteral("DES_DOCTO"))});
    mostrarFuncionario();
}

void VisaoDia::inserirBatida() {
    if (!m_diaMostrado.isValid() || matricula().isEmpty())
        return;
    // The new row's rowid is 0, marking it as not written. Raising m_carregando keeps setItem from
    // sending it to aoEditarBatida before anything is typed; committing the editor afterwards
    // does.
    m_carregando = true;
    const int linha = m_pontos->rowCount();
    m_pontos->insertRow(linha);
    auto* item = new QTableWidgetItem;
    item->setData(Qt::UserRole, qint64(0));
    m_pontos->setItem(linha, 0, item);
    m_carregando = false;
    m_pontos->setCurrentCell(linha, 0);
    m_pontos->editItem(item);
}

void VisaoDia::aoEditarBatida(int linha, int coluna) {
    if (m_carregando || coluna != 0)
        return;
    QTableWidgetItem* item = m_pontos->item(linha, 0);
    // A rowid of 0 makes gravarBatida insert a new punch; any other value names the punch to
    // change.
    const qint64 rowid = item->data(Qt::UserRole).toLongLong();
    const QString hora = item->text();
    // A new row left empty is abandoned: nothing is written, and gravar or the next reload drops
    // it.
    if (hora.isEmpty() && rowid == 0)
        return;
    const auto gravada = gravarBatida(*m_sessao.bancoEmpresa(), m_dialogo, Autor::local(m_sessao.nivel()), rowid,
                                      matricula(), m_diaMostrado, hora, item->data(horaMostrada).toString());
    if (!gravada) {
        // The grid is still inside the hand-over of the editor that sent this text: reloading the rows
        // now would destroy that editor under it. Warn and reload once the hand-over is done.
        QMetaObject::invokeMethod(
            this, [this, aviso = gravada.erro()] {
                // An empty error: the person called the reason off, and the grid goes back as it was.
                if (!aviso.isEmpty())
                    m_dialogo.avisa(aviso);
                atualizar();
            },
            Qt::QueuedConnection);
        return;
    }
    // On success the returned rowid replaces 0, so the next edit of this row updates it instead of
    // inserting again. The typed text is rewritten in its normalized form under m_carregando, so
    // that rewrite does not start another write.
    m_carregando = true;
    item->setData(Qt::UserRole, gravada.valor());
    if (const auto lida = lerHoraDigitada(hora)) {
        item->setText(textoHora(*lida));
        item->setData(horaMostrada, textoHora(*lida));
    }
    m_carregando = false;
}

void VisaoDia::gravar() {
    // Leaving the cell hands a typed text to the grid, which writes it.
    m_pontos->setCurrentIndex({});
    // Rows are walked from the bottom so removing one does not shift rows not yet visited. With
    // new empty rows at 1 and 3, row 3 goes first and row 1 still names the right row. Only rows
    // never written and still empty are removed.
    for (int linha = m_pontos->rowCount() - 1; linha >= 0; --linha) {
        QTableWidgetItem* item = m_pontos->item(linha, 0);
        if (item && item->data(Qt::UserRole).toLongLong() == 0 && item->text().isEmpty())
            m_pontos->removeRow(linha);
    }
}

void VisaoDia::excluirBatida() {
    QTableWidgetItem* item = m_pontos->currentItem();
    if (!item)
        return;
    const qint64 rowid = item->data(Qt::UserRole).toLongLong();
    // A row not yet written needs no confirmation or database call. Every path that gets past the
    // confirmation ends in atualizar, which rebuilds the grid from the database and so drops that
    // row too.
    if (rowid != 0) {
        if (!m_dialogo.pergunta(QStringLiteral("Excluir o registro?")))
            return;
        const Status excluida = intake::excluirBatida(*m_sessao.bancoEmpresa(), m_dialogo, Autor::local(m_sessao.nivel()), rowid);
        // A failure with an empty error text shows no warning.
        if (!excluida && !excluida.erro().isEmpty())
            m_dialogo.avisa(excluida.erro());
    }
    atualizar();
}

void VisaoDia::salvarObservacao() {
    // Skipped while the view is reloading, and when there is no valid day or no employee. On
    // failure the error is shown and the typed text stays in the field.
    if (m_carregando || !m_diaMostrado.isValid() || matricula().isEmpty())
        return;
    if (Status s = intake::salvarObservacao(*m_sessao.bancoEmpresa(), matricula(), m_diaMostrado, m_observacao->text()); !s)
        m_dialogo.erro(s.erro());
}

void VisaoDia::consistir() {
    auto trabalho = [this] { ConsistePontos(*m_sessao.bancoEmpresa(), m_dialogo, Autor::local(m_sessao.nivel())); };
    // Without a maintenance hook the check runs directly on the open database.
    if (m_manutencao)
        m_manutencao(trabalho);
    else
        trabalho();
    // The note is cleared and the day reloaded afterwards, because the check may have changed the
    // punches in view.
    m_nota->clear();
    atualizar();
}

bool VisaoDia::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_pontos && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Insert) {
            inserirBatida();
            return true;
        }
        // Only Ctrl+Delete deletes; a plain Delete goes on to the table. Returning true keeps the
        // table from also acting on the keys handled here.
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers() & Qt::ControlModifier) {
            excluirBatida();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace cronvel::intake::ui
