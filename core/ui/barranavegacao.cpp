/*
 * Builds the navigator's row of tool buttons from one table and drives a single open cursor
 * through browsing, inserting, editing, posting, cancelling and deleting. Each write or delete
 * goes through a hook when one is set and through the cursor's own operation otherwise. State
 * lives in m_estado, in m_edicao (the row being inserted or edited) and in m_mostrado (the row the
 * form last showed). Every path that ends an edition clears m_edicao, calls esquecerLido, returns
 * to Navegando and then calls mostrarAtual, which refreshes the form and the buttons and emits
 * registroMudou.
 */
#include "barranavegacao.h"

#include "formulario.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace cronvel {

using storage::Gravacao;
using storage::Registro;

namespace {

// One entry per button: its enum value, its object name, the symbol shown on it and its hint,
// which is also used as its accessible name.
struct DefinicaoBotao {
    BotaoNavegacao botao;
    const char* nome;
    const char* simbolo;
    const char* dica;
};

// The order of this table is the left-to-right order of the buttons, and dicaPadrao reads its
// default hints from here.
const DefinicaoBotao definicoes[] = {
    {BotaoNavegacao::Primeiro, "btPrimeiro", "|◀", "Primeiro"},
    {BotaoNavegacao::Anterior, "btAnterior", "◀", "Anterior"},
    {BotaoNavegacao::Proximo, "btProximo", "▶", "Próximo"},
    {BotaoNavegacao::Ultimo, "btUltimo", "▶|", "Último"},
    {BotaoNavegacao::Incluir, "btIncluir", "+", "Incluir"},
    {BotaoNavegacao::Excluir, "btExcluir", "−", "Excluir"},
    {BotaoNavegacao::Editar, "btEditar", "▲", "Editar"},
    {BotaoNavegacao::Gravar, "btGravar", "✔", "Gravar"},
    {BotaoNavegacao::Cancelar, "btCancelar", "✘", "Cancelar"},
};

/// The fields of `porCima` written over `base`.
Registro sobrepor(Registro base, const Registro& porCima) {
    // Fields that exist only in base stay as they are, and fields of porCima win. For example,
    // base {NOME=A, CARGO=B} with porCima {NOME=C} gives {NOME=C, CARGO=B}.
    for (const QString& campo : porCima.campos())
        base.define(campo, porCima.valor(campo));
    return base;
}

} // namespace

BarraNavegacao::BarraNavegacao(storage::Cursor& cursor, Dialogo& dialogo, QWidget* parent)
    : QWidget(parent), m_cursor(cursor), m_dialogo(dialogo) {
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    for (const DefinicaoBotao& d : definicoes) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.nome));
        b->setText(QString::fromUtf8(d.simbolo));
        b->setToolTip(QString::fromUtf8(d.dica));
        b->setAccessibleName(QString::fromUtf8(d.dica));
        b->setAutoRaise(false);
        linha->addWidget(b);
        m_botoes.insert(d.botao, b);
    }
    // The stretch keeps the buttons packed to the left however wide the bar is.
    linha->addStretch();
    connect(m_botoes[BotaoNavegacao::Primeiro], &QToolButton::clicked, this, &BarraNavegacao::primeiro);
    connect(m_botoes[BotaoNavegacao::Anterior], &QToolButton::clicked, this, &BarraNavegacao::anterior);
    connect(m_botoes[BotaoNavegacao::Proximo], &QToolButton::clicked, this, &BarraNavegacao::proximo);
    connect(m_botoes[BotaoNavegacao::Ultimo], &QToolButton::clicked, this, &BarraNavegacao::ultimo);
    connect(m_botoes[BotaoNavegacao::Incluir], &QToolButton::clicked, this, &BarraNavegacao::incluir);
    connect(m_botoes[BotaoNavegacao::Excluir], &QToolButton::clicked, this, &BarraNavegacao::excluir);
    connect(m_botoes[BotaoNavegacao::Editar], &QToolButton::clicked, this, &BarraNavegacao::editar);
    connect(m_botoes[BotaoNavegacao::Gravar], &QToolButton::clicked, this, &BarraNavegacao::gravar);
    connect(m_botoes[BotaoNavegacao::Cancelar], &QToolButton::clicked, this, &BarraNavegacao::cancelar);
    // Sets the first enablement from the cursor as it stands, before any form is bound.
    atualizarBotoes();
}

