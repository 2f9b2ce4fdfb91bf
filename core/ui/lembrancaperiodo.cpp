/*
 * Keeps a period window's dates in the session. The constructor fills both fields from the
 * remembered period and starts tracking their texts. The event filter on the window saves on each
 * non-spontaneous hide that follows a show, and the destructor saves whatever is still pending.
 * m_pendente makes each showing save once, whether the save comes from the hide or from
 * destruction. oferecerPeriodosRapidos adds a menu of quick periods to the start field.
 */
#include "lembrancaperiodo.h"

#include "campomascarado.h"
#include "core/datas.h"
#include "core/periodos.h"
#include "core/sessao.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QStyle>
#include <QWidget>

namespace cronvel {

LembrancaPeriodo::LembrancaPeriodo(QWidget* janela, CampoMascarado* inicio, CampoMascarado* fim, Sessao& sessao)
    : QObject(janela), m_janela(janela), m_sessao(sessao) {
    const Periodo periodo = sessao.periodoLembrado();
    inicio->definirData(periodo.inicio);
    fim->definirData(periodo.fim);
    // The texts are copied now and again on each change, so gravar never has to touch fields that
    // may be destroyed before this object is.
    m_textoInicio = inicio->displayText();
    m_textoFim = fim->displayText();
    connect(inicio, &QLineEdit::textChanged, this, [this, inicio] { m_textoInicio = inicio->displayText(); });
    connect(fim, &QLineEdit::textChanged, this, [this, fim] { m_textoFim = fim->displayText(); });
    janela->installEventFilter(this);
    // A window that is already visible sends no further Show event, so it counts as pending from
    // the start.
    m_pendente = janela->isVisible();
    oferecerPeriodosRapidos(inicio, fim);
}

void oferecerPeriodosRapidos(CampoMascarado* inicio, CampoMascarado* fim) {
    auto* menu = new QMenu(inicio);
    menu->setObjectName(QStringLiteral("menuPeriodoRapido"));
    for (const PeriodoRapido escolha : {PeriodoRapido::MesPassado, PeriodoRapido::EsteMes}) {
        QAction* acao = menu->addAction(rotuloPeriodoRapido(escolha));
        QObject::connect(acao, &QAction::triggered, inicio, [inicio, fim, escolha] {
            // The date is taken when the item is triggered, not when the menu was built, so a
            // window left open across a month end still gets the right month.
            const Periodo p = periodoRapido(escolha, QDate::currentDate());
            inicio->definirData(p.inicio);
            fim->definirData(p.fim);
        });
    }
    // The arrow sits inside the trailing end of the start field, and its menu pops up under the
    // field's bottom-left corner.
    QAction* abrir = inicio->addAction(inicio->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    abrir->setObjectName(QStringLiteral("acaoPeriodoRapido"));
    abrir->setToolTip(QStringLiteral("Mês passado ou este mês"));
    QObject::connect(abrir, &QAction::triggered, menu,
                     [inicio, menu] { menu->popup(inicio->mapToGlobal(inicio->rect().bottomLeft())); });
}

// Covers a window destroyed without a non-spontaneous hide first, so that showing is still saved.
LembrancaPeriodo::~LembrancaPeriodo() {
    if (m_pendente)
        gravar();
}

void LembrancaPeriodo::gravar() {
    // Starts from the remembered period, so a field whose text lerData cannot read keeps the old
    // date, while the other field is still stored.
    Periodo periodo = m_sessao.periodoLembrado();
    if (const auto inicio = lerData(m_textoInicio))
        periodo.inicio = *inicio;
    if (const auto fim = lerData(m_textoFim))
        periodo.fim = *fim;
    m_sessao.lembrarPeriodo(periodo);
    m_pendente = false;
}

bool LembrancaPeriodo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_janela) {
        if (evento->type() == QEvent::Show)
            m_pendente = true;
        // A spontaneous hide is the window being minimised, not closed.
        else if (evento->type() == QEvent::Hide && !evento->spontaneous() && m_pendente)
            gravar();
    }
    // The event always continues to the window; this filter only watches it.
    return QObject::eventFilter(objeto, evento);
}

} // namespace cronvel
