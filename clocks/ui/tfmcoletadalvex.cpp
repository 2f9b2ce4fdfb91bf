/*
 * Builds the Dalvex collection window and the positions dialog opened from it. The main window
 * edits the link, clock number, port and code type held by a ColetaDalvex, pushing each user
 * change straight into it. Collect and erase go either to that object or, when usarProgKovra is
 * off, to a ColetaDireta built over an optional model library. Both collectors report progress
 * through list listeners that redraw the one list widget. TfmConfigDx shows a sample line under a
 * column ruler, offers twelve numeric position and size fields and writes them back in a fixed
 * order on OK.
 */
#include "tfmcoletadalvex.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace cronvel {

namespace {

// Library file name given to mensagemBibliotecaAusente when direct mode needs a library and none
// was supplied.
const QString bibliotecaDalvex = QStringLiteral("Dalvex.Dll");

// Shared button factory; autoDefault is off so these buttons never become the dialog's default
// when they take focus.
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfmColetaDalvex::TfmColetaDalvex(Sessao& sessao, Dialogo& dialogo, clocks::Lancador& lancador,
                                 std::unique_ptr<clocks::BibliotecaModelo> biblioteca, QWidget* parent,
                                 clocks::Espera esperar)
    : QDialog(parent), m_sessao(sessao), m_dialogo(dialogo),
      m_coleta(sessao, dialogo, lancador, std::move(esperar)), m_biblioteca(std::move(biblioteca)),
      m_ligacao(new QComboBox(this)), m_relogio(new QLineEdit(this)), m_porta(new QComboBox(this)),
      m_tipoCodigo(new QComboBox(this)),
      m_desconectar(botao(QStringLiteral("Desconectar"), QStringLiteral("btDesconectar"), this)),
      m_ajuda(botao(QStringLiteral("Ajuda"), QStringLiteral("btAjuda"), this)),
      m_lista(new QListWidget(this)), m_serial(new QWidget(this)) {
    setObjectName(QStringLiteral("TfmColetaDalvex"));
    setWindowTitle(QStringLiteral("Coleta Dalvex"));
    // The direct collector exists only when a library was supplied; without it, direct-mode
    // actions show the missing-library message instead.
    if (m_biblioteca)
        m_direta = std::make_unique<clocks::ColetaDireta>(sessao, dialogo, *m_biblioteca);

    m_ligacao->setObjectName(QStringLiteral("cbLigacao"));
    m_ligacao->addItems(
        {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("USB"), QStringLiteral("SERIAL")});
    // The combo order LPT1, LPT2, USB, SERIAL must match the LigacaoDalvex values, because the
    // index is cast both ways: here to select the stored link and in the currentIndexChanged
    // handler to set it.
    m_ligacao->setCurrentIndex(int(m_coleta.ligacao()));
    m_relogio->setObjectName(QStringLiteral("edRelogio"));
    m_relogio->setText(m_coleta.numeroRelogio());
    m_porta->setObjectName(QStringLiteral("cbPorta"));
    // Five serial ports, indexes 0 to 4, named by nomePortaSerial; the stored index from
    // ColetaDalvex selects one.
    for (int i = 0; i < 5; ++i)
        m_porta->addItem(clocks::nomePortaSerial(i));
    m_porta->setCurrentIndex(m_coleta.porta());
    m_tipoCodigo->setObjectName(QStringLiteral("cbTipoCodigo"));
    m_tipoCodigo->addItems({QStringLiteral("Normal"), QStringLiteral("Padrão Kovra")});
    // The combo index is the integer exchanged with ColetaDalvex: 0 for Normal, 1 for Padrão
    // Kovra.
    m_tipoCodigo->setCurrentIndex(m_coleta.tipoCodigo());
    m_lista->setObjectName(QStringLiteral("lbLista"));

    // The clock and port rows sit in their own widget so mostrarLigacao can hide or show both with
    // one call.
    auto* serial = new QFormLayout(m_serial);
    serial->setContentsMargins(0, 0, 0, 0);
    serial->addRow(QStringLiteral("Relógio:"), m_relogio);
    serial->addRow(QStringLiteral("Porta:"), m_porta);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Comunicação:"), m_ligacao);
    campos->addRow(m_serial);
    campos->addRow(QStringLiteral("Tipo de código:"), m_tipoCodigo);

    auto* coletar = botao(QStringLiteral("Coletar dados do cartucho"), QStringLiteral("btColetar"), this);
    auto* apagar = botao(QStringLiteral("Apagar registros do cartucho"), QStringLiteral("btApagar"), this);
    auto* configurar = botao(QStringLiteral("Configurar"), QStringLiteral("btConfigurar"), this);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {coletar, apagar, m_desconectar, configurar, m_ajuda})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(m_lista);

