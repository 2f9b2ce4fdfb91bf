/*
 * Builds the Zumbel collection window, with two buttons and a list of actions. Collect and erase
 * go to ColetaZumbel when usarProgKovra is on. Otherwise they go to a ColetaDireta that exists
 * only if a model library was supplied; with neither, the missing-library message is shown. Both
 * collectors redraw the list through listeners set in the constructor.
 */
#include "tfmcoletazumbel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

namespace {

const QString bibliotecaZumbel = QStringLiteral("Zumbel.Dll");

} // namespace

TfmColetaZumbel::TfmColetaZumbel(Sessao& sessao, Dialogo& dialogo, clocks::Lancador& lancador,
                                 std::unique_ptr<clocks::BibliotecaModelo> biblioteca, QWidget* parent)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo), m_coleta(sessao, dialogo, lancador),
      m_biblioteca(std::move(biblioteca)), m_lista(new QListWidget(this)) {
    setObjectName(QStringLiteral("TfmColetaZumbel"));
    setWindowTitle(QStringLiteral("Comunicação Zumbel"));
    // Without a library m_direta stays null, and direct-mode actions fall back to the error
    // message.
    if (m_biblioteca)
        m_direta = std::make_unique<clocks::ColetaDireta>(sessao, dialogo, *m_biblioteca);
    m_lista->setObjectName(QStringLiteral("lbLista"));

    auto* coletar = new QPushButton(QStringLiteral("Coletar dados do cartucho"), this);
    coletar->setObjectName(QStringLiteral("btColetar"));
    auto* apagar = new QPushButton(QStringLiteral("Apagar registros do cartucho"), this);
    apagar->setObjectName(QStringLiteral("btApagar"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {coletar, apagar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addWidget(m_lista);
    connect(coletar, &QPushButton::clicked, this, &TfmColetaZumbel::coletar);
    connect(apagar, &QPushButton::clicked, this, &TfmColetaZumbel::apagar);
    // Each collector's listener redraws the widget from its own list, so the widget shows the
    // lines of whichever collector changed last.
    m_coleta.lista().definirOuvinte([this] { mostrarLista(m_coleta.lista()); });
    if (m_direta)
        m_direta->lista().definirOuvinte([this] { mostrarLista(m_direta->lista()); });
}

TfmColetaZumbel::~TfmColetaZumbel() = default;

bool TfmColetaZumbel::direto() const {
    return !m_sessao.usarProgKovra();
}

void TfmColetaZumbel::abrir() {
    // Opening only warns when direct mode is active and no library was supplied.
    if (direto() && !m_direta)
        m_dialogo.erro(clocks::mensagemBibliotecaAusente(bibliotecaZumbel));
}

void TfmColetaZumbel::mostrarLista(const clocks::ListaColeta& lista) {
    m_lista->clear();
    m_lista->addItems(lista.linhas());
    // Selecting the last row brings the newest action into view; with no rows the index is -1.
    m_lista->setCurrentRow(m_lista->count() - 1);
}

void TfmColetaZumbel::coletar() {
    // Program mode uses ColetaZumbel, direct mode uses ColetaDireta, and direct mode without a
    // library only shows an error.
    if (!direto())
        m_coleta.coletar();
    else if (m_direta)
        m_direta->coletar();
    else
        m_dialogo.erro(clocks::mensagemBibliotecaAusente(bibliotecaZumbel));
}

void TfmColetaZumbel::apagar() {
    if (!direto())
        m_coleta.apagar();
    else if (m_direta)
        m_direta->apagar();
    else
        m_dialogo.erro(clocks::mensagemBibliotecaAusente(bibliotecaZumbel));
}

} // namespace cronvel
