/*
 * Holds four maintenance dialogs that delete stored movement data. They cover punches repeated
 * within a tolerance, punches in a date-and-time range, movements up to a date by kind, and
 * anomalies up to a date. Each dialog only collects its fields and passes them, with the session's
 * dialog object, to a function from intake/limpeza that does the work. These are
 * eliminarSequencia, excluirPontosNoIntervalo, excluirMovimentos and excluirAnormalidades. The
 * first three also receive an Autor built from the session level and work on the company database;
 * the last works on the program database.
 */
#include "tfmlimpeza.h"

#include "intake/limpeza.h"

#include "core/datas.h"
#include "core/ui/campomascarado.h"
#include "core/ui/listaescolha.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel::intake::ui {

namespace {

// Puts the dialog's action button on the left and a "&Retorna" button that rejects the dialog on
// the right, with a stretch between; the returned layout has no parent and must be added to one.
QHBoxLayout* linhaBotoes(QPushButton* acao, QDialog* janela) {
    auto* retorna = new QPushButton(QStringLiteral("&Retorna"), janela);
    QObject::connect(retorna, &QPushButton::clicked, janela, &QDialog::reject);
    auto* linha = new QHBoxLayout;
    linha->addWidget(acao);
    linha->addStretch();
    linha->addWidget(retorna);
    return linha;
}

// Word-wrapped label, used for the long warning texts.
QLabel* texto(const QString& t, QWidget* pai) {
    auto* r = new QLabel(t, pai);
    r->setWordWrap(true);
    return r;
}

} // namespace

TfmExcPont::TfmExcPont(Sessao& sessao, Dialogo& dialogo, QWidget* pai)
    : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Eliminação de pontos em sequência"));
    m_tolerancia = new CampoMascarado(Mascara::Hora, this);
    // The tolerance starts at ten minutes.
    m_tolerancia->setText(QStringLiteral("00:10"));
    m_inicia = new QPushButton(QStringLiteral("&Inicia"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto(QStringLiteral("Este processo elimina as batidas que forem batidas em sequência, dentro do "
                                           "prazo da tolerância abaixo."), this));
    layout->addWidget(texto(QStringLiteral("Verifique se já fez BACKUP antes de acessar essa opção."), this));
    layout->addWidget(texto(QStringLiteral("PROCESSO DEMORADO"), this));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Tempo de tolerância"), this));
    linha->addWidget(m_tolerancia);
    layout->addLayout(linha);
    layout->addLayout(linhaBotoes(m_inicia, this));
    connect(m_inicia, &QPushButton::clicked, this, &TfmExcPont::iniciar);
}

// The button stays disabled while eliminarSequencia runs, so the long process cannot be started
// twice from here; the tolerance goes as the field's text, unparsed.
void TfmExcPont::iniciar() {
    m_inicia->setEnabled(false);
    eliminarSequencia(*m_sessao.bancoEmpresa(), m_dialogo, Autor::local(m_sessao.nivel()), m_tolerancia->text());
    m_inicia->setEnabled(true);
}

TfmExcluiMov::TfmExcluiMov(Sessao& sessao, Dialogo& dialogo, QWidget* pai)
    : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Visualização/Exclusão de Pontos"));
    resize(640, 520);
    // Four read-only columns: matrícula, day, time and employee name.
    m_grade = new QTableWidget(0, 4, this);
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Matrícula"), QStringLiteral("Dia"), QStringLiteral("Hora"), QStringLiteral("Funcionário")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ajustarColunas(m_grade, 3);
    m_inicio = new CampoMascarado(Mascara::DataHora, this);
    m_fim = new CampoMascarado(Mascara::DataHora, this);
    // The time is read once, so both ends of the range start at the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    m_inicio->definirDataHora(agora);
    m_fim->definirDataHora(agora);
    auto* confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    confirma->setToolTip(QStringLiteral("Exclui os pontos no período especificado"));
    auto* grupoGrade = new QGroupBox(QStringLiteral("Pontos (Ordem de Data)"), this);
    (new QVBoxLayout(grupoGrade))->addWidget(m_grade);
    auto* grupoPeriodo = new QGroupBox(QStringLiteral("Período para Exclusão de Movimentos"), this);
    auto* linhaPeriodo = new QHBoxLayout(grupoPeriodo);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Início"), grupoPeriodo));
    linhaPeriodo->addWidget(m_inicio);
    linhaPeriodo->addWidget(new QLabel(QStringLiteral("Fim"), grupoPeriodo));
    linhaPeriodo->addWidget(m_fim);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoGrade, 1);
    layout->addWidget(grupoPeriodo);
    layout->addLayout(linhaBotoes(confirma, this));
    connect(confirma, &QPushButton::clicked, this, &TfmExcluiMov::confirmar);
    // The grid is filled once at construction and again after each deletion.
    carregar();
}

