#include "tfmespelho.h"

#include "calc/multiselecao.h"
#include "calc/ocorrencias.h"
#include "calc/ui/tfmgrafico.h"
#include "calc/ui/tfmhorarios.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tfmlistacadastro.h"
#include "core/ui/tfmlistauser.h"
#include "core/ui/tfmselecao.h"
#include "core/ui/tfmprincipal.h"
#include "intake/exportacao.h"
#include "reports/espelho.h"
#include "reports/renderizador.h"
#include "reports/resumos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDateTime>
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

} // namespace

struct TfmEspelho::Private {
    Sessao& sessao;
    Dialogo& dialogo;
    Saida saida;
    std::function<void(const calc::TotaisGrafico&)> saidaGrafico;
    ModoEspelho modo = ModoEspelho::Mensal;
    QString matricula;
    bool cancelado = false;
    CampoMascarado* inicio = nullptr;
    CampoMascarado* fim = nullptr;
    QLineEdit* funcionario = nullptr;
    QCheckBox* multi = nullptr;
    QComboBox* tipoFiltro = nullptr;
    QLineEdit* filtro = nullptr;
    QString codigoFiltro = QString();
    QPushButton* botaoFiltro = nullptr;
    QPushButton* botaoMulti = nullptr;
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
    QLineEdit* arquivo = nullptr;
    QPushButton* escolherArquivo = nullptr;
};

namespace {

QString tituloJanela(ModoEspelho modo) {
    switch (modo) {
    case ModoEspelho::Ocorrencias:
        return QStringLiteral("Ocorrências");
    case ModoEspelho::Exportacao:
        return QStringLiteral("Exportação para folha");
    case ModoEspelho::Mensal:
    case ModoEspelho::Grafico:
        break;
    }
    return QStringLiteral("Espelho de Ponto");
}

} // namespace

TfmEspelho::TfmEspelho(Sessao& sessao, Dialogo& dialogo, QWidget* parent, ModoEspelho modo)
    : QDialog(parent), d(new Private{sessao, dialogo, {}, {}, modo, {}, false}) {
    const bool exportacao = modo == ModoEspelho::Exportacao;
    setWindowTitle(tituloJanela(modo));
    d->saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };
    d->saidaGrafico = [this](const calc::TotaisGrafico& totais) {
        TfmGrafico grafico(totais, this);
        grafico.exec();
    };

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
    d->botaoMulti = new QPushButton(QStringLiteral("Multi-Seleção"), this);
    selecao->addWidget(d->botaoMulti, 1, 2);
    d->tipoFiltro = new QComboBox(this);
    d->tipoFiltro->addItems({QString(), QStringLiteral("Depto"), QStringLiteral("Setor"), QStringLiteral("C. Custo"),
                             QStringLiteral("Cargo"), QStringLiteral("Horário")});
    d->filtro = new QLineEdit(this);
    d->filtro->setReadOnly(true);
    d->filtro->installEventFilter(this);
    d->botaoFiltro = new QPushButton(QStringLiteral("..."), this);
    selecao->addWidget(new QLabel(QStringLiteral("Relatório por:"), this), 2, 0);
    selecao->addWidget(d->tipoFiltro, 2, 1);
    selecao->addWidget(d->filtro, 2, 2);
    selecao->addWidget(d->botaoFiltro, 2, 3);
    layout->addLayout(selecao);

    auto* ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto* ordemLayout = new QHBoxLayout(ordem);
    d->porNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    d->porMatricula = new QRadioButton(QStringLiteral("Matrícula"), ordem);
    d->porNome->setChecked(true);
    ordemLayout->addWidget(d->porNome);
    ordemLayout->addWidget(d->porMatricula);
    layout->addWidget(ordem);
    // The payroll file is always written by matrícula.
    if (exportacao) {
        d->porMatricula->setChecked(true);
        ordem->setEnabled(false);
    }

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
    parametros->setVisible(modo == ModoEspelho::Mensal);
    dias->setVisible(modo != ModoEspelho::Grafico && !exportacao);

    auto* grupoArquivo = new QGroupBox(QStringLiteral("Arquivo"), this);
    auto* arquivoLayout = new QHBoxLayout(grupoArquivo);
    d->arquivo = new QLineEdit(grupoArquivo);
    d->escolherArquivo = new QPushButton(QStringLiteral("..."), grupoArquivo);
    arquivoLayout->addWidget(d->arquivo);
    arquivoLayout->addWidget(d->escolherArquivo);
    layout->addWidget(grupoArquivo);
    grupoArquivo->setVisible(exportacao);

    d->progresso = new QLabel(this);
    layout->addWidget(d->progresso);

    auto* botoes = new QHBoxLayout;
    d->relatorio =
        new QPushButton(exportacao ? QStringLiteral("&Exporta") : QStringLiteral("R&elatório"), this);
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
    connect(d->tipoFiltro, &QComboBox::currentIndexChanged, this, [this] {
        d->filtro->clear();
        d->codigoFiltro.clear();
    });
    connect(d->botaoFiltro, &QPushButton::clicked, this, &TfmEspelho::escolherFiltro);
    connect(d->botaoMulti, &QPushButton::clicked, this,
            [this] { TfmSelecao::executar(d->sessao, d->dialogo, this); });
    connect(d->escolherArquivo, &QPushButton::clicked, this, [this] {
        const QString escolhido = QFileDialog::getSaveFileName(
            this, QStringLiteral("Arquivo"), d->arquivo->text(),
            QStringLiteral("Arquivo Texto (*.TXT *.txt);;Todos os Arquivos (*.*)"));
        if (!escolhido.isEmpty())
            d->arquivo->setText(intake::nomeArquivoExportacao(escolhido));
    });
    connect(d->relatorio, &QPushButton::clicked, this, [this] { executar(); });
    connect(d->cancelar, &QPushButton::clicked, this, [this] { d->cancelado = true; });
    connect(d->retorna, &QPushButton::clicked, this, &QDialog::reject);
}

