/*
 * Two dialogs that work on the session's company database and report failures through the Dialogo
 * they are given. TfmRecupera lists the copies found in the program's REGANT folder as tickable
 * items, each carrying its file path. It can recover the ticked copies into the company database,
 * adding each result's lines to the lower list, or delete the ticked files and list the folder
 * again. TfmReindexa runs backup::reindexarTudo over the company database, showing each table name
 * as the callback reports it and keeping those names in order. It then shows either the completion
 * message or the error.
 */
#include "tfmrecupera.h"

#include "backup/recuperacao.h"
#include "backup/reindexacao.h"
#include "core/pastaprograma.h"
#include "core/sessao.h"
#include "core/ui/botaoretorna.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

TfmRecupera::TfmRecupera(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_copias(new QListWidget(this)),
      m_resultado(new QListWidget(this)) {
    setObjectName(QStringLiteral("TfmRecupera"));
    setWindowTitle(QStringLiteral("Recuperação de registros antigos"));
    auto* recuperar = new QPushButton(QStringLiteral("&Recuperar"), this);
    auto* apagar = new QPushButton(QStringLiteral("&Apagar arquivos"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(recuperar);
    botoes->addWidget(apagar);
    botoes->addStretch(1);
    botoes->addWidget(botaoRetorna(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_copias, 1);
    layout->addWidget(m_resultado, 1);
    layout->addLayout(botoes);
    resize(560, 480);
    connect(recuperar, &QPushButton::clicked, this, &TfmRecupera::recuperar);
    connect(apagar, &QPushButton::clicked, this, &TfmRecupera::apagar);
    // The list is filled as the dialog opens; if listing fails, the error is shown and the list
    // stays empty.
    listar();
}

void TfmRecupera::listar() {
    // Clearing first keeps a relist after apagar from duplicating items; every item is recreated
    // unticked.
    m_copias->clear();
    const auto copias = backup::listarCopias(pasta::regant(m_sessao.pastaPrograma()));
    if (!copias) {
        m_dialogo.erro(copias.erro());
        return;
    }
    for (const backup::CopiaRegant& c : copias.valor()) {
        auto* item = new QListWidgetItem(c.texto, m_copias);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The visible text is the copy's description, so the file path is stored under
        // Qt::UserRole; marcadas reads it back from there.
        item->setData(Qt::UserRole, c.arquivo);
    }
}

// Walks the rows in display order, so the files come back in list order; the result is empty when
// nothing is ticked.
QStringList TfmRecupera::marcadas() const {
    QStringList arquivos;
    for (int i = 0; i < m_copias->count(); ++i)
        if (m_copias->item(i)->checkState() == Qt::Checked)
            arquivos << m_copias->item(i)->data(Qt::UserRole).toString();
    return arquivos;
}

void TfmRecupera::recuperar() {
    // The progress total is the number of ticked copies; with none ticked the loop is skipped and
    // progress ends at 0.
    const std::unique_ptr<Progresso> progresso = m_dialogo.progresso(
        QStringLiteral("Recuperação de registros antigos"), int(marcadas().size()), false);
    int feitos = 0;
    for (const QString& arquivo : marcadas()) {
        progresso->avancar(feitos++, arquivo);
        const auto r = backup::recuperarCopia(*m_sessao.bancoEmpresa(), arquivo);
        // The first failing copy shows its error and stops the run, so later copies are not
        // recovered while lines already added stay in the result list.
        if (!r) {
            m_dialogo.erro(r.erro());
            return;
        }
        // A successful call may carry no result; that copy then adds no lines.
        if (r.valor())
            m_resultado->addItems(r.valor()->linhas());
    }
    // The steps inside the loop report the count done before each file, 0, 1 and 2 for three
    // files, so this last call reports 3.
    progresso->avancar(feitos);
}

void TfmRecupera::apagar() {
    // The number deleted becomes a result line, and relisting drops the deleted copies from the
    // list.
    const int apagados = backup::apagarCopias(marcadas());
    m_resultado->addItem(backup::linhaApagados(apagados));
    listar();
}

TfmReindexa::TfmReindexa(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_situacao(new QLabel(this)) {
    setObjectName(QStringLiteral("TfmReindexa"));
    setWindowTitle(QStringLiteral("Reindexação de arquivos"));
    auto* explicacao = new QLabel(backup::explicacaoReindexacao(), this);
    explicacao->setWordWrap(true);
    auto* reindexa = new QPushButton(QStringLiteral("&R&eindexa"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(reindexa);
    botoes->addWidget(botaoRetorna(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explicacao);
    layout->addWidget(m_situacao);
    layout->addLayout(botoes);
    resize(480, 200);
    connect(reindexa, &QPushButton::clicked, this, &TfmReindexa::reindexar);
}

void TfmReindexa::reindexar() {
    // Emptied on each run so that tabelasMostradas covers only the last run, and so that its size
    // can serve as the progress count.
    m_mostradas.clear();
    m_situacao->setText(QStringLiteral("Aguarde..."));
    const int total = int(backup::tabelasReindexacao().size());
    const std::unique_ptr<Progresso> progresso =
        m_dialogo.progresso(QStringLiteral("Reindexação de arquivos"), total, false);
    const Status feito = backup::reindexarTudo(*m_sessao.bancoEmpresa(), [&](const QString& tabela) {
        m_mostradas << tabela;
        m_situacao->setText(tabela);
        // Progress equals the number of tables reported so far, so the first table reports 1.
        progresso->avancar(int(m_mostradas.size()), tabela);
    });
    // Progress goes to the total before the outcome is checked, so it ends even when reindexing
    // fails.
    progresso->avancar(total);
    if (!feito) {
        // Clearing the label keeps the last table name from staying on screen after an error.
        m_situacao->clear();
        m_dialogo.erro(feito.erro());
        return;
    }
    // The same message goes to the label and to the information box.
    m_situacao->setText(backup::mensagemReindexacaoConcluida());
    m_dialogo.informa(backup::mensagemReindexacaoConcluida());
}

} // namespace cronvel
