/*
 * Builds the employee register tab: a navigation bar moves a cursor over ARQUIVO while a form
 * binds its fields to editors, and the tab sets the rules of a save through the bar's hooks. Each
 * lookup field keeps its code in a hidden editor and shows a combo of descriptions, which
 * aoMudarRegistro realigns whenever the row changes. The photo name is a hidden field with a
 * picture beside the form, set or cleared by buttons or a double click. Changes are tracked in
 * m_alterados and reported once, when sairDaAba leaves the tab.
 */
#include "abafuncionarios.h"

#include "campomascarado.h"
#include "formulario.h"
#include "tfmlistauser.h"

#include "core/cadastros.h"
#include "core/funcionarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace cronvel {

using storage::Gravacao;
using storage::Registro;

namespace {
const QString ARQUIVO = QStringLiteral("ARQUIVO");

/// The choice fields: field of ARQUIVO, lookup table, caption.
struct Escolha {
    const char* campo;
    const char* tabela;
    const char* rotulo;
};
// Each entry gives an ARQUIVO field, the table whose items fill its combo and the caption;
// montarCampos, recarregar and aoMudarRegistro all walk this one list.
const Escolha escolhas[] = {
    {"FAIXAHORARIO", "HORATRAB", "Horário de Trabalho"}, {"CARGO", "CARGOS", "Cargo"},
    {"DEPTO", "DEPTOS", "Departamento"},                 {"SETOR", "SETORES", "Setor"},
    {"SECAO", "SECOES", "Seção"},                         {"CCUSTO", "CCUSTOS", "Centro de Custo"},
    {"PARAMETRO", "PARAMETR", "Parâmetro"},
};
} // namespace

AbaFuncionarios::AbaFuncionarios(Sessao& sessao, storage::Cursor& cursor, Dialogo& dialogo, QWidget* parent)
    : QWidget(parent), m_sessao(sessao), m_cursor(cursor), m_dialogo(dialogo),
      m_barra(new BarraNavegacao(cursor, dialogo, this)),
      m_formulario(new Formulario(*storage::tabela(ARQUIVO, storage::Lugar::Empresa), this)) {
    setObjectName(QStringLiteral("AbaFuncionarios"));
    // The i-th tip goes to BotaoNavegacao(i), so this list follows that enum's order.
    const QStringList dicas = {"Início", "Anterior", "Próximo", "Fim", "Inclui", "Exclui", "Altera", "Confirma", "Cancela"};
    for (int i = 0; i < dicas.size(); ++i)
        m_barra->definirDica(BotaoNavegacao(i), dicas[i]);
    // Fields are bound before the bar is linked to the form, and the hooks are set before the
    // first reload, which fills the combos and shows the current row.
    montarCampos();
    m_barra->ligarFormulario(m_formulario);
    ligarRegras();
    recarregar();
}

AbaFuncionarios::~AbaFuncionarios() = default;

