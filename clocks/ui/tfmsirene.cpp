/*
 * Keeps the siren ring list in step with the store: every change goes through the clocks sirene
 * functions, and recarregar then rebuilds the list from lerToques. Each item shows the ring's DIAS
 * text and holds its rowid under Qt::UserRole, so removing a ring names the stored row. The time,
 * duration and weekday fields are read only when adding, and montarToque checks and builds the
 * record before it is stored. The list's context menu and the "Remove" button both lead to the
 * same remover.
 */
#include "tfmsirene.h"

#include "clocks/sirene.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cronvel {

TfmSirene::TfmSirene(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(std::move(banco)), m_dialogo(dialogo), m_toques(new QListWidget(this)),
      m_hora(new CampoMascarado(Mascara::Hora, this)), m_duracao(new QSpinBox(this)),
      m_remover(new QAction(QStringLiteral("Remover"), this)),
      m_removerTodos(new QAction(QStringLiteral("Remover Todos"), this)) {
    setObjectName(QStringLiteral("TfmSirene"));
    setWindowTitle(QStringLiteral("Toques de sirene"));

    m_toques->setObjectName(QStringLiteral("lbToques"));
    m_toques->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_toques->addAction(m_remover);
    m_toques->addAction(m_removerTodos);
    connect(m_remover, &QAction::triggered, this, &TfmSirene::remover);
    connect(m_removerTodos, &QAction::triggered, this, &TfmSirene::removerTodos);

    m_hora->setObjectName(QStringLiteral("edHora"));
    // A new ring starts at 00:00, and its duration is held between 0 and duracaoMaximaToque
    // seconds.
    m_hora->setText(QStringLiteral("00:00"));
    m_duracao->setObjectName(QStringLiteral("edDuracao"));
    m_duracao->setRange(0, clocks::duracaoMaximaToque);
    m_duracao->setValue(clocks::duracaoInicialToque);
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Acionar às: "), this), 0, 0);
    campos->addWidget(m_hora, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Durante: "), this), 1, 0);
    campos->addWidget(m_duracao, 1, 1);
    campos->addWidget(new QLabel(QStringLiteral("seg(s)."), this), 1, 2);
    static const char* const nomes[7] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                         "Sexta-Feira",   "Sábado",      "Domingo"};
    // Index i is weekday i with Monday as 0, the same order adicionar uses for the dias array it
    // passes to montarToque.
    for (int i = 0; i < 7; ++i) {
        m_dias[i] = new QCheckBox(QString::fromUtf8(nomes[i]), this);
        m_dias[i]->setObjectName(QStringLiteral("ckDia%1").arg(i));
        campos->addWidget(m_dias[i], 2 + i, 0, 1, 3);
    }

    auto* adiciona = new QPushButton(QStringLiteral("Adiciona"), this);
    adiciona->setObjectName(QStringLiteral("btAdiciona"));
    adiciona->setAutoDefault(false);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    remove->setObjectName(QStringLiteral("btRemove"));
    remove->setAutoDefault(false);
    connect(adiciona, &QPushButton::clicked, this, &TfmSirene::adicionar);
    connect(remove, &QPushButton::clicked, this, &TfmSirene::remover);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(adiciona);
    botoes->addWidget(remove);
    botoes->addStretch();

    auto* lista = new QVBoxLayout;
    lista->addWidget(new QLabel(QStringLiteral("Toques programados"), this));
    lista->addWidget(m_toques);
    auto* novo = new QVBoxLayout;
    novo->addLayout(campos);
    novo->addLayout(botoes);
    novo->addStretch();
    auto* linha = new QHBoxLayout(this);
    linha->addLayout(lista, 3);
    linha->addLayout(novo, 2);

    recarregar();
}

TfmSirene::~TfmSirene() = default;

void TfmSirene::recarregar() {
    // The list is cleared before reading, so after a read error it stays empty with the error
    // shown.
    m_toques->clear();
    const auto toques = clocks::lerToques(*m_banco);
    if (!toques) {
        m_dialogo.erro(toques.erro());
        return;
    }
    for (const storage::Registro& toque : toques.valor()) {
        auto* item = new QListWidgetItem(toque.texto(QStringLiteral("DIAS")), m_toques);
        // The rowid kept here is what remover later passes to removerToque.
        item->setData(Qt::UserRole, toque.rowid());
    }
}

bool TfmSirene::adicionar() {
    std::array<bool, 7> dias{};
    for (int i = 0; i < 7; ++i)
        dias[i] = m_dias[i]->isChecked();
    // The mask's displayed text goes in unchecked; montarToque decides whether time, duration and
    // days make a valid ring.
    const auto toque = clocks::montarToque(m_hora->displayText(), m_duracao->value(), dias);
    if (!toque) {
        m_dialogo.erro(toque.erro());
        return false;
    }
    const storage::Gravacao g = clocks::adicionarToque(*m_banco, toque.valor());
    if (!g.ok()) {
        m_dialogo.erro(BarraNavegacao::mensagemGravacao(g));
        return false;
    }
    recarregar();
    m_toques->setCurrentRow(m_toques->count() - 1);
    return true;
}

void TfmSirene::remover() {
    const QListWidgetItem* item = m_toques->currentItem();
    if (!item)
        return;
    // Confirmation is left to removerToque through m_dialogo; the list reloads only when it
    // reports a removal.
    if (clocks::removerToque(*m_banco, item->data(Qt::UserRole).toLongLong(), m_dialogo))
        recarregar();
}

void TfmSirene::removerTodos() {
    // The list reloads only when removerTodosToques reports that the rings were removed.
    if (clocks::removerTodosToques(*m_banco, m_dialogo))
        recarregar();
}

} // namespace cronvel
