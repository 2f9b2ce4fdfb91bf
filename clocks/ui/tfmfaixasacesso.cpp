/*
 * Builds the access-band register, where a BarraNavegacao over the HORACESS cursor edits each
 * band's number and description through the Formulario, while a 7×12 grid of hour fields holds
 * that band's times per weekday, read and written directly through the clocks layer rather than
 * through the form. mostrarFaixa reloads the grid whenever the navigator moves, first writing any
 * days flagged in m_alterado to the band shown until then (m_faixaMostrada). Day saves, copies and
 * clears act only when a stored band is shown and the navigator is not editing. A second dialog
 * lists bands so abrirLista can move the cursor to the chosen number.
 */
#include "tfmfaixasacesso.h"

#include "core/ui/barranavegacao.h"
#include "core/ui/botaoretorna.h"
#include "core/ui/campomascarado.h"
#include "core/ui/formulario.h"
#include "core/ui/listaescolha.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cronvel {

using storage::Gravacao;
using storage::Registro;

namespace {
const QString HORACESS = QStringLiteral("HORACESS");
const QString NUMERO = QStringLiteral("NUMERO");
const QString DESCRICAO = QStringLiteral("DESCRICAO");
const char* const propriedadeDia = "diaFaixa";

// Columns come in pairs per window: coluna / 2 picks the window label and the parity picks "De" or
// "Até", so coluna must lie in 0..11; e.g. column 5 gives 5 / 2 = 2, "2ª Ent", and 5 % 2 = 1,
// "Até".
QString tituloColuna(int coluna) {
    static const char* const janelas[6] = {"1ª Ent", "1ª Sai", "2ª Ent", "2ª Sai", "3ª Ent", "3ª Sai"};
    return QString::fromUtf8(janelas[coluna / 2]) + QLatin1Char('\n') +
           (coluna % 2 == 0 ? QStringLiteral("De") : QStringLiteral("Até"));
}
} // namespace