void AbaFuncionarios::montarCampos() {
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("grupoCadastro"));
    m_grupo = grupo;
    auto* campos = new QFormLayout;
    // Binds a new line editor to a field, names it "ed" plus the field and adds it to the form
    // with its caption.
    auto texto = [this, campos](const char* campo, const QString& rotulo, OpcoesCampo opcoes = OpcaoCampo::Nenhuma) {
        auto* e = m_formulario->ligar(new QLineEdit(this), QString::fromLatin1(campo), opcoes);
        e->setObjectName(QStringLiteral("ed") + QString::fromLatin1(campo));
        campos->addRow(rotulo, e);
        return e;
    };
    m_matricula = texto("DES_DOCTO", QStringLiteral("Matrícula"));
    m_nome = texto("NOM_USER", QStringLiteral("Nome"), OpcaoCampo::Maiusculas);
    texto("CTPS", QStringLiteral("Carteira de Trabalho"));
    texto("PISCPF", QStringLiteral("PIS/CPF"));
    campos->addRow(QStringLiteral("Admissão"),
                   m_formulario->ligar(new CampoMascarado(Mascara::Data, this), QStringLiteral("DTA_CADASTRO")));
    for (const Escolha& e : escolhas) {
        const QString campo = QString::fromLatin1(e.campo);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cb") + campo);
        // The code lives in a hidden field of the form; the choice shows its description.
        auto* codigo = m_formulario->ligar(new QLineEdit(this), campo);
        codigo->hide();
        m_escolhas.insert(campo, combo);
        m_codigos.insert(campo, codigo);
        campos->addRow(QString::fromUtf8(e.rotulo), combo);
        // Picking from the list first enters edition when needed, then copies the item's data, its
        // code, into the hidden editor.
        connect(combo, &QComboBox::activated, this, [this, campo, combo] {
            if (!m_barra->emEdicao())
                m_barra->editar();
            m_codigos.value(campo)->setText(combo->currentData().toString());
        });
    }
    texto("ENDERECO", QStringLiteral("Endereço"), OpcaoCampo::Maiusculas);
    texto("CIDADE", QStringLiteral("Cidade"), OpcaoCampo::Maiusculas);
    texto("CEP", QStringLiteral("C. E. P."));
    texto("FONE", QStringLiteral("Fone"));
    campos->addRow(QStringLiteral("Demissão"),
                   m_formulario->ligar(new CampoMascarado(Mascara::Data, this), QStringLiteral("DEMISSAO")));
    campos->addRow(QString(), m_formulario->ligar(new QCheckBox(QStringLiteral("Funcionário Ativo"), this),
                                                  QStringLiteral("ATIVO")));
    // The photo's stored name lives in this hidden field; m_foto only displays it.
    m_imagem = m_formulario->ligar(new QLineEdit(this), QStringLiteral("IMAGEM"));
    m_imagem->hide();

    m_foto = new QLabel(this);
    m_foto->setObjectName(QStringLiteral("foto"));
    m_foto->setFixedSize(100, 133);
    m_foto->setFrameShape(QFrame::Box);
    m_foto->setScaledContents(true);
    m_foto->setToolTip(QStringLiteral("Duplo clique para poder selecionar foto"));
    // The filters on the photo and on the group send their double clicks to eventFilter.
    m_foto->installEventFilter(this);
    grupo->installEventFilter(this);
    auto* botaoFoto = new QPushButton(QStringLiteral("Fo&to"), this);
    auto* botaoLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
    connect(botaoFoto, &QPushButton::clicked, this, &AbaFuncionarios::escolherFoto);
    connect(botaoLimpar, &QPushButton::clicked, this, &AbaFuncionarios::limparFoto);
    auto* colunaFoto = new QVBoxLayout;
    colunaFoto->addWidget(new QLabel(QStringLiteral("Foto - 100x133 pixels"), this));
    colunaFoto->addWidget(m_foto);
    colunaFoto->addWidget(botaoFoto);
    colunaFoto->addWidget(botaoLimpar);
    colunaFoto->addStretch();

    auto* linhaGrupo = new QHBoxLayout(grupo);
    linhaGrupo->addLayout(campos, 1);
    linhaGrupo->addLayout(colunaFoto);

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* porNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    m_porMatricula = new QRadioButton(QStringLiteral("Matrícula"), ordem);
    porNome->setChecked(true);
    auto* linhaOrdem = new QHBoxLayout(ordem);
    linhaOrdem->addWidget(m_porMatricula);
    linhaOrdem->addWidget(porNome);
    // Only the Matrícula button is connected: the two buttons exclude each other, so its toggled
    // signal fires whichever one is chosen.
    connect(m_porMatricula, &QRadioButton::toggled, this, &AbaFuncionarios::ordenarPorMatricula);
    auto* botaoPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    botaoPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    connect(botaoPesquisar, &QPushButton::clicked, this, &AbaFuncionarios::pesquisar);

    auto* topo = new QHBoxLayout;
    topo->addWidget(m_barra);
    topo->addWidget(ordem);
    topo->addWidget(botaoPesquisar);
    topo->addStretch();
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    // The form scrolls on a small screen; the navigator above it stays in reach.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("areaFormulario"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(grupo);
    coluna->addWidget(rolagem, 1);
}