// Searches the table linearly; an enum value that has no entry gives an empty string.
QString BarraNavegacao::dicaPadrao(BotaoNavegacao botao) {
    for (const DefinicaoBotao& d : definicoes)
        if (d.botao == botao)
            return QString::fromUtf8(d.dica);
    return {};
}

// Nenhum yields an empty text, which mostrarErroGravacao treats as nothing to show. Falha uses the
// write's own message, or a generic one when that message is empty.
QString BarraNavegacao::mensagemGravacao(const Gravacao& g) {
    switch (g.erro) {
    case storage::ErroGravacao::Nenhum:
        return {};
    case storage::ErroGravacao::ChaveDuplicada:
        return QStringLiteral("Já existe um registro com esta chave.");
    case storage::ErroGravacao::CampoObrigatorio:
        return QStringLiteral("O campo %1 deve ser preenchido.").arg(g.campo);
    case storage::ErroGravacao::Falha:
        break;
    }
    return g.mensagem.isEmpty() ? QStringLiteral("Não foi possível gravar o registro.") : g.mensagem;
}

void BarraNavegacao::mostrarErroGravacao(const Gravacao& g) {
    // A hook replaces the standard text entirely, and an empty result shows no dialog at all.
    const QString texto = ganchos.mensagemGravacao ? ganchos.mensagemGravacao(g) : mensagemGravacao(g);
    if (!texto.isEmpty())
        m_dialogo.erro(texto);
}

void BarraNavegacao::definirDica(BotaoNavegacao botao, const QString& dica) {
    if (QToolButton* b = m_botoes.value(botao)) {
        b->setToolTip(dica);
        b->setAccessibleName(dica);
    }
}

void BarraNavegacao::definirVisivel(BotaoNavegacao botao, bool visivel) {
    if (QToolButton* b = m_botoes.value(botao))
        b->setVisible(visivel);
}

void BarraNavegacao::ligarFormulario(Formulario* formulario) {
    // Cuts every connection from the old form to this bar, so typing in a form that is no longer
    // bound cannot start an edition here.
    if (m_formulario)
        disconnect(m_formulario, nullptr, this, nullptr);
    m_formulario = formulario;
    if (m_formulario)
        connect(m_formulario, &Formulario::editado, this, &BarraNavegacao::aoEditarCampo);
    // The newly bound form shows the current row at once and gets its read-only state.
    mostrarAtual();
}

Registro BarraNavegacao::registroEmEdicao() const {
    // While browsing, the cursor row is the answer. During an edition, the form's collected fields
    // overlay m_edicao, so fields the form does not show keep their values.
    if (m_estado == EstadoEdicao::Navegando)
        return m_cursor.atual();
    return m_formulario ? sobrepor(m_edicao, m_formulario->coletar()) : m_edicao;
}

void BarraNavegacao::mover(void (storage::Cursor::*movimento)()) {
    // Moves are refused during an edition, so a pending change is never left behind unsaved, and
    // on a closed cursor.
    if (emEdicao() || !m_cursor.aberto())
        return;
    (m_cursor.*movimento)();
    mostrarAtual();
}

void BarraNavegacao::primeiro() { mover(&storage::Cursor::primeiro); }
void BarraNavegacao::anterior() { mover(&storage::Cursor::anterior); }
void BarraNavegacao::proximo() { mover(&storage::Cursor::proximo); }
void BarraNavegacao::ultimo() { mover(&storage::Cursor::ultimo); }

