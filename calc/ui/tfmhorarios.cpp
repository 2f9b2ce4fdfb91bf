/*
 * Builds the work-schedule editor over the HORATRAB table and the pick list that positions it. The
 * constructor binds each edit and checkbox to a column through the Formulario, sets the
 * navigator's hooks and then hands the form to the BarraNavegacao, which moves the cursor, shows
 * each row and collects edits. A new row gets the default schedule under the first free code, and
 * a save goes through calc::validarHorario. The buttons and the double-click filter act only while
 * the navigator is in edition or can be put into it. TfmListaHorarios reads from its own cursor
 * and hands the chosen code to abrirLista, which refreshes and repositions the editor's cursor.
 */
#include "tfmhorarios.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "core/ui/formulario.h"
#include "core/ui/listaescolha.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cronvel {

using storage::Registro;

namespace {
const QString HORATRAB = QStringLiteral("HORATRAB");
// The four display-schedule columns; each of their fields gets this dialog as event filter, so a
// double click can empty it.
const char* const camposExibicao[4] = {"INI1", "FIM1", "INI2", "FIM2"};
} // namespace

TfmHorarios::TfmHorarios(std::shared_ptr<storage::Banco> banco, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), m_banco(banco), m_cursor(banco, HORATRAB), m_dialogo(dialogo),
      m_formulario(new Formulario(*storage::tabela(HORATRAB, storage::Lugar::Empresa), this)),
      m_navegador(new BarraNavegacao(m_cursor, dialogo, this)) {
    setObjectName(QStringLiteral("TfmHorarios"));
    setWindowTitle(QStringLiteral("Horários de trabalho"));
    // A failed open is reported, but the window is still built over the unopened cursor.
    if (Status aberto = m_cursor.abrir(); !aberto)
        dialogo.erro(aberto.erro());
    const QList<QPair<BotaoNavegacao, const char*>> dicas{
        {BotaoNavegacao::Primeiro, "Início"}, {BotaoNavegacao::Anterior, "Anterior"},
        {BotaoNavegacao::Proximo, "Próximo"}, {BotaoNavegacao::Ultimo, "Fim"},
        {BotaoNavegacao::Incluir, "Inclui"},  {BotaoNavegacao::Excluir, "Exclui"},
        {BotaoNavegacao::Editar, "Altera"},   {BotaoNavegacao::Gravar, "Confirma"},
        {BotaoNavegacao::Cancelar, "Cancela"}};
    for (const auto& [botao, dica] : dicas)
        m_navegador->definirDica(botao, QString::fromUtf8(dica));

    // Every time field is a masked hour edit named "ed" plus its column and bound to that column.
    auto hora = [this](const QString& nome) {
        auto* e = new CampoMascarado(Mascara::Hora, this);
        e->setObjectName(QStringLiteral("ed") + nome);
        m_formulario->ligar(e, nome);
        return e;
    };
    auto* codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("edCODIGO"));
    // Read-only here because aposIncluir assigns the code.
    m_formulario->ligar(codigo, QStringLiteral("CODIGO"), OpcaoCampo::SomenteLeitura);
    auto* descricao = new QLineEdit(this);
    descricao->setObjectName(QStringLiteral("edDESCRICAO"));
    m_formulario->ligar(descricao, QStringLiteral("DESCRICAO"), OpcaoCampo::Maiusculas);

    auto* exibicao = new QHBoxLayout;
    for (const char* nome : camposExibicao) {
        CampoMascarado* e = hora(QString::fromLatin1(nome));
        e->setToolTip(QStringLiteral("Horário de Trabalho que será exibido no Espelho de Ponto"));
        // Sends these four fields' events through eventFilter below first.
        e->installEventFilter(this);
        exibicao->addWidget(e);
    }
    auto* cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Código"), codigo);
    cabecalho->addRow(QStringLiteral("Descrição"), descricao);
    cabecalho->addRow(QStringLiteral("Horário de Trabalho que será exibido no Espelho de Ponto"), exibicao);

    auto* dias = new QGridLayout;
    // Column 0 holds the day checkboxes, so its title is empty and the loop starts at 1.
    const char* const titulos[5] = {"", "Início 1º período", "Fim 1º período", "Início 2º período", "Fim 2º período"};
    for (int i = 1; i < 5; ++i)
        dias->addWidget(new QLabel(QString::fromUtf8(titulos[i]), this), 0, i);
    const char* const nomes[8] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Feriado"};
    // Eight rows in the order of the labels in nomes, with the holiday row last. The row index
    // goes to calc::campoFlagDia and calc::campoMarcaDia to get the column names.
    for (int dia = 0; dia < 8; ++dia) {
        auto* trabalha = new QCheckBox(QString::fromUtf8(nomes[dia]), this);
        trabalha->setObjectName(QStringLiteral("ck") + calc::campoFlagDia(dia));
        m_formulario->ligar(trabalha, calc::campoFlagDia(dia));
        dias->addWidget(trabalha, dia + 1, 0);
        // Grid row dia + 1 because row 0 holds the titles; mark i goes to column i + 1.
        for (int i = 0; i < 4; ++i)
            dias->addWidget(hora(calc::campoMarcaDia(dia, i)), dia + 1, i + 1);
    }

    auto botao = [this](const QString& texto, const QString& nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        // Not auto-default, so Enter typed in a field does not press these buttons.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* aplicar = botao(QStringLiteral("&Aplicar horas"), QStringLiteral("btAplicar"));
    QPushButton* lista = botao(QStringLiteral("&Lista"), QStringLiteral("btLista"));
    QPushButton* retorna = botao(QStringLiteral("&Retorna"), QStringLiteral("btRetorna"));
    connect(aplicar, &QPushButton::clicked, this, &TfmHorarios::aplicarHoras);
    connect(lista, &QPushButton::clicked, this, &TfmHorarios::abrirLista);
    // Accepting goes through done() below, with its save prompt.
    connect(retorna, &QPushButton::clicked, this, &QDialog::accept);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(aplicar);
    rodape->addWidget(lista);
    rodape->addStretch();
    rodape->addWidget(retorna);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(m_navegador);
    coluna->addLayout(cabecalho);
    coluna->addLayout(dias);
    coluna->addLayout(rodape);

    GanchosNavegacao& g = m_navegador->ganchos;
    // Reads every code with a direct query, takes calc::primeiroCodigoLivre of them and copies the
    // default schedule for that code into the new row. An empty result means no code is left, and
    // the hook returns false. When the query fails, the list of taken codes stays empty.
    g.aposIncluir = [this, descricao](Registro& novo) {
        QStringList codigos;
        if (const auto linhas = m_cursor.banco().consulta(HORATRAB, QStringLiteral("SELECT CODIGO FROM HORATRAB")))
            for (const Registro& r : linhas.valor())
                codigos << r.texto(QStringLiteral("CODIGO"));
        const QString codigo = calc::primeiroCodigoLivre(codigos);
        if (codigo.isEmpty())
            return false;
        const Registro padrao = calc::horarioPadrao(codigo);
        for (const QString& campo : padrao.campos())
            novo.define(campo, padrao.valor(campo));
        // Focus goes to the description because the code field is read-only.
        descricao->setFocus(Qt::OtherFocusReason);
        return true;
    };
    // A save is refused whenever calc::validarHorario returns a failing Status, in any edit state.
    g.antesGravar = [](const Registro& registro, EstadoEdicao) { return calc::validarHorario(registro); };
    // Runs once every field is bound and both hooks are set.
    m_navegador->ligarFormulario(m_formulario);
}