void AbaFuncionarios::ligarRegras() {
    // On a new row, prepararNovoFuncionario sets the defaults and the schedule they hold is kept
    // as the starting value for the check before saving.
    m_barra->ganchos.aposIncluir = [this](Registro& novo) {
        prepararNovoFuncionario(novo, m_cursor.banco(), true);
        m_horarioAoIniciar = novo.texto(QStringLiteral("FAIXAHORARIO"));
        return true;
    };
    // The decision is taken on a copy; when it is not Gravar, the message (if any) is shown, the
    // edit is cancelled, focus returns to the employee number and the failure carries an empty
    // message.
    m_barra->ganchos.antesGravar = [this](const Registro& registro, EstadoEdicao) -> Status {
        Registro copia = registro;
        const DecisaoGravacao d =
            antesDeGravarFuncionario(copia, m_sessao.configuracao().limitaCasas(), m_abaAtual, m_horarioAoIniciar);
        if (d.acao == DecisaoGravacao::Gravar)
            return {};
        if (!d.mensagem.isEmpty())
            m_dialogo.erro(d.mensagem);
        m_barra->cancelar();
        m_matricula->setFocus(Qt::OtherFocusReason);
        return Status::falha(QString());
    };
    m_barra->ganchos.gravarInclusao = [this](const Registro& r) { return gravar(r, true); };
    m_barra->ganchos.gravarAlteracao = [this](const Registro& r) { return gravar(r, false); };
    m_barra->ganchos.mensagemGravacao = [](const Gravacao& g) { return mensagemErroGravacaoFuncionario(g); };
    // The answer only chooses whether the employee's entries go too; the deletion itself goes on
    // either way, because this hook always returns success.
    m_barra->ganchos.antesExcluir = [this](const Registro& atual) {
        m_apagarLancamentos = m_dialogo.pergunta(
            perguntaExclusaoLancamentos(atual.texto(QStringLiteral("DES_DOCTO")), atual.texto(QStringLiteral("NOM_USER"))));
        return Status();
    };
    m_barra->ganchos.excluirRegistro = [this](const Registro& atual) {
        // A row without its own rowid falls back to the cursor's current rowid.
        const Gravacao g = excluirFuncionario(m_cursor.banco(), atual.rowid() ? atual.rowid() : m_cursor.rowidAtual(),
                                              m_apagarLancamentos);
        if (g.ok()) {
            m_alterados = true;
            emit funcionariosAlterados();
        }
        return g;
    };
    connect(m_barra, &BarraNavegacao::estadoMudou, this, [this](EstadoEdicao estado) {
        // Entering edition records the current row's schedule, the value passed on to
        // antesDeGravarFuncionario as m_horarioAoIniciar.
        if (estado == EstadoEdicao::Editando)
            m_horarioAoIniciar = m_cursor.atual().texto(QStringLiteral("FAIXAHORARIO"));
        if (estado == EstadoEdicao::Incluindo)
            m_matricula->setFocus(Qt::OtherFocusReason);
    });
    connect(m_barra, &BarraNavegacao::registroMudou, this, &AbaFuncionarios::aoMudarRegistro);
    connect(m_matricula, &QLineEdit::editingFinished, this, &AbaFuncionarios::aoSairDaMatricula);
}

Gravacao AbaFuncionarios::gravar(const Registro& registro, bool inclusao) {
    Registro linha = registro;
    // The same preparation as in the antesGravar hook runs again on this copy, so the row written
    // carries its changes.
    antesDeGravarFuncionario(linha, m_sessao.configuracao().limitaCasas(), m_abaAtual, m_horarioAoIniciar);
    // On an insert the value is 0; on an edit it is the row's own rowid, or the cursor's when the
    // row has none, and it goes to conferirMatriculaUnica with the number.
    const qint64 proprio = inclusao ? 0 : (linha.rowid() ? linha.rowid() : m_cursor.rowidAtual());
    if (Gravacao unica = conferirMatriculaUnica(m_cursor.banco(), linha.texto(QStringLiteral("DES_DOCTO")), proprio);
        !unica.ok())
        return unica;
    const Gravacao g = inclusao ? m_cursor.inserir(linha) : m_cursor.editar(linha);
    if (g.ok()) {
        m_alterados = true;
        emit funcionariosAlterados();
    }
    return g;
}

void AbaFuncionarios::aoSairDaMatricula() {
    const SaidaMatricula s =
        sairDaMatricula(m_matricula->text(), m_sessao.configuracao().limitaCasas(), m_barra->emEdicao());
    // An invalid number is reported and focus goes back to the field, but s.valor below is still
    // written while editing.
    if (!s.valida) {
        m_dialogo.erro(s.mensagem);
        m_matricula->setFocus(Qt::OtherFocusReason);
    }
    // Outside edition the text is left alone, so a row that is only being browsed is not altered.
    if (m_barra->emEdicao() && s.valor != m_matricula->text())
        m_matricula->setText(s.valor);
}

void AbaFuncionarios::aoMudarRegistro() {
    for (auto it = m_escolhas.begin(); it != m_escolhas.end(); ++it) {
        // A code with no matching item gives index -1, which leaves the combo with nothing
        // selected.
        const int indice = it.value()->findData(m_codigos.value(it.key())->text());
        it.value()->setCurrentIndex(indice);
    }
    // The photo follows the hidden IMAGEM field of the new row.
    mostrarFoto(m_imagem->text());
}

