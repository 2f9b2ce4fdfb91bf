#include "tfmespelho.h"

#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmprincipal.h"
#include "reports/espelho.h"
#include "reports/renderizador.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace cronvel {

namespace {

/// Progress shown in the window's own labels; "&Cancelar" of the window asks to stop.
class ProgressoJanela : public Progresso {
public:
    ProgressoJanela(QLabel* rotulo, const bool& cancelado) : m_rotulo(rotulo), m_cancelado(cancelado) {}
    void avancar(int, const QString& texto) override {
        if (!texto.isEmpty())
            m_rotulo->setText(texto);
        QApplication::processEvents();
    }
    bool cancelado() const override { return m_cancelado; }

private:
    QLabel* m_rotulo;
    const bool& m_cancelado;
};

/// The operator's Dialogo, with the progress of the run in the window instead of a panel.
class DialogoDaJanela : public Dialogo {
public:
    DialogoDaJanela(Dialogo& base, QLabel* rotulo, const bool& cancelado)
        : m_base(base), m_rotulo(rotulo), m_cancelado(cancelado) {}
    void informa(const QString& t) override { m_base.informa(t); }
    void avisa(const QString& t) override { m_base.avisa(t); }
    void erro(const QString& t) override { m_base.erro(t); }
    bool pergunta(const QString& t) override { return m_base.pergunta(t); }
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo, const QString& inicial) override {
        return m_base.entrada(titulo, rotulo, inicial);
    }
    std::unique_ptr<Progresso> progresso(const QString&, int, bool) override {
        return std::make_unique<ProgressoJanela>(m_rotulo, m_cancelado);
    }

private:
    Dialogo& m_base;
    QLabel* m_rotulo;
    const bool& m_cancelado;
};

QString explicacaoMultiSelecao() {
    return QStringLiteral("A multi-seleção desativa os filtros predefinidos e imprime apenas os funcionários "
                          "marcados para impressão com o botão \"Multi-Seleção\".");
}

} // namespace

struct TfmEspelho::Private {
    Sessao& sessao;
    Dialogo& dialogo;
    Saida saida;
    QString matricula;
    bool cancelado = false;
    CampoMascarado* inicio = nullptr;
    CampoMascarado* fim = nullptr;
    QLineEdit* funcionario = nullptr;
    QCheckBox* multi = nullptr;
    QComboBox* tipoFiltro = nullptr;
    QLineEdit* filtro = nullptr;
    QRadioButton* porNome = nullptr;
    QRadioButton* porMatricula = nullptr;
    QCheckBox* umPorFolha = nullptr;
    std::array<QCheckBox*, 8> dias{};
    QCheckBox* resumo = nullptr;
    QCheckBox* diferenca = nullptr;
    QPushButton* relatorio = nullptr;
    QPushButton* cancelar = nullptr;
    QPushButton* retorna = nullptr;
    QLabel* progresso = nullptr;
};