TfmFaixasAcesso::TfmFaixasAcesso(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(banco), m_cursor(banco, HORACESS), m_dialogo(dialogo),
      m_formulario(new Formulario(*storage::tabela(HORACESS, storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)), m_numero(new QLineEdit(this)),
      m_descricao(new QLineEdit(this)), m_grade(new QTableWidget(7, 12, this)) {
    setObjectName(QStringLiteral("TfmFaixasAcesso"));
    setWindowTitle(QStringLiteral("Controle de Acesso"));
    // A failed open is only reported; the dialog is still built and shown.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());

    // The number is given by the insert and names the band's days, so it is never typed.
    m_numero->setObjectName(QStringLiteral("edNUMERO"));
    m_numero->setReadOnly(true);
    m_descricao->setObjectName(QStringLiteral("edDESCRICAO"));
    m_formulario->ligar(m_descricao, DESCRICAO);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Número"), m_numero);
    campos->addRow(QStringLiteral("Descrição"), m_descricao);

    m_grade->setObjectName(QStringLiteral("grDias"));
    for (int coluna = 0; coluna < 12; ++coluna)
        m_grade->setHorizontalHeaderItem(coluna, new QTableWidgetItem(tituloColuna(coluna)));
    // Row dia - 1 holds weekday dia; the weekday stored in the diaFaixa property lets eventFilter
    // map a field back to its row, and textEdited fires only on user typing, not on setText, so
    // loading a band never marks a day as changed.
    for (int dia = 1; dia <= 7; ++dia) {
        m_grade->setVerticalHeaderItem(dia - 1, new QTableWidgetItem(clocks::siglaDiaSemana(dia)));
        for (int coluna = 0; coluna < 12; ++coluna) {
            auto* hora = new CampoMascarado(Mascara::Hora, m_grade);
            hora->setObjectName(
                QStringLiteral("ed%1_%2").arg(clocks::camposHorarioFaixa()[coluna]).arg(dia));
            hora->setProperty(propriedadeDia, dia);
            hora->setFrame(false);
            hora->installEventFilter(this);
            connect(hora, &QLineEdit::textEdited, this, [this, dia] { m_alterado[dia - 1] = true; });
            m_grade->setCellWidget(dia - 1, coluna, hora);
            m_horas[dia - 1][coluna] = hora;
        }
    }
    m_grade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Starting on the first cell makes diaAtual report Monday until the user moves.
    m_grade->setCurrentCell(0, 0);

    auto botao = [this](const QString& texto, const QString& nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // Not auto-default, so Enter in the dialog does not press these buttons and stays with the
        // grid's event filter.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* lista = botao(QStringLiteral("&Lista"), QStringLiteral("btLista"));
    QPushButton* proximo =
        botao(QStringLiteral("&Copiar os horários para o próximo dia"), QStringLiteral("btCopiarProximo"));
    QPushButton* anterior =
        botao(QStringLiteral("C&opiar os horários para o dia anterior"), QStringLiteral("btCopiarAnterior"));
    QPushButton* apagar = botao(QStringLiteral("&Apagar os horários do dia"), QStringLiteral("btApagar"));
    connect(lista, &QPushButton::clicked, this, &TfmFaixasAcesso::abrirLista);
    connect(proximo, &QPushButton::clicked, this, [this] { copiar(clocks::SentidoCopia::ProximoDia); });
    connect(anterior, &QPushButton::clicked, this, [this] { copiar(clocks::SentidoCopia::DiaAnterior); });
    connect(apagar, &QPushButton::clicked, this, &TfmFaixasAcesso::apagarDia);
    auto* acoesDia = new QHBoxLayout;
    acoesDia->addWidget(proximo);
    acoesDia->addWidget(anterior);
    acoesDia->addWidget(apagar);
    acoesDia->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(lista);
    rodape->addStretch();
    rodape->addWidget(botaoRetorna(this));

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_navegador);
    coluna->addLayout(campos);
    coluna->addWidget(m_grade);
    coluna->addLayout(acoesDia);
    coluna->addLayout(rodape);

    GanchosNavegacao& g = m_navegador->ganchos;
    // The new band's number comes from the clocks layer; when it yields none, the hook returns
    // false and sets no NUMERO.
    g.aposIncluir = [this](Registro& nova) {
        const auto numero = clocks::proximoNumeroFaixa(m_cursor.banco());
        if (!numero)
            return false;
        nova.define(NUMERO, *numero);
        return true;
    };
    g.antesGravar = [](const Registro& faixa, EstadoEdicao) { return clocks::validarFaixa(faixa); };
    g.gravarInclusao = [this](const Registro& nova) { return clocks::incluirFaixa(*m_banco, nova); };
    // The record as last read goes along with the edited one, so alterarFaixa receives both the
    // old and the new values.
    g.gravarAlteracao = [this](const Registro& faixa) {
        return clocks::alterarFaixa(*m_banco, faixa, m_cursor.lido());
    };
    g.excluirRegistro = [this](const Registro& faixa) {
        // Pending day flags are cleared before deleting, so the mostrarFaixa that follows does not
        // write days for the band being removed.
        m_alterado = {};
        return clocks::excluirFaixa(*m_banco, faixa);
    };
    connect(m_navegador, &BarraNavegacao::registroMudou, this, &TfmFaixasAcesso::mostrarFaixa);
    connect(m_navegador, &BarraNavegacao::estadoMudou, this, [this](EstadoEdicao estado) {
        if (estado == EstadoEdicao::Incluindo)
            m_descricao->setFocus(Qt::OtherFocusReason);
    });
    m_navegador->ligarFormulario(m_formulario);
}

TfmFaixasAcesso::~TfmFaixasAcesso() = default;

CampoMascarado* TfmFaixasAcesso::campoHora(int dia, int coluna) const {
    if (dia < 1 || dia > 7 || coluna < 0 || coluna > 11)
        return nullptr;
    return m_horas[dia - 1][coluna];
}

int TfmFaixasAcesso::diaAtual() const {
    // With no current row (-1) the grid counts as Monday.
    return m_grade->currentRow() < 0 ? 1 : m_grade->currentRow() + 1;
}

std::optional<int> TfmFaixasAcesso::numeroFaixa() const {
    // During an insert this returns nothing, so mostrarFaixa treats the band as number 0 and shows
    // an empty grid.
    if (m_navegador->estado() == EstadoEdicao::Incluindo || !m_cursor.aberto() || m_cursor.vazio())
        return std::nullopt;
    return m_cursor.atual().inteiro(NUMERO);
}

clocks::DiaFaixa TfmFaixasAcesso::diaDaGrade(int dia) const {
    clocks::DiaFaixa d;
    d.dia = dia;
    for (int coluna = 0; coluna < 12; ++coluna)
        d.horas[coluna] = m_horas[dia - 1][coluna]->textoDigitado();
    return d;
}

void TfmFaixasAcesso::mostrarFaixa() {
    const Registro faixa = m_navegador->registroEmEdicao();
    // The number box follows the record being edited, blank while NUMERO is null.
    m_numero->setText(faixa.valor(NUMERO).isNull() ? QString() : QString::number(faixa.inteiro(NUMERO)));
    const int numero = numeroFaixa().value_or(0);
    // Returning early when the same band is shown again keeps times typed but not yet saved; 0
    // stands for "no stored band".
    if (numero == m_faixaMostrada)
        return;
    // Day edits not yet saved belong to the band that was shown.
    salvarPendentes();
    m_faixaMostrada = numero;
    // Days start empty, so band 0 or a failed read shows a blank grid.
    std::array<clocks::DiaFaixa, 7> dias{};
    if (numero) {
        if (const auto lidos = clocks::lerDiasFaixa(*m_banco, numero))
            dias = lidos.valor();
    }
    for (int dia = 1; dia <= 7; ++dia)
        for (int coluna = 0; coluna < 12; ++coluna)
            m_horas[dia - 1][coluna]->setText(dias[dia - 1].horas[coluna]);
}

void TfmFaixasAcesso::salvarPendentes() {
    // Writes go only to a shown band, and every flag is cleared afterwards, even for a day whose
    // write was refused, so such a day is not tried again on the next flush.
    for (int dia = 1; dia <= 7; ++dia)
        if (m_alterado[dia - 1] && m_faixaMostrada)
            gravarDia(dia);
    m_alterado = {};
}

bool TfmFaixasAcesso::gravarDia(int dia) {
    // The target is the band whose days are on screen, not the cursor's current record, which may
    // already have moved.
    const int numero = m_faixaMostrada;
    if (!numero || dia < 1 || dia > 7)
        return false;
    const Gravacao g = clocks::gravarDiaFaixa(*m_banco, numero, diaDaGrade(dia));
    if (!g.ok()) {
        m_dialogo.erro(BarraNavegacao::mensagemGravacao(g));
        return false;
    }
    // Only a successful write clears the day's flag.
    m_alterado[dia - 1] = false;
    return true;
}

void TfmFaixasAcesso::copiar(clocks::SentidoCopia sentido) {
    if (m_navegador->emEdicao() || !m_faixaMostrada)
        return;
    const int dia = diaAtual();
    // The current day's on-screen times are sent with the direction; on success the source day
    // counts as saved.
    const Gravacao g = clocks::copiarDiaFaixa(*m_banco, m_faixaMostrada, diaDaGrade(dia), sentido);
    if (!g.ok()) {
        m_dialogo.erro(BarraNavegacao::mensagemGravacao(g));
        return;
    }
    m_alterado[dia - 1] = false;
    // When there is a destination day, its fields take the source texts and it is not flagged,
    // since the store already holds those times.
    if (const auto destino = clocks::diaDestinoCopia(dia, sentido)) {
        for (int coluna = 0; coluna < 12; ++coluna)
            m_horas[*destino - 1][coluna]->setText(m_horas[dia - 1][coluna]->textoDigitado());
        m_alterado[*destino - 1] = false;
    }
}

void TfmFaixasAcesso::apagarDia() {
    if (m_navegador->emEdicao() || !m_faixaMostrada)
        return;
    const int dia = diaAtual();
    // The stored day is cleared first; the fields are emptied only when that succeeds.
    const Gravacao g = clocks::apagarDiaFaixa(*m_banco, m_faixaMostrada, dia);
    if (!g.ok()) {
        m_dialogo.erro(BarraNavegacao::mensagemGravacao(g));
        return;
    }
    for (CampoMascarado* hora : m_horas[dia - 1])
        hora->limpar();
    m_alterado[dia - 1] = false;
}

void TfmFaixasAcesso::abrirLista() {
    if (m_navegador->emEdicao())
        return;
    TfmListaFaixasAcesso lista(m_banco, this);
    // The list is modal; only an accepted choice moves the cursor.
    if (lista.exec() != QDialog::Accepted)
        return;
    if (const auto numero = lista.numeroAtual()) {
        // The cursor is refreshed before searching so a band stored since it was opened can still
        // be found; the navigator reloads only when the number is located.
        m_cursor.atualizar();
        if (m_cursor.localizar({*numero}))
            m_navegador->recarregar();
    }
}

bool TfmFaixasAcesso::eventFilter(QObject* objeto, QEvent* evento) {
    const QVariant dia = objeto->property(propriedadeDia);
    // Only grid hour fields carry the day property; any other object passes straight to QDialog.
    if (!dia.isValid())
        return QDialog::eventFilter(objeto, evento);
    // Focus entering a field moves the grid's current cell, so diaAtual follows the field being
    // typed in.
    if (evento->type() == QEvent::FocusIn) {
        for (int coluna = 0; coluna < 12; ++coluna)
            if (m_horas[dia.toInt() - 1][coluna] == objeto)
                m_grade->setCurrentCell(dia.toInt() - 1, coluna);
    } else if (evento->type() == QEvent::KeyPress) {
        // While the band itself has unsaved changes (or none is stored yet) the days take no keys.
        if (m_navegador->emEdicao() || !m_faixaMostrada)
            return true;
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter saves the day only when the current band has a description, and the key is
            // consumed either way so it never reaches the dialog itself.
            if (!m_cursor.atual().texto(DESCRICAO).isEmpty())
                gravarDia(dia.toInt());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfmFaixasAcesso::done(int resultado) {
    // Leaving saves a pending band edit; when it is refused the window stays with the error shown.
    if (m_navegador->emEdicao() && !m_navegador->gravar())
        return;
    // Day flushes come after the band save so they go to a band that is already stored.
    salvarPendentes();
    QDialog::done(resultado);
}

TfmListaFaixasAcesso::TfmListaFaixasAcesso(std::shared_ptr<storage::Banco> banco, QWidget* parent)
    : QDialog(parent), m_cursor(std::move(banco), HORACESS, DESCRICAO), m_lista(nullptr) {
    setObjectName(QStringLiteral("TfmListaFaixasAcesso"));
    setWindowTitle(QStringLiteral("Faixas de controle de acesso"));
    m_cursor.abrir();
    m_lista = new ListaEscolha(
        m_cursor, {{DESCRICAO, QStringLiteral("Descrição")}, {NUMERO, QStringLiteral("Número")}}, this);
    m_lista->configurarPesquisa(QStringLiteral("Pesquisar"), 50, false);
    connect(m_lista, &ListaEscolha::escolhido, this, &QDialog::accept);
    connect(m_lista, &ListaEscolha::cancelado, this, &QDialog::reject);
    (new QVBoxLayout(this))->addWidget(m_lista);
}

TfmListaFaixasAcesso::~TfmListaFaixasAcesso() = default;

std::optional<int> TfmListaFaixasAcesso::numeroAtual() const {
    // An empty table gives nothing, and abrirLista then leaves the cursor where it is.
    if (m_cursor.vazio())
        return std::nullopt;
    return m_cursor.atual().inteiro(NUMERO);
}

} // namespace cronvel