TfmEspelho::~TfmEspelho() = default;

void TfmEspelho::definirSaida(Saida saida) { d->saida = std::move(saida); }
void TfmEspelho::definirSaidaGrafico(std::function<void(const calc::TotaisGrafico&)> saida) {
    d->saidaGrafico = std::move(saida);
}
QPushButton* TfmEspelho::botaoFiltro() const { return d->botaoFiltro; }
QPushButton* TfmEspelho::botaoMultiSelecao() const { return d->botaoMulti; }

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
QLineEdit* TfmEspelho::campoArquivo() const { return d->arquivo; }
QPushButton* TfmEspelho::botaoArquivo() const { return d->escolherArquivo; }

void TfmEspelho::escolherFuncionario(const QString& matricula, const QString& nome) {
    d->matricula = matricula;
    d->funcionario->setText(nome);
}

bool TfmEspelho::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == d->funcionario)
            escolherFuncionario({}, {});
        else if (objeto == d->filtro) {
            d->filtro->clear();
            d->codigoFiltro.clear();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfmEspelho::trocarMultiSelecao(bool ativa) {
    if (!ativa)
        return;
    escolherFuncionario({}, {});
    d->tipoFiltro->setCurrentIndex(0);
    d->filtro->clear();
    d->codigoFiltro.clear();
    calc::explicarMultiSelecao(d->sessao.configuracao(), d->dialogo);
}

void TfmEspelho::escolherFiltro() {
    std::optional<ItemCadastro> escolhido;
    switch (calc::FiltroRelatorio(d->tipoFiltro->currentIndex())) {
    case calc::FiltroRelatorio::Nenhum:
        return;
    case calc::FiltroRelatorio::Depto:
        escolhido = TfmListaDeptos::escolher(d->sessao, d->dialogo, this);
        break;
    case calc::FiltroRelatorio::Setor:
        escolhido = TfmListaSetores::escolher(d->sessao, d->dialogo, this);
        break;
    case calc::FiltroRelatorio::CCusto:
        escolhido = TfmListaCcustos::escolher(d->sessao, d->dialogo, this);
        break;
    case calc::FiltroRelatorio::Cargo:
        escolhido = TfmListaCargos::escolher(d->sessao, d->dialogo, this);
        break;
    case calc::FiltroRelatorio::Horario: {
        TfmListaHorarios lista(d->sessao.bancoEmpresa(), this);
        if (lista.exec() == QDialog::Accepted)
            if (const auto codigo = lista.codigoAtual())
                escolhido = ItemCadastro{*codigo, lista.lista()->cursor().atual().texto(QStringLiteral("DESCRICAO"))};
        break;
    }
    }
    if (escolhido)
        escolherFiltroCodigo(escolhido->codigo, escolhido->descricao);
}

void TfmEspelho::escolherFiltroCodigo(const QString& codigo, const QString& descricao) {
    d->codigoFiltro = codigo;
    d->filtro->setText(codigo.isEmpty() ? QString() : descricao);
}

calc::OpcoesExecucao TfmEspelho::opcoes() const {
    calc::OpcoesExecucao o;
    o.inicio = d->inicio->textoDigitado();
    o.fim = d->fim->textoDigitado();
    o.selecao.multiSelecao = d->multi->isChecked();
    o.selecao.matricula = d->matricula;
    o.selecao.filtro = calc::FiltroRelatorio(d->tipoFiltro->currentIndex());
    o.selecao.codigoFiltro = d->codigoFiltro;
    o.selecao.ordem = d->porMatricula->isChecked() || d->modo == ModoEspelho::Exportacao
                          ? calc::OrdemRelatorio::Matricula
                          : calc::OrdemRelatorio::Nome;
    for (int i = 0; i < 8; ++i)
        o.dias[i] = d->dias[i]->isChecked();
    return o;
}

bool TfmEspelho::executar() {
    d->cancelado = false;
    d->relatorio->setEnabled(false);
    d->retorna->setEnabled(false);
    d->cancelar->show();
    const auto terminarExecucao = [this] {
        d->cancelar->hide();
        d->relatorio->setEnabled(true);
        d->retorna->setEnabled(true);
        d->progresso->clear();
    };
    DialogoDaJanela dialogo(d->dialogo, d->progresso, d->cancelado);
    if (d->modo == ModoEspelho::Exportacao) {
        const auto desfecho =
            intake::exportarParaFolha(*d->sessao.bancoEmpresa(), *d->sessao.bancoTemp(),
                                      *d->sessao.bancoPrograma(), opcoes(), d->arquivo->text(), dialogo);
        terminarExecucao();
        return desfecho == intake::DesfechoExportacao::Gerado;
    }
    const calc::ExecucaoRelatorio execucao =
        calc::executarRelatorio(*d->sessao.bancoEmpresa(), *d->sessao.bancoTemp(), opcoes(), dialogo);
    terminarExecucao();
    if (!execucao.concluido())
        return false;
    if (d->modo == ModoEspelho::Grafico) {
        const auto totais = calc::lerTotaisGrafico(*d->sessao.bancoTemp());
        if (!totais) {
            d->dialogo.erro(totais.erro());
            return false;
        }
        d->saidaGrafico(totais.valor());
        return true;
    }
    if (d->modo == ModoEspelho::Ocorrencias) {
        const auto dias = calc::gerarOcorrencias(*d->sessao.bancoTemp());
        const auto nomes = relatorios::nomesFuncionarios(*d->sessao.bancoEmpresa());
        if (!dias || !nomes) {
            d->dialogo.erro(!dias ? dias.erro() : nomes.erro());
            return false;
        }
        d->saida(relatorios::montarOcorrencias(d->sessao.cabecalho(), dias.valor(), nomes.valor(),
                                               d->umPorFolha->isChecked(), QDateTime::currentDateTime()));
        return true;
    }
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
    principal.registrarComando(QStringLiteral("relatorio.ocorrenciasanalitico"), [&principal] {
        TfmEspelho janela(principal.sessao(), principal.dialogo(), &principal, ModoEspelho::Ocorrencias);
        janela.exec();
    });
    principal.registrarComando(QStringLiteral("relatorio.grafico"), [&principal] {
        TfmEspelho janela(principal.sessao(), principal.dialogo(), &principal, ModoEspelho::Grafico);
        janela.exec();
    });
    principal.registrarComando(QStringLiteral("exportar"), [&principal] {
        TfmEspelho janela(principal.sessao(), principal.dialogo(), &principal, ModoEspelho::Exportacao);
        janela.exec();
    });
}

} // namespace cronvel