TfmEspelho::TfmEspelho(Sessao& sessao, Dialogo& dialogo, QWidget* parent)
    : QDialog(parent), d(new Private{sessao, dialogo, {}, {}, false}) {
    setWindowTitle(QStringLiteral("Espelho de Ponto"));
    d->saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };

    auto* layout = new QVBoxLayout(this);

    auto* periodo = new QHBoxLayout;
    d->inicio = new CampoMascarado(Mascara::Data, this);
    d->fim = new CampoMascarado(Mascara::Data, this);
    periodo->addWidget(new QLabel(QStringLiteral("Início:"), this));
    periodo->addWidget(d->inicio);
    periodo->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    periodo->addWidget(d->fim);
    layout->addLayout(periodo);
    new LembrancaPeriodo(this, d->inicio, d->fim, sessao);

    auto* selecao = new QGridLayout;
    d->funcionario = new QLineEdit(this);
    d->funcionario->setReadOnly(true);
    d->funcionario->installEventFilter(this);
    auto* escolher = new QPushButton(QStringLiteral("..."), this);
    selecao->addWidget(new QLabel(QStringLiteral("Funcionário"), this), 0, 0);
    selecao->addWidget(d->funcionario, 0, 1);
    selecao->addWidget(escolher, 0, 2);
    d->multi = new QCheckBox(QStringLiteral("Ativar multi-seleção"), this);
    selecao->addWidget(d->multi, 1, 1);
    d->tipoFiltro = new QComboBox(this);
    d->tipoFiltro->addItems({QString(), QStringLiteral("Depto"), QStringLiteral("Setor"), QStringLiteral("C. Custo"),
                             QStringLiteral("Cargo"), QStringLiteral("Horário")});
    d->filtro = new QLineEdit(this);
    d->filtro->installEventFilter(this);
    selecao->addWidget(new QLabel(QStringLiteral("Relatório por:"), this), 2, 0);
    selecao->addWidget(d->tipoFiltro, 2, 1);
    selecao->addWidget(d->filtro, 2, 2);
    layout->addLayout(selecao);

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* ordemLayout = new QHBoxLayout(ordem);
    d->porNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    d->porMatricula = new QRadioButton(QStringLiteral("Matrícula"), ordem);
    d->porNome->setChecked(true);
    ordemLayout->addWidget(d->porNome);
    ordemLayout->addWidget(d->porMatricula);
    layout->addWidget(ordem);

    auto* dias = new QGroupBox(QStringLiteral("Dias da Semana"), this);
    auto* diasLayout = new QGridLayout(dias);
    const QStringList nomes{QStringLiteral("Domingo"),      QStringLiteral("Segunda Feira"),
                            QStringLiteral("Terça Feira"),  QStringLiteral("Quarta Feira"),
                            QStringLiteral("Quinta Feira"), QStringLiteral("Sexta Feira"),
                            QStringLiteral("Sábado"),       QStringLiteral("Feriado")};
    for (int i = 0; i < 8; ++i) {
        d->dias[i] = new QCheckBox(nomes[i], dias);
        d->dias[i]->setChecked(true);
        diasLayout->addWidget(d->dias[i], i / 4, i % 4);
    }
    layout->addWidget(dias);

    auto* parametros = new QGroupBox(QStringLiteral("Parâmetros"), this);
    auto* parametrosLayout = new QVBoxLayout(parametros);
    d->umPorFolha = new QCheckBox(QStringLiteral("Um por Folha"), parametros);
    d->resumo = new QCheckBox(QStringLiteral("Exibir resumo/assinatura"), parametros);
    d->diferenca = new QCheckBox(QStringLiteral("Diferença (Extra - Falta)"), parametros);
    for (QCheckBox* c : {d->umPorFolha, d->resumo, d->diferenca}) {
        c->setChecked(true);
        parametrosLayout->addWidget(c);
    }
    layout->addWidget(parametros);

    d->progresso = new QLabel(this);
    layout->addWidget(d->progresso);

    auto* botoes = new QHBoxLayout;
    d->relatorio = new QPushButton(QStringLiteral("R&elatório"), this);
    d->cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    d->retorna = new QPushButton(QStringLiteral("&Retorna"), this);
    d->cancelar->hide();
    botoes->addWidget(d->relatorio);
    botoes->addWidget(d->cancelar);
    botoes->addWidget(d->retorna);
    layout->addLayout(botoes);

    connect(escolher, &QPushButton::clicked, this, [this] {
        if (const auto f = TfmListaUser::escolherFuncionario(d->sessao, d->dialogo, this))
            escolherFuncionario(f->texto(QStringLiteral("DES_DOCTO")), f->texto(QStringLiteral("NOM_USER")));
    });
    connect(d->multi, &QCheckBox::toggled, this, &TfmEspelho::trocarMultiSelecao);
    connect(d->tipoFiltro, &QComboBox::currentIndexChanged, this, [this] { d->filtro->clear(); });
    connect(d->relatorio, &QPushButton::clicked, this, [this] { executar(); });
    connect(d->cancelar, &QPushButton::clicked, this, [this] { d->cancelado = true; });
    connect(d->retorna, &QPushButton::clicked, this, &QDialog::reject);
}

TfmEspelho::~TfmEspelho() = default;

void TfmEspelho::definirSaida(Saida saida) { d->saida = std::move(saida); }