bool BarraNavegacao::incluir() {
    if (emEdicao() || !m_cursor.aberto())
        return false;
    Registro novo;
    // The hook fills an empty row. False leaves the state at Navegando and changes nothing that is
    // shown.
    if (ganchos.aposIncluir && !ganchos.aposIncluir(novo))
        return false;
    m_edicao = novo;
    if (m_formulario) {
        m_formulario->mostrar(m_edicao);
        // A new row is editable even on an empty table, where mostrarAtual had made the form
        // read-only.
        m_formulario->definirSomenteLeitura(false);
    }
    definirEstado(EstadoEdicao::Incluindo);
    // The signal is emitted although the cursor did not move, because the form now shows the blank
    // new row.
    emit registroMudou();
    return true;
}

bool BarraNavegacao::editar() {
    if (emEdicao() || !m_cursor.aberto() || m_cursor.vazio())
        return false;
    // The edit starts from the row as it is shown: a change another workstation made after it was
    // shown refuses the save instead of being overwritten by the form's other fields.
    m_edicao = m_mostrado.rowid() == m_cursor.rowidAtual() ? m_mostrado : m_cursor.atual();
    // Hands the cursor the starting copy; gravar, cancelar and recarregar each call esquecerLido
    // to release it.
    m_cursor.definirLido(m_edicao);
    definirEstado(EstadoEdicao::Editando);
    return true;
}

void BarraNavegacao::aoEditarCampo() {
    // A shown row goes into edition as soon as the person changes one of its fields.
    if (m_estado == EstadoEdicao::Navegando)
        editar();
}

bool BarraNavegacao::gravar() {
    // Nothing to post counts as success, so a caller may post before leaving without checking the
    // state first.
    if (m_estado == EstadoEdicao::Navegando)
        return true;
    if (m_formulario) {
        // The form's validation runs first. A failure shows its error and keeps the edition open
        // so the person can correct it.
        if (Status valido = m_formulario->validar(); !valido) {
            m_dialogo.erro(valido.erro());
            return false;
        }
    }
    // Collected once, so the hook and the write see the same values.
    const Registro registro = registroEmEdicao();
    if (ganchos.antesGravar) {
        if (Status s = ganchos.antesGravar(registro, m_estado); !s) {
            if (!s.erro().isEmpty())
                m_dialogo.erro(s.erro());
            return false;
        }
    }
    Gravacao g;
    const bool inclusao = m_estado == EstadoEdicao::Incluindo;
    if (inclusao)
        g = ganchos.gravarInclusao ? ganchos.gravarInclusao(registro) : m_cursor.inserir(registro);
    else
        g = ganchos.gravarAlteracao ? ganchos.gravarAlteracao(registro) : m_cursor.editar(registro);
    // A refused write leaves the state, m_edicao and the form untouched, so the typed values stay
    // for another try.
    if (!g.ok()) {
        mostrarErroGravacao(g);
        return false;
    }
    // A hook wrote past the cursor: re-read it and stand on the written row.
    m_cursor.atualizar();
    // A nonzero rowid from an insert moves the cursor onto the new row; with a zero rowid the
    // cursor stays where atualizar left it.
    if (inclusao && g.rowid)
        m_cursor.posicionar(g.rowid);
    m_edicao = {};
    m_cursor.esquecerLido();
    // The state returns to Navegando before mostrarAtual, so the buttons end in their browsing
    // layout.
    definirEstado(EstadoEdicao::Navegando);
    mostrarAtual();
    return true;
}

void BarraNavegacao::cancelar() {
    if (m_estado == EstadoEdicao::Navegando)
        return;
    m_edicao = {};
    m_cursor.esquecerLido();
    definirEstado(EstadoEdicao::Navegando);
    // The form gets the cursor's row again, which discards the typed values.
    mostrarAtual();
}

