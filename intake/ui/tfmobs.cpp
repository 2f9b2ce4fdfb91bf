/*
 * Records or removes absence justifications for one employee over a date range. The employee comes
 * from the user pick list or from definirFuncionario, and the period comes from the two date
 * fields or from definirPeriodo. Typing or choosing an occurrence code runs aoMudarCodigo, which
 * fills the description, the abona flag and the hours from that occurrence. Confirma packs the
 * form into a Justificativa for lancarJustificativas. Elimina passes only employee and period to
 * eliminarJustificativas. Both work on the session's company database and report through the
 * shared Dialogo.
 */
#include "tfmobs.h"


#include "intake/manutencao.h"

#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmlistocor.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cronvel::intake::ui {

TfmObs::TfmObs(Sessao& sessao, Dialogo& dialogo, QWidget* pai) : QDialog(pai), m_sessao(sessao), m_dialogo(dialogo) {
    setWindowTitle(QStringLiteral("Observações"));
    m_matricula = new QLineEdit(this);
    m_matricula->setReadOnly(true);
    m_nome = new QLineEdit(this);
    m_nome->setReadOnly(true);
    m_nome->setToolTip(QStringLiteral("Duplo clique para limpar"));
    m_nome->installEventFilter(this);
    auto* listaFuncionarios = new QPushButton(QStringLiteral("..."), this);
    m_inicio = new CampoMascarado(Mascara::Data, this);
    m_fim = new CampoMascarado(Mascara::Data, this);
    // Both ends start on today, so a window opened with no period set covers a single day.
    m_inicio->definirData(QDate::currentDate());
    m_fim->definirData(QDate::currentDate());
    oferecerPeriodosRapidos(m_inicio, m_fim);
    m_codigo = new QLineEdit(this);
    m_codigo->setMaxLength(5);
    auto* listaOcorrencias = new QPushButton(QStringLiteral("..."), this);
    m_descricao = new QLabel(this);
    m_anular = new QCheckBox(QStringLiteral("Anular todas as horas de falta para o funcionário"), this);
    // This starting state lasts only until a code is typed: aoMudarCodigo then sets the box from
    // the occurrence found.
    m_anular->setChecked(true);
    m_horas = new CampoMascarado(Mascara::Hora, this);
    // The hours start at "00:00" while the faltas field stays blank until an occurrence fills it.
    m_horas->setText(QStringLiteral("00:00"));
    m_faltas = new CampoMascarado(Mascara::Hora, this);
    auto* confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    confirma->setToolTip(QStringLiteral("Anula as faltas do funcionário selecionado no peíodo determinado"));
    auto* elimina = new QPushButton(QStringLiteral("&Elimina"), this);
    elimina->setToolTip(QStringLiteral("Elimina qualquer justificativa para faltas em relação ao funcionário "
                                       "selecionado e o período determinado"));

    auto* form = new QFormLayout(this);
    auto* linhaFuncionario = new QHBoxLayout;
    linhaFuncionario->addWidget(m_matricula);
    linhaFuncionario->addWidget(m_nome, 1);
    linhaFuncionario->addWidget(listaFuncionarios);
    form->addRow(QStringLiteral("Funcionário"), linhaFuncionario);
    form->addRow(QStringLiteral("Início:"), m_inicio);
    form->addRow(QStringLiteral("Fim:"), m_fim);
    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(m_codigo);
    linhaCodigo->addWidget(listaOcorrencias);
    linhaCodigo->addWidget(m_descricao, 1);
    form->addRow(QStringLiteral("Ocorrência"), linhaCodigo);
    form->addRow(m_anular);
    form->addRow(QStringLiteral("Quantidade de Horas a serem abonadas"), m_horas);
    form->addRow(QStringLiteral("Horas a anular"), m_faltas);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(confirma);
    botoes->addWidget(elimina);
    botoes->addStretch();
    botoes->addWidget(botaoRetorna(this));
    form->addRow(botoes);

    connect(listaFuncionarios, &QPushButton::clicked, this, [this] {
        // A cancelled pick leaves the employee already in the form; a chosen one fills matrícula
        // from DES_DOCTO and the name from NOM_USER.
        if (const auto f = TfmListaUser::escolherFuncionario(m_sessao, m_dialogo, this)) {
            m_matricula->setText(f->texto(QStringLiteral("DES_DOCTO")));
            m_nome->setText(f->texto(QStringLiteral("NOM_USER")));
        }
    });
    connect(listaOcorrencias, &QPushButton::clicked, this, [this] {
        // Writing the chosen code fires textChanged, so the description and hours follow through
        // aoMudarCodigo just as for a typed code.
        if (const auto codigo = Tfmlistocor::escolher(m_sessao, m_dialogo, this))
            m_codigo->setText(*codigo);
    });
    connect(m_codigo, &QLineEdit::textChanged, this, &TfmObs::aoMudarCodigo);
    connect(confirma, &QPushButton::clicked, this, &TfmObs::confirmar);
    connect(elimina, &QPushButton::clicked, this, &TfmObs::eliminar);
}

void TfmObs::definirFuncionario(const QString& matricula, const QString& nome) {
    m_matricula->setText(matricula);
    m_nome->setText(nome);
}

void TfmObs::definirPeriodo(const QDate& inicio, const QDate& fim) {
    m_inicio->definirData(inicio);
    m_fim->definirData(fim);
}

// Each edit of the code looks the occurrence up again. A partial or unknown code, such as "12" on
// the way to typing "123", blanks the description and both hours and unchecks anular, so nothing
// from an earlier code stays behind.
void TfmObs::aoMudarCodigo(const QString& codigo) {
    const auto o = buscarOcorrencia(*m_sessao.bancoEmpresa(), codigo);
    m_descricao->setText(o ? o->descricao : QString());
    m_anular->setChecked(o && o->abona);
    m_horas->setText(o ? o->horas : QString());
    m_faltas->setText(o ? o->faltas : QString());
}

bool TfmObs::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_nome && evento->type() == QEvent::MouseButtonDblClick) {
        m_matricula->clear();
        m_nome->clear();
        // Consuming the double-click clears both the matrícula and the name, leaving no employee
        // chosen, and stops the event from reaching the read-only field.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfmObs::confirmar() {
    // The period goes as the fields' text rather than as QDate values. The description is the
    // label aoMudarCodigo filled, so a code with no match sends an empty description.
    const Justificativa j{m_matricula->text(),       m_inicio->text(), m_fim->text(), m_descricao->text(),
                          m_anular->isChecked(),     m_horas->textoDigitado(), m_faltas->textoDigitado()};
    lancarJustificativas(*m_sessao.bancoEmpresa(), m_dialogo, j);
}

void TfmObs::eliminar() {
    // Only employee and period are used here; the occurrence, the checkbox and the hours play no
    // part in what is removed.
    eliminarJustificativas(*m_sessao.bancoEmpresa(), m_dialogo, m_matricula->text(), m_inicio->text(), m_fim->text());
}

} // namespace cronvel::intake::ui