TfmHorarios::~TfmHorarios() = default;

// Null when the widget bound to that column is not a QLineEdit, as for the day checkboxes.
QLineEdit* TfmHorarios::campo(const QString& nome) const {
    return qobject_cast<QLineEdit*>(m_formulario->widget(nome));
}

void TfmHorarios::aplicarHoras() {
    // Starts edition when it is not already on, and gives up if the navigator refuses.
    if (!m_navegador->emEdicao() && !m_navegador->editar())
        return;
    // Works on a copy of the row in edition; mostrar puts the changed hours back into the fields.
    Registro linha = m_navegador->registroEmEdicao();
    calc::aplicarHoras(linha);
    m_formulario->mostrar(linha);
}

void TfmHorarios::abrirLista() {
    // Skipped during edition, so repositioning cannot happen over unsaved changes.
    if (m_navegador->emEdicao())
        return;
    TfmListaHorarios lista(m_banco, this);
    if (lista.exec() != QDialog::Accepted)
        return;
    if (const auto codigo = lista.codigoAtual()) {
        // The cursor is refreshed first so that a code added since it opened can be found. The
        // view is reloaded only when localizar finds the code.
        m_cursor.atualizar();
        if (m_cursor.localizar({*codigo}))
            m_navegador->recarregar();
    }
}

bool TfmHorarios::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (auto* campoExibicao = qobject_cast<CampoMascarado*>(objeto)) {
            // Empties the field only if edition is on or can be started. The double click is
            // consumed either way, so the field never handles it itself.
            if (m_navegador->emEdicao() || m_navegador->editar())
                campoExibicao->limpar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Reached through accept and reject. An edit still open is offered for saving, and cancelar then
// drops whatever remains in edition, including a save that was refused.
void TfmHorarios::done(int resultado) {
    if (m_navegador->emEdicao() && m_dialogo.pergunta(QStringLiteral("Tabela ainda em edição. Salvar?")))
        m_navegador->gravar();
    m_navegador->cancelar();
    QDialog::done(resultado);
}

// Opens a cursor of its own on HORATRAB, separate from the editor's, and passes it DESCRICAO.
TfmListaHorarios::TfmListaHorarios(std::shared_ptr<storage::Banco> banco, QWidget* parent)
    : QDialog(parent), m_cursor(std::move(banco), HORATRAB, QStringLiteral("DESCRICAO")),
      m_lista(nullptr) {
    setObjectName(QStringLiteral("TfmListaHorarios"));
    setWindowTitle(QStringLiteral("Horários de trabalho"));
    m_cursor.abrir();
    m_lista = new ListaEscolha(m_cursor, {{QStringLiteral("DESCRICAO"), QStringLiteral("Horário de Trabalho")}}, this);
    m_lista->configurarPesquisa(QStringLiteral("Pesquisar"), 20, true);
    // Choosing accepts and cancelling rejects, so exec() tells abrirLista whether to read
    // codigoAtual.
    connect(m_lista, &ListaEscolha::escolhido, this, &QDialog::accept);
    connect(m_lista, &ListaEscolha::cancelado, this, &QDialog::reject);
    (new QVBoxLayout(this))->addWidget(m_lista);
}

TfmListaHorarios::~TfmListaHorarios() = default;

std::optional<QString> TfmListaHorarios::codigoAtual() const {
    // An empty cursor yields nullopt, so abrirLista leaves the editor where it was.
    if (m_cursor.vazio())
        return std::nullopt;
    return m_cursor.atual().texto(QStringLiteral("CODIGO"));
}

} // namespace cronvel