bool BarraNavegacao::excluir() {
    // Deleting needs a stored row and no pending edition.
    if (emEdicao() || !m_cursor.aberto() || m_cursor.vazio())
        return false;
    const Registro atual = m_cursor.atual();
    const bool confirmado = ganchos.confirmarExclusao ? ganchos.confirmarExclusao(atual)
                                                      : m_dialogo.pergunta(textoConfirmacaoExclusao);
    if (!confirmado)
        return false;
    // Runs only after the person has confirmed, so a cancelled delete never reaches this check.
    if (ganchos.antesExcluir) {
        if (Status s = ganchos.antesExcluir(atual); !s) {
            if (!s.erro().isEmpty())
                m_dialogo.erro(s.erro());
            return false;
        }
    }
    const Gravacao g = ganchos.excluirRegistro ? ganchos.excluirRegistro(atual) : m_cursor.excluir();
    if (!g.ok()) {
        mostrarErroGravacao(g);
        // Even after a refusal the cursor is re-read and shown, so the form matches what the table
        // now holds.
        m_cursor.atualizar();
        mostrarAtual();
        return false;
    }
    m_cursor.atualizar();
    mostrarAtual();
    return true;
}

// Unlike cancelar, this runs in any state, discards an edition without asking and also re-reads
// the cursor.
void BarraNavegacao::recarregar() {
    m_edicao = {};
    m_cursor.esquecerLido();
    m_cursor.atualizar();
    definirEstado(EstadoEdicao::Navegando);
    mostrarAtual();
}

void BarraNavegacao::definirEstado(EstadoEdicao estado) {
    // The buttons are refreshed on every call, while estadoMudou is emitted only on a real change.
    const bool mudou = m_estado != estado;
    m_estado = estado;
    atualizarBotoes();
    if (mudou)
        emit estadoMudou(estado);
}

void BarraNavegacao::mostrarAtual() {
    // A closed cursor shows an empty row. editar later starts from m_mostrado when its rowid
    // matches the cursor's current row.
    m_mostrado = m_cursor.aberto() ? m_cursor.atual() : Registro();
    if (m_formulario) {
        m_formulario->mostrar(m_mostrado);
        // An empty table has no row to edit in place; a new one starts with "Incluir".
        m_formulario->definirSomenteLeitura(!m_cursor.aberto() || m_cursor.vazio());
    }
    atualizarBotoes();
    emit registroMudou();
}

void BarraNavegacao::atualizarBotoes() {
    const bool aberto = m_cursor.aberto();
    const bool navegando = m_estado == EstadoEdicao::Navegando;
    const bool temLinhas = aberto && !m_cursor.vazio();
    // On an empty or closed cursor both flags hold, which disables all four moves. For example,
    // with quantidade 5 and posicao 4, noFim is true, so Proximo and Ultimo are off while Primeiro
    // and Anterior stay on.
    const bool noInicio = !temLinhas || m_cursor.posicao() <= 0;
    const bool noFim = !temLinhas || m_cursor.posicao() >= m_cursor.quantidade() - 1;
    m_botoes[BotaoNavegacao::Primeiro]->setEnabled(navegando && !noInicio);
    m_botoes[BotaoNavegacao::Anterior]->setEnabled(navegando && !noInicio);
    m_botoes[BotaoNavegacao::Proximo]->setEnabled(navegando && !noFim);
    m_botoes[BotaoNavegacao::Ultimo]->setEnabled(navegando && !noFim);
    m_botoes[BotaoNavegacao::Incluir]->setEnabled(aberto && navegando);
    m_botoes[BotaoNavegacao::Excluir]->setEnabled(navegando && temLinhas);
    m_botoes[BotaoNavegacao::Editar]->setEnabled(navegando && temLinhas);
    // Gravar and Cancelar are enabled only during an edition, the reverse of Incluir.
    m_botoes[BotaoNavegacao::Gravar]->setEnabled(aberto && !navegando);
    m_botoes[BotaoNavegacao::Cancelar]->setEnabled(aberto && !navegando);
}

} // namespace cronvel
