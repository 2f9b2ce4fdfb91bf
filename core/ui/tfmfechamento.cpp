/*
 * Shows the period closing in force, closes up to a typed date, and reopens the current closing
 * with a reason, listing the history in a read-only grid. atualizar reads the date in force and
 * the history from the database, and is the only place that sets m_vigente and fills the grid.
 * fechar and reabrir write through the closing functions and call atualizar afterwards. Every
 * change is signed with the author given at construction.
 */
#include "tfmfechamento.h"

#include "botaoretorna.h"
#include "campomascarado.h"

#include "core/datas.h"
#include "core/fechamento.h"
#include "core/historicofechamento.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel {

TfmFechamento::TfmFechamento(std::shared_ptr<storage::Banco> banco, Autor autor, Dialogo& dialogo,
                             QWidget* parent)
    : QDialog(parent), m_banco(std::move(banco)), m_autor(std::move(autor)), m_dialogo(dialogo),
      m_situacao(new QLabel(this)), m_ate(new CampoMascarado(Mascara::Data, this)),
      m_fechar(new QPushButton(QStringLiteral("&Fechar"), this)),
      m_reabrir(new QPushButton(QStringLiteral("Re&abrir"), this)), m_historico(new QTableWidget(this)) {
    setObjectName(QStringLiteral("TfmFechamento"));
    setWindowTitle(QStringLiteral("Fechamento de período"));
    resize(860, 420);

    m_situacao->setObjectName(QStringLiteral("lbSituacao"));
    m_ate->setObjectName(QStringLiteral("edAte"));
    // The date field starts with the date suggested for today.
    m_ate->definirData(sugestaoFechamento(QDate::currentDate()));
    m_fechar->setObjectName(QStringLiteral("btFechar"));
    m_reabrir->setObjectName(QStringLiteral("btReabrir"));
    // Neither button is auto-default, so Enter in the date field triggers neither of them.
    for (QPushButton* b : {m_fechar, m_reabrir})
        b->setAutoDefault(false);
    connect(m_fechar, &QPushButton::clicked, this, &TfmFechamento::fechar);
    connect(m_reabrir, &QPushButton::clicked, this, &TfmFechamento::reabrir);
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(new QLabel(QStringLiteral("Fechar até"), this));
    acoes->addWidget(m_ate);
    acoes->addWidget(m_fechar);
    acoes->addWidget(m_reabrir);
    acoes->addStretch();

    m_historico->setObjectName(QStringLiteral("gdHistorico"));
    // Seven columns, one per cell built in atualizar, in the same order.
    m_historico->setColumnCount(7);
    m_historico->setHorizontalHeaderLabels({QStringLiteral("Fechado até"), QStringLiteral("Fechado em"),
                                            QStringLiteral("Por"), QStringLiteral("Situação"),
                                            QStringLiteral("Reaberto em"), QStringLiteral("Reaberto por"),
                                            QStringLiteral("Motivo da reabertura")});
    m_historico->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historico->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_historico->verticalHeader()->hide();
    m_historico->horizontalHeader()->setStretchLastSection(true);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(botaoRetorna(this));

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_situacao);
    coluna->addLayout(acoes);
    coluna->addWidget(new QLabel(QStringLiteral("Histórico"), this));
    coluna->addWidget(m_historico, 1);
    coluna->addLayout(rodape);
    atualizar();
}

void TfmFechamento::atualizar() {
    const auto vigente = dataFechamento(*m_banco);
    const auto historico = historicoFechamentos(*m_banco);
    // If either read fails, the first error is shown. The label, the button and the grid keep what
    // they showed before.
    if (!vigente || !historico) {
        m_dialogo.erro(!vigente ? vigente.erro() : historico.erro());
        return;
    }
    m_vigente = vigente.valor();
    m_situacao->setText(textoSituacaoFechamento(m_vigente));
    // Reopening needs a closing in force; an invalid date means there is none.
    m_reabrir->setEnabled(m_vigente.isValid());

    // Setting the row count to the history's size drops rows left over from a longer earlier
    // reading before the cells are replaced.
    m_historico->setRowCount(int(historico.valor().size()));
    int linha = 0;
    for (const RegistroFechamento& h : historico.valor()) {
        const QStringList celulas = {textoData(h.ate),
                                     textoDataHora(h.fechadoEm),
                                     h.fechadoPor,
                                     h.reaberto ? QStringLiteral("Reaberto") : QStringLiteral("Vigente"),
                                     textoDataHora(h.reabertoEm),
                                     h.reabertoPor,
                                     h.motivo};
        for (int c = 0; c < celulas.size(); ++c)
            m_historico->setItem(linha, c, new QTableWidgetItem(celulas[c]));
        ++linha;
    }
    m_historico->resizeColumnsToContents();
}

void TfmFechamento::fechar() {
    const auto ate = m_ate->data();
    // An empty or impossible date yields no value and stops here.
    if (!ate) {
        m_dialogo.erro(mensagemDataInvalida());
        return;
    }
    if (!m_dialogo.pergunta(perguntaFechamento(*ate)))
        return;
    if (Status s = fecharPeriodo(*m_banco, *ate, m_autor); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    atualizar();
    // The message is the situation text just read, so it shows the new closing date.
    m_dialogo.informa(textoSituacaoFechamento(m_vigente));
}

void TfmFechamento::reabrir() {
    // Returns at once when no closing is in force, matching the disabled button.
    if (!m_vigente.isValid())
        return;
    // Copied before atualizar replaces m_vigente. The message then gets both dates: the one
    // reopened and the one in force afterwards.
    const QDate reaberto = m_vigente;
    const auto motivo = m_dialogo.entrada(tituloReabertura(), rotuloReabertura(reaberto));
    // No value means the reason was not given, and nothing is reopened.
    if (!motivo)
        return;
    if (Status s = reabrirPeriodo(*m_banco, *motivo, m_autor); !s) {
        m_dialogo.erro(s.erro());
        return;
    }
    atualizar();
    m_dialogo.informa(mensagemReabertura(reaberto, m_vigente));
}

} // namespace cronvel