CampoMascarado* TfmEspelho::campoInicio() const { return d->inicio; }
CampoMascarado* TfmEspelho::campoFim() const { return d->fim; }
QLineEdit* TfmEspelho::campoFuncionario() const { return d->funcionario; }
QCheckBox* TfmEspelho::multiSelecao() const { return d->multi; }
QComboBox* TfmEspelho::tipoFiltro() const { return d->tipoFiltro; }
QLineEdit* TfmEspelho::campoFiltro() const { return d->filtro; }
QRadioButton* TfmEspelho::ordemMatricula() const { return d->porMatricula; }
QCheckBox* TfmEspelho::umPorFolha() const { return d->umPorFolha; }
QCheckBox* TfmEspelho::dia(int indice) const { return d->dias[indice]; }
QCheckBox* TfmEspelho::resumo() const { return d->resumo; }
QCheckBox* TfmEspelho::diferenca() const { return d->diferenca; }
QPushButton* TfmEspelho::botaoRelatorio() const { return d->relatorio; }
QPushButton* TfmEspelho::botaoCancelar() const { return d->cancelar; }
QLabel* TfmEspelho::rotuloProgresso() const { return d->progresso; }

void TfmEspelho::escolherFuncionario(const QString& matricula, const QString& nome) {
    d->matricula = matricula;
    d->funcionario->setText(nome);
}

bool TfmEspelho::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == d->funcionario)
            escolherFuncionario({}, {});
        else if (objeto == d->filtro)
            d->filtro->clear();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfmEspelho::trocarMultiSelecao(bool ativa) {
    if (!ativa)
        return;
    escolherFuncionario({}, {});
    d->tipoFiltro->setCurrentIndex(0);
    d->filtro->clear();
    Configuracao& config = d->sessao.configuracao();
    if (!config.info1()) {
        QMessageBox caixa(QMessageBox::Information, QStringLiteral("Multi-Seleção"), explicacaoMultiSelecao(),
                          QMessageBox::Ok, this);
        auto* naoExibir = new QCheckBox(QStringLiteral("Não exibir mais esta mensagem"), &caixa);
        caixa.setCheckBox(naoExibir);
        caixa.exec();
        if (naoExibir->isChecked())
            config.ini().escreverFlag(QStringLiteral("MENSAGENS"), QStringLiteral("INFO1"), true);
    }
}

calc::OpcoesExecucao TfmEspelho::opcoes() const {
    calc::OpcoesExecucao o;
    o.inicio = d->inicio->textoDigitado();
    o.fim = d->fim->textoDigitado();
    o.selecao.multiSelecao = d->multi->isChecked();
    o.selecao.matricula = d->matricula;
    o.selecao.filtro = calc::FiltroRelatorio(d->tipoFiltro->currentIndex());
    o.selecao.codigoFiltro = d->filtro->text().trimmed();
    o.selecao.ordem = d->porMatricula->isChecked() ? calc::OrdemRelatorio::Matricula : calc::OrdemRelatorio::Nome;
    for (int i = 0; i < 8; ++i)
        o.dias[i] = d->dias[i]->isChecked();
    return o;
}

bool TfmEspelho::executar() {
    d->cancelado = false;
    d->relatorio->setEnabled(false);
    d->retorna->setEnabled(false);
    d->cancelar->show();
    DialogoDaJanela dialogo(d->dialogo, d->progresso, d->cancelado);
    const calc::ExecucaoRelatorio execucao =
        calc::executarRelatorio(*d->sessao.bancoEmpresa(), *d->sessao.bancoTemp(), opcoes(), dialogo);
    d->cancelar->hide();
    d->relatorio->setEnabled(true);
    d->retorna->setEnabled(true);
    d->progresso->clear();
    if (!execucao.concluido())
        return false;
    relatorios::ApresentacaoEspelho apresentacao;
    apresentacao.umPorFolha = d->umPorFolha->isChecked();
    apresentacao.resumo = d->resumo->isChecked();
    apresentacao.diferenca = d->diferenca->isChecked();
    apresentacao.mensagem = d->sessao.configuracao().mensagemRelatorio();
    const auto documento = relatorios::montarEspelhoDaExecucao(d->sessao, execucao, apresentacao);
    if (!documento) {
        d->dialogo.erro(documento.erro());
        return false;
    }
    d->saida(documento.valor());
    return true;
}

void registrarJanelaEspelho(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("relatorio.espelho"), [&principal] {
        TfmEspelho janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
}

} // namespace cronvel