    connect(coletar, &QPushButton::clicked, this, &TfmColetaDalvex::coletar);
    connect(apagar, &QPushButton::clicked, this, &TfmColetaDalvex::apagar);
    connect(m_desconectar, &QPushButton::clicked, this, &TfmColetaDalvex::desconectar);
    connect(configurar, &QPushButton::clicked, this, &TfmColetaDalvex::configurar);
    // Help opens the document as a local file with the desktop's default handler.
    connect(m_ajuda, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(clocks::ColetaDalvex::documentoAjuda())); });
    // These connections are made only after the initial values were set above, so those
    // setCurrentIndex and setText calls do not write back into ColetaDalvex.
    connect(m_ligacao, &QComboBox::currentIndexChanged, this, [this](int indice) {
        m_coleta.definirLigacao(clocks::LigacaoDalvex(indice));
        mostrarLigacao();
    });
    // textEdited fires only on user edits, not on setText, so the number is stored only when the
    // operator types.
    connect(m_relogio, &QLineEdit::textEdited, this,
            [this](const QString& texto) { m_coleta.definirNumeroRelogio(texto); });
    connect(m_porta, &QComboBox::currentIndexChanged, this, [this](int i) { m_coleta.definirPorta(i); });
    connect(m_tipoCodigo, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_coleta.definirTipoCodigo(i); });
    // Each collector notifies through its own list, and the listener redraws the widget from that
    // list, so the widget shows the lines of whichever collector changed last.
    m_coleta.lista().definirOuvinte([this] { mostrarLista(m_coleta.lista()); });
    if (m_direta)
        m_direta->lista().definirOuvinte([this] { mostrarLista(m_direta->lista()); });
    // Applies the starting link to the visibility of the disconnect button and the serial fields.
    mostrarLigacao();
    // Help stays hidden when documentoAjuda gives an empty path.
    m_ajuda->setVisible(!clocks::ColetaDalvex::documentoAjuda().isEmpty());
}

TfmColetaDalvex::~TfmColetaDalvex() = default;

bool TfmColetaDalvex::direto() const {
    // Direct mode means the session is not set to use the Kovra programs.
    return !m_sessao.usarProgKovra();
}

void TfmColetaDalvex::abrir() {
    // ColetaDalvex's own opening steps run first; the missing-library error is reported only when
    // direct mode would need the library.
    m_coleta.abrir();
    if (direto() && !m_direta)
        m_dialogo.erro(clocks::mensagemBibliotecaAusente(bibliotecaDalvex));
}

void TfmColetaDalvex::mostrarLigacao() {
    m_desconectar->setVisible(m_coleta.mostraDesconectar());
    m_serial->setVisible(m_coleta.mostraSerial());
}

void TfmColetaDalvex::mostrarLista(const clocks::ListaColeta& lista) {
    m_lista->clear();
    m_lista->addItems(lista.linhas());
    // Selecting the last row brings the newest action into view; on an empty list count() - 1 is
    // -1, which leaves no current row.
    m_lista->setCurrentRow(m_lista->count() - 1);
}

void TfmColetaDalvex::coletar() {
    // Three cases: program mode uses ColetaDalvex, direct mode uses ColetaDireta, and direct mode
    // without a library only shows an error.
    if (!direto())
        m_coleta.coletar();
    else if (m_direta)
        m_direta->coletar();
    else
        m_dialogo.erro(clocks::mensagemBibliotecaAusente(bibliotecaDalvex));
}

void TfmColetaDalvex::apagar() {
    // Same three-way dispatch as coletar.
    if (!direto())
        m_coleta.apagar();
    else if (m_direta)
        m_direta->apagar();
    else
        m_dialogo.erro(clocks::mensagemBibliotecaAusente(bibliotecaDalvex));
}

void TfmColetaDalvex::desconectar() {
    // Disconnect always goes through ColetaDalvex, whatever the mode; the button is shown only
    // when mostraDesconectar allows it.
    m_coleta.desconectar();
}

void TfmColetaDalvex::configurar() {
    // prepararPosicoes supplies the sample line shown under the ruler; the modal dialog writes
    // into m_coleta itself when OK is pressed.
    TfmConfigDx janela(m_coleta, m_coleta.prepararPosicoes(), this);
    janela.exec();
}