void AbaFuncionarios::mostrarFoto(const QString& imagem) {
    // An empty name hides the frame; a file that cannot be loaded sets no new picture.
    if (imagem.isEmpty()) {
        m_foto->clear();
        m_foto->hide();
        return;
    }
    m_foto->show();
    QPixmap retrato;
    if (retrato.load(caminhoFoto(m_sessao.pastaFotos(), imagem)))
        m_foto->setPixmap(retrato);
}

void AbaFuncionarios::escolherFoto() {
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Foto"), m_sessao.pastaFotos(),
        QStringLiteral("Todas as imagens suportadas (*.jpg *.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
                       "Enhanced Metafiles (*.emf);;Metafiles (*.wmf);;JPeg (*.jpg)"));
    if (!arquivo.isEmpty())
        definirFoto(arquivo);
}

void AbaFuncionarios::definirFoto(const QString& arquivo) {
    // A photo can only be set during an edit; when the bar refuses to start one, nothing changes.
    if (!m_barra->emEdicao() && !m_barra->editar())
        return;
    // The field stores what imagemDoArquivo returns for the chosen file, and the picture is shown
    // from that stored value.
    m_imagem->setText(imagemDoArquivo(arquivo));
    mostrarFoto(m_imagem->text());
}

void AbaFuncionarios::limparFoto() {
    const bool estavaEmEdicao = m_barra->emEdicao();
    if (!estavaEmEdicao && !m_barra->editar())
        return;
    m_imagem->clear();
    mostrarFoto({});
    // When this call opened the edit, it saves at once; an edit that was already open is left for
    // the person to confirm.
    if (!estavaEmEdicao)
        m_barra->gravar();
}

void AbaFuncionarios::decidirEdicaoPendente() {
    if (!m_barra->emEdicao())
        return;
    if (m_dialogo.pergunta(perguntaFuncionarioEmEdicao()))
        m_barra->gravar();
    else
        m_barra->cancelar();
    // A refused post keeps the row in edition; leaving abandons it rather than keep it half-done.
    m_barra->cancelar();
}

bool AbaFuncionarios::sairDaAba() {
    decidirEdicaoPendente();
    // The flag is read and then reset, so the signal and the true result come only once for each
    // set of changes.
    const bool alterados = m_alterados;
    m_alterados = false;
    if (alterados)
        emit saiuComAlteracoes();
    return alterados;
}

void AbaFuncionarios::recarregar() {
    for (const Escolha& e : escolhas) {
        QComboBox* combo = m_escolhas.value(QString::fromLatin1(e.campo));
        combo->clear();
        const QString tabela = QString::fromLatin1(e.tabela);
        // Each combo is refilled from its table in the company database, with each item carrying
        // its code as data.
        for (const ItemCadastro& item : itensCadastro(*m_sessao.bancoEmpresa(), tabela))
            combo->addItem(item.descricao, item.codigo);
    }
    // The bar reloads before the combos are realigned to its current row.
    m_barra->recarregar();
    aoMudarRegistro();
}

void AbaFuncionarios::ordenarPorMatricula(bool porMatricula) {
    // When the box is unchecked, the order is an empty field name; a failure is shown, and the bar
    // reloads anyway.
    if (Status s = m_cursor.definirOrdem(porMatricula ? QStringLiteral("DES_DOCTO") : QString()); !s)
        m_dialogo.erro(s.erro());
    m_barra->recarregar();
}

void AbaFuncionarios::pesquisar() {
    const auto escolhido = TfmListaUser::escolherFuncionario(m_sessao, m_dialogo, this);
    if (!escolhido)
        return;
    const bool porMatricula = m_porMatricula->isChecked();
    // The search uses the chosen employee's value in the column of the current order, number or
    // name.
    m_cursor.localizar({escolhido->valor(porMatricula ? QStringLiteral("DES_DOCTO") : QStringLiteral("NOM_USER"))});
    m_barra->recarregar();
}

void AbaFuncionarios::mostrarContagem() { m_dialogo.informa(mensagemContagemFuncionarios(m_sessao.contarFuncionarios())); }

bool AbaFuncionarios::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(objeto, evento);
    // The photo lies inside the register group: its double click chooses a photo and goes no further.
    if (objeto == m_foto) {
        escolherFoto();
        return true;
    }
    // A double click anywhere else on the group shows the employee count.
    if (objeto == m_grupo) {
        mostrarContagem();
        return true;
    }
    // All other objects' double clicks go on to the base filter.
    return QWidget::eventFilter(objeto, evento);
}

} // namespace cronvel