void TfmExcluiMov::carregar() {
    // The join on PONTOS.MATRICULA = ARQUIVO.DES_DOCTO keeps only punches whose matrícula belongs
    // to a registered employee, ordered by day.
    const auto linhas = m_sessao.bancoEmpresa()->consulta(
        QStringLiteral("PONTOS"),
        QStringLiteral("SELECT PONTOS.MATRICULA, PONTOS.DIA, PONTOS.HORABATIDA, ARQUIVO.NOM_USER, ARQUIVO.DES_DOCTO "
                       "FROM PONTOS, ARQUIVO WHERE PONTOS.MATRICULA = ARQUIVO.DES_DOCTO ORDER BY PONTOS.DIA"));
    // Rows are cleared before the result is checked, so a failed query leaves an empty grid rather
    // than stale rows.
    m_grade->setRowCount(0);
    if (!linhas)
        return;
    m_grade->setRowCount(int(linhas.valor().size()));
    for (int i = 0; i < linhas.valor().size(); ++i) {
        const storage::Registro& r = linhas.valor().at(i);
        // DIA is formatted through textoData; the other three columns are shown as stored.
        const QString textos[] = {r.texto(QStringLiteral("MATRICULA")), textoData(r.data(QStringLiteral("DIA"))),
                                  r.texto(QStringLiteral("HORABATIDA")), r.texto(QStringLiteral("NOM_USER"))};
        for (int c = 0; c < 4; ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
}

void TfmExcluiMov::confirmar() {
    // Deletes using the two fields' texts, then reloads so the grid shows what remains.
    excluirPontosNoIntervalo(*m_sessao.bancoEmpresa(), m_dialogo, Autor::local(m_sessao.nivel()), m_inicio->text(),
                             m_fim->text());
    carregar();
}

TfmDelMov::TfmDelMov(Sessao& sessao, Dialogo& dialogo, QWidget* pai) : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Apagar movimentações do sistema"));
    m_limite = new CampoMascarado(Mascara::Data, this);
    // The default limit is sixty days before today.
    m_limite->definirData(QDate::currentDate().addDays(-60));
    auto* grupo = new QGroupBox(QStringLiteral("Selecione as movimentações a serem apagadas"), this);
    m_feriados = new QCheckBox(QStringLiteral("Feriados"), grupo);
    m_observacoes = new QCheckBox(QStringLiteral("Observações"), grupo);
    m_horarioMovel = new QCheckBox(QStringLiteral("Horário Móvel"), grupo);
    m_pontos = new QCheckBox(QStringLiteral("Pontos"), grupo);
    auto* caixas = new QVBoxLayout(grupo);
    // All four boxes start unchecked, so nothing is selected for deletion until the user ticks a
    // kind.
    for (QCheckBox* c : {m_feriados, m_observacoes, m_horarioMovel, m_pontos})
        caixas->addWidget(c);
    auto* apaga = new QPushButton(QStringLiteral("&Apagar"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto(QStringLiteral("ATENÇÃO"), this));
    layout->addWidget(texto(QStringLiteral("Esta opção apaga TODOS os movimentos do programa até a data determinada. "
                                           "Execute-a somente depois de fazer uma cópia de segurança da pasta de dados."),
                            this));
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Data limite"), this));
    linha->addWidget(m_limite);
    layout->addLayout(linha);
    layout->addWidget(grupo);
    layout->addLayout(linhaBotoes(apaga, this));
    connect(apaga, &QPushButton::clicked, this, &TfmDelMov::apagar);
}

void TfmDelMov::apagar() {
    // The braced list is matched by position, so the order holidays, observations, flexible
    // schedule, punches must follow the member order of the parameter type; the limit date goes as
    // text.
    excluirMovimentos(*m_sessao.bancoEmpresa(), m_dialogo, Autor::local(m_sessao.nivel()), m_limite->text(),
                      {m_feriados->isChecked(), m_observacoes->isChecked(), m_horarioMovel->isChecked(),
                       m_pontos->isChecked()});
}

TfmExcAnormal::TfmExcAnormal(Sessao& sessao, Dialogo& dialogo, QWidget* pai)
    : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Exclusão de anormalidades"));
    m_limite = new CampoMascarado(Mascara::Data, this);
    // The default limit is 120 days before today.
    m_limite->definirData(QDate::currentDate().addDays(-120));
    auto* exclui = new QPushButton(QStringLiteral("&Confirma"), this);
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Data limite"), this));
    linha->addWidget(m_limite);
    layout->addLayout(linha);
    layout->addLayout(linhaBotoes(exclui, this));
    // Unlike the other three dialogs, this one works on the program database and passes no Autor.
    connect(exclui, &QPushButton::clicked, this,
            [this] { excluirAnormalidades(*m_sessao.bancoPrograma(), m_dialogo, m_limite->text()); });
}

} // namespace cronvel::intake::ui