TfmConfigDx::TfmConfigDx(clocks::ColetaDalvex& coleta, const QString& amostra, QWidget* parent)
    : QDialog(parent), m_coleta(coleta) {
    setObjectName(QStringLiteral("TfmConfigDx"));
    setWindowTitle(QStringLiteral("Configurar"));
    const QFont fixa = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The ruler is built for the sample's length, e.g. 40 for a 40-character line. Both labels use
    // a fixed-width font and plain text so ruler columns line up with the sample characters.
    auto* regua = new QLabel(clocks::reguaPosicoes(int(amostra.size())), this);
    regua->setObjectName(QStringLiteral("lbRegua"));
    auto* linha = new QLabel(amostra, this);
    linha->setObjectName(QStringLiteral("lbAmostra"));
    for (QLabel* l : {regua, linha}) {
        l->setFont(fixa);
        l->setTextFormat(Qt::PlainText);
    }

    // The row table below holds pointers into p, so p must outlive the loop. Each row pairs a
    // label with its position and size keys and their current values.
    const PosicoesDx p = coleta.posicoes();
    const struct {
        const char* rotulo;
        const char* posicao;
        const QString* valorPosicao;
        const char* tamanho;
        const QString* valorTamanho;
    } linhas[] = {
        {"Dia", "POSDIA", &p.posDia, "TAMDIA", &p.tamDia},
        {"Mês", "POSMES", &p.posMes, "TAMMES", &p.tamMes},
        {"Ano", "POSANO", &p.posAno, "TAMANO", &p.tamAno},
        {"Hora", "POSHOR", &p.posHor, "TAMHOR", &p.tamHor},
        {"Minuto", "POSMIN", &p.posMin, "TAMMIN", &p.tamMin},
        {"Matrícula", "POSMAT", &p.posMat, "TAMMAT", &p.tamMat},
    };
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Posição"), this), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Tamanho"), this), 0, 2);
    int linhaGrade = 1;
    for (const auto& l : linhas) {
        grade->addWidget(new QLabel(QString::fromUtf8(l.rotulo), this), linhaGrade, 0);
        int coluna = 1;
        // Each row puts the position field in column 1 and the size field in column 2. The key
        // becomes both the object name, e.g. edPOSDIA, and the lookup key in m_campos.
        for (const auto& [chave, valor] :
             {std::pair{l.posicao, l.valorPosicao}, {l.tamanho, l.valorTamanho}}) {
            auto* campo = new QLineEdit(*valor, this);
            campo->setObjectName(QStringLiteral("ed") + QString::fromLatin1(chave));
            // Typing is limited to integers from 0 to 9999; the validator is parented to the
            // field.
            campo->setValidator(new QIntValidator(0, 9999, campo));
            grade->addWidget(campo, linhaGrade, coluna++);
            m_campos.append({QString::fromLatin1(chave), campo});
        }
        ++linhaGrade;
    }
    auto* ok = botao(QStringLiteral("OK"), QStringLiteral("btOk"), this);
    auto* cancelar = botao(QStringLiteral("Cancelar"), QStringLiteral("btCancelar"), this);
    connect(ok, &QPushButton::clicked, this, &TfmConfigDx::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(regua);
    layout->addWidget(linha);
    layout->addLayout(grade);
    layout->addLayout(botoes);
}

QLineEdit* TfmConfigDx::campo(const QString& chave) const {
    // Linear search over the twelve pairs; an unknown key gives null.
    for (const auto& [nome, campo] : m_campos)
        if (nome == chave)
            return campo;
    return nullptr;
}

void TfmConfigDx::confirmar() {
    // campo is dereferenced without a check, so every key used here must be one created in the
    // constructor.
    auto valor = [this](const char* chave) { return campo(QString::fromLatin1(chave))->text(); };
    // The order given to gravarPosicoes differs from the grid: matrícula first, then day, month,
    // year, hour and minute, each as position then size.
    m_coleta.gravarPosicoes({valor("POSMAT"), valor("TAMMAT"), valor("POSDIA"), valor("TAMDIA"),
                             valor("POSMES"), valor("TAMMES"), valor("POSANO"), valor("TAMANO"),
                             valor("POSHOR"), valor("TAMHOR"), valor("POSMIN"), valor("TAMMIN")});
    accept();
}

} // namespace cronvel
