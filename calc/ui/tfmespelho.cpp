/*
 * Serves several report commands from one dialog class, chosen by ModoEspelho. The mode sets the
 * title, which groups and button labels appear, and what follows the calculation. executar either
 * exports for payroll or runs calc::executarRelatorio with an hour-bank listener. While it runs,
 * progress goes to the window's label, where Cancelar can stop it. produzirSaida then reads the
 * temporary tables and builds the document or chart for the mode, handing it to d->saida or
 * d->saidaGrafico, which default to the preview and a chart dialog. registrarJanelaEspelho maps
 * each command name to its mode.
 */
#include "tfmespelho.h"

#include "calc/ocorrencias.h"
#include "calc/totalgeral.h"
#include "calc/ui/grupofuncionarios.h"
#include "calc/ui/tfmgrafico.h"
#include "core/ui/campomascarado.h"
#include "core/ui/lembrancaperiodo.h"
#include "core/ui/tfmprincipal.h"
#include "hourbank/apuracao.h"
#include "hourbank/folha.h"
#include "hourbank/relatorios.h"
#include "intake/exportacao.h"
#include "reports/espelho.h"
#include "reports/renderizador.h"
#include "reports/resumos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDateTime>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace cronvel {

namespace {

/// Progress shown in the window's own labels; "&Cancelar" of the window asks to stop.
class ProgressoJanela : public Progresso {
public:
    // Keeps a reference to the window's cancel flag, so a Cancelar click handled during
    // processEvents is seen on the next cancelado() call. The label and the flag must outlive this
    // object.
    ProgressoJanela(QLabel* rotulo, const bool& cancelado) : m_rotulo(rotulo), m_cancelado(cancelado) {}
    // The step number is ignored. An empty text leaves the previous message on the label.
    void avancar(int, const QString& texto) override {
        if (!texto.isEmpty())
            m_rotulo->setText(texto);
        // Lets the window repaint and lets the Cancelar click be delivered while the run holds the
        // thread.
        QApplication::processEvents();
    }
    bool cancelado() const override { return m_cancelado; }

private:
    QLabel* m_rotulo;
    const bool& m_cancelado;
};

} // namespace

// Window state shared by the constructor, executar and produzirSaida. The widget pointers are
// owned by their Qt parents, not by this struct.
struct TfmEspelho::Private {
    Sessao& sessao;
    Dialogo& dialogo;
    Saida saida;
    std::function<void(const calc::TotaisGrafico&)> saidaGrafico;
    ModoEspelho modo = ModoEspelho::Mensal;
    // Set by Cancelar, reset at the start of each executar, and read by the run through
    // ProgressoJanela.
    bool cancelado = false;
    CampoMascarado* inicio = nullptr;
    CampoMascarado* fim = nullptr;
    GrupoFuncionarios* funcionarios = nullptr;
    QCheckBox* umPorFolha = nullptr;
    // Index 0 is Sunday through 6 Saturday, and 7 is the holiday box. This is the same order as
    // nomes in the constructor and OpcoesExecucao::dias.
    std::array<QCheckBox*, 8> dias{};
    QCheckBox* resumo = nullptr;
    QCheckBox* diferenca = nullptr;
    // Filled only by grupoPermitir in the analytic mode. In every other mode the entries stay
    // null, and permitir(indice) returns null.
    std::array<QCheckBox*, 9> permitir{};
    QPushButton* relatorio = nullptr;
    QPushButton* cancelar = nullptr;
    QPushButton* retorna = nullptr;
    QLabel* progresso = nullptr;
    QLineEdit* arquivo = nullptr;
    QPushButton* escolherArquivo = nullptr;
};

namespace {

// Modes without a case, such as Mensal, Analitico, Grafico or TotalGeral, all get the mirror
// title.
QString tituloJanela(ModoEspelho modo) {
    switch (modo) {
    case ModoEspelho::Ocorrencias:
        return QStringLiteral("Ocorrências");
    case ModoEspelho::Exportacao:
        return QStringLiteral("Exportação para folha");
    case ModoEspelho::Extras:
        return QStringLiteral("Extras");
    default:
        return QStringLiteral("Espelho de Ponto");
    }
}

/// "Permitir" and "Ítens - Horas" of the analytic mirror. Only the first five items of "Permitir" change
/// the printed summary; the other items and the hour values change no output.
QGroupBox* grupoPermitir(std::array<QCheckBox*, 9>& itens, QWidget* pai) {
    auto* grupo = new QGroupBox(QStringLiteral("Permitir"), pai);
    auto* layout = new QGridLayout(grupo);
    const char* rotulos[] = {"Lançar trabalho", "Lançar H. Falta",  "Lançar H. Extras",
                             "Lançar Ad. Not",  "Lançar Ext. Not",  "Lançar abonos",
                             "Lançar descontos", "Lançar DSR",      "Lançar atrasos"};
    for (int i = 0; i < 9; ++i) {
        itens[i] = new QCheckBox(QString::fromUtf8(rotulos[i]), grupo);
        // Five rows per column: items 0 to 4 fill column 0 and items 5 to 8 fill column 1. For
        // example, i = 7 goes to row 2, column 1.
        layout->addWidget(itens[i], i % 5, i / 5);
    }
    return grupo;
}

// Nine label/field pairs, three per row. Pair i sits in row i / 3 with the label at column 2 * (i
// % 3) and the field beside it, so i = 4 lands in row 1, columns 2 and 3. The fields are parented
// to the group only, and no pointer to them is kept.
QGroupBox* grupoItensHoras(QWidget* pai) {
    auto* grupo = new QGroupBox(QStringLiteral("Ítens - Horas"), pai);
    auto* layout = new QGridLayout(grupo);
    const char* rotulos[] = {"Trabalho", "Abono", "Desconto", "DSR", "Falta", "Atraso", "Extras", "Ad. Not",
                             "Extra Not"};
    for (int i = 0; i < 9; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), grupo), i / 3, (i % 3) * 2);
        layout->addWidget(new CampoMascarado(Mascara::Hora, grupo), i / 3, (i % 3) * 2 + 1);
    }
    return grupo;
}

} // namespace

TfmEspelho::TfmEspelho(Sessao& sessao, Dialogo& dialogo, QWidget* parent, ModoEspelho modo)
    : QDialog(parent), d(new Private{sessao, dialogo, {}, {}, modo, false}) {
    const bool exportacao = modo == ModoEspelho::Exportacao;
    setWindowTitle(tituloJanela(modo));
    d->saida = [this](const relatorios::Documento& doc) { relatorios::mostrarVisualizacao(doc, this); };
    d->saidaGrafico = [this](const calc::TotaisGrafico& totais) {
        // The chart dialog is modal and lives only for the exec call.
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
    // Parented to the dialog, so it is destroyed with the window.
    new LembrancaPeriodo(this, d->inicio, d->fim, sessao);

    // The chart sums every employee of the run: no "Todos os Funcionários" filter there.
    GrupoFuncionarios::Partes partes;
    partes.todosFuncionarios = modo != ModoEspelho::Grafico;
    d->funcionarios = new GrupoFuncionarios(sessao, dialogo, partes, this);
    layout->addWidget(d->funcionarios);
    // The payroll file is always written by matrícula.
    if (exportacao)
        d->funcionarios->fixarOrdemMatricula();

    auto* dias = new QGroupBox(QStringLiteral("Dias da Semana"), this);
    auto* diasLayout = new QGridLayout(dias);
    const QStringList nomes{QStringLiteral("Domingo"),      QStringLiteral("Segunda Feira"),
                            QStringLiteral("Terça Feira"),  QStringLiteral("Quarta Feira"),
                            QStringLiteral("Quinta Feira"), QStringLiteral("Sexta Feira"),
                            QStringLiteral("Sábado"),       QStringLiteral("Feriado")};
    for (int i = 0; i < 8; ++i) {
        d->dias[i] = new QCheckBox(nomes[i], dias);
        // Every weekday and the holiday start checked. Grafico and Exportacao hide this group, so
        // their boxes stay checked and every day is sent.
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
        // All three parameters start checked. Modes that hide the group still read umPorFolha and
        // the others in produzirSaida, so they get these initial values.
        c->setChecked(true);
        parametrosLayout->addWidget(c);
    }
    layout->addWidget(parametros);
    const bool analitico = modo == ModoEspelho::Analitico;
    const bool portaria671 = modo == ModoEspelho::Portaria671;
    // Parameters show only for Mensal and Portaria671. The weekday group is hidden for Grafico,
    // Exportacao, Analitico and Portaria671.
    parametros->setVisible(modo == ModoEspelho::Mensal || portaria671);
    dias->setVisible(modo != ModoEspelho::Grafico && !exportacao && !analitico && !portaria671);
    if (analitico) {
        layout->addWidget(grupoPermitir(d->permitir, this));
        layout->addWidget(grupoItensHoras(this));
    }

    auto* grupoArquivo = new QGroupBox(QStringLiteral("Arquivo"), this);
    auto* arquivoLayout = new QHBoxLayout(grupoArquivo);
    d->arquivo = new QLineEdit(grupoArquivo);
    d->escolherArquivo = new QPushButton(QStringLiteral("..."), grupoArquivo);
    arquivoLayout->addWidget(d->arquivo);
    arquivoLayout->addWidget(d->escolherArquivo);
    layout->addWidget(grupoArquivo);
    // The file group is shown only in the export mode, the only mode whose run reads d->arquivo.
    grupoArquivo->setVisible(exportacao);

    d->progresso = new QLabel(this);
    layout->addWidget(d->progresso);

    auto* botoes = new QHBoxLayout;
    d->relatorio =
        new QPushButton(exportacao ? QStringLiteral("&Exporta") : QStringLiteral("R&elatório"), this);
    d->cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    d->retorna = new QPushButton(QStringLiteral("&Retorna"), this);
    // Hidden until executar shows it, and hidden again by terminarExecucao.
    d->cancelar->hide();
    botoes->addWidget(d->relatorio);
    botoes->addWidget(d->cancelar);
    botoes->addWidget(d->retorna);
    layout->addLayout(botoes);

    connect(d->escolherArquivo, &QPushButton::clicked, this, [this] {
        // Opens on the current field text. A cancelled box returns an empty string and leaves the
        // field unchanged. A chosen name passes through nomeArquivoExportacao before it is stored.
        const QString escolhido = QFileDialog::getSaveFileName(
            this, QStringLiteral("Arquivo"), d->arquivo->text(),
            QStringLiteral("Arquivo Texto (*.TXT *.txt);;Todos os Arquivos (*.*)"));
        if (!escolhido.isEmpty())
            d->arquivo->setText(intake::nomeArquivoExportacao(escolhido));
    });
    connect(d->relatorio, &QPushButton::clicked, this, [this] { executar(); });
    // Only raises the flag. The run stops when it next asks ProgressoJanela::cancelado.
    connect(d->cancelar, &QPushButton::clicked, this, [this] { d->cancelado = true; });
    connect(d->retorna, &QPushButton::clicked, this, &QDialog::reject);
}

TfmEspelho::~TfmEspelho() = default;

void TfmEspelho::definirSaida(Saida saida) { d->saida = std::move(saida); }
void TfmEspelho::definirSaidaGrafico(std::function<void(const calc::TotaisGrafico&)> saida) {
    d->saidaGrafico = std::move(saida);
}
GrupoFuncionarios* TfmEspelho::funcionarios() const { return d->funcionarios; }

CampoMascarado* TfmEspelho::campoInicio() const { return d->inicio; }
CampoMascarado* TfmEspelho::campoFim() const { return d->fim; }
QCheckBox* TfmEspelho::umPorFolha() const { return d->umPorFolha; }
// indice follows the order of dias: 0 is Sunday through 7, the holiday box.
QCheckBox* TfmEspelho::dia(int indice) const { return d->dias[indice]; }
QCheckBox* TfmEspelho::resumo() const { return d->resumo; }
// indice runs from 0 to 8 in the order of the Permitir labels. The result is null outside the
// analytic mode.
QCheckBox* TfmEspelho::permitir(int indice) const { return d->permitir[indice]; }
QCheckBox* TfmEspelho::diferenca() const { return d->diferenca; }
QPushButton* TfmEspelho::botaoRelatorio() const { return d->relatorio; }
QPushButton* TfmEspelho::botaoCancelar() const { return d->cancelar; }
QLabel* TfmEspelho::rotuloProgresso() const { return d->progresso; }
QLineEdit* TfmEspelho::campoArquivo() const { return d->arquivo; }
QPushButton* TfmEspelho::botaoArquivo() const { return d->escolherArquivo; }

calc::OpcoesExecucao TfmEspelho::opcoes() const {
    calc::OpcoesExecucao o;
    // The dates go in as typed text, so parsing and checking them is left to the run.
    o.inicio = d->inicio->textoDigitado();
    o.fim = d->fim->textoDigitado();
    o.selecao = d->funcionarios->selecao();
    // The analytic mirror and the mirror of Portaria 671 report every date; their weekday group is hidden.
    const bool todasAsDatas = d->modo == ModoEspelho::Analitico || d->modo == ModoEspelho::Portaria671;
    for (int i = 0; i < 8; ++i)
        o.dias[i] = todasAsDatas || d->dias[i]->isChecked();
    return o;
}

bool TfmEspelho::executar() {
    // Cleared first so that a Cancelar from an earlier run does not stop this one.
    d->cancelado = false;
    d->relatorio->setEnabled(false);
    d->retorna->setEnabled(false);
    d->cancelar->show();
    // Restores the buttons and clears the progress label. Both the export path and the report path
    // call it before returning.
    const auto terminarExecucao = [this] {
        d->cancelar->hide();
        d->relatorio->setEnabled(true);
        d->retorna->setEnabled(true);
        d->progresso->clear();
    };
    // The progress of the run goes to the window's own label, where "&Cancelar" can stop it.
    DialogoComProgresso dialogo(d->dialogo,
                                [this](int) { return std::make_unique<ProgressoJanela>(d->progresso, d->cancelado); });
    if (d->modo == ModoEspelho::Exportacao) {
        // The export gets its own BancoDaFolha on the company database. executar returns true only
        // when the outcome is Gerado.
        hourbank::BancoDaFolha banco(*d->sessao.bancoEmpresa(), d->dialogo);
        const auto desfecho = intake::exportarParaFolha(
            *d->sessao.bancoEmpresa(), *d->sessao.bancoTemp(), *d->sessao.bancoPrograma(), opcoes(),
            d->arquivo->text(), dialogo, QDateTime::currentDateTime(), &banco);
        terminarExecucao();
        return desfecho == intake::DesfechoExportacao::Gerado;
    }
    // The hour bank follows every report run of the window.
    hourbank::ApuracaoBanco banco(*d->sessao.bancoEmpresa(), d->dialogo);
    calc::OpcoesExecucao comBanco = opcoes();
    comBanco.ouvinte = &banco;
    const calc::ExecucaoRelatorio execucao =
        calc::executarRelatorio(*d->sessao.bancoEmpresa(), *d->sessao.bancoTemp(), comBanco, dialogo);
    // The buttons come back before any output opens, so the preview or chart starts with the
    // window usable.
    terminarExecucao();
    // A run that did not finish builds no output and returns false.
    if (!execucao.concluido())
        return false;
    return produzirSaida(execucao);
}

bool TfmEspelho::produzirSaida(const calc::ExecucaoRelatorio& execucao) {
    Sessao& sessao = d->sessao;
    // Shows the error through the dialog and yields false, so each branch returns its outcome in
    // one expression.
    const auto falhou = [this](const QString& erro) {
        d->dialogo.erro(erro);
        return false;
    };
    // A failed document goes to falhou. Otherwise the document is handed to d->saida and the
    // result is true.
    const auto entregar = [this, &falhou](const Resultado<relatorios::Documento>& documento) {
        if (!documento)
            return falhou(documento.erro());
        d->saida(documento.valor());
        return true;
    };
    switch (d->modo) {
    case ModoEspelho::Grafico: {
        // The chart totals come from the temporary database filled by the run, not from execucao.
        const auto totais = calc::lerTotaisGrafico(*sessao.bancoTemp());
        if (!totais)
            return falhou(totais.erro());
        d->saidaGrafico(totais.valor());
        return true;
    }
    case ModoEspelho::Ocorrencias: {
        const auto dias = calc::gerarOcorrencias(*sessao.bancoTemp());
        const auto nomes = relatorios::nomesFuncionarios(*sessao.bancoEmpresa());
        // Both reads happen before the check. When both fail, only the days error is shown.
        if (!dias || !nomes)
            return falhou(!dias ? dias.erro() : nomes.erro());
        return entregar(relatorios::montarOcorrencias(sessao.cabecalho(), dias.valor(), nomes.valor(),
                                                      d->umPorFolha->isChecked(), QDateTime::currentDateTime()));
    }
    case ModoEspelho::TotalGeral: {
        const auto totais = calc::gerarTotalGeral(*sessao.bancoTemp());
        const auto nomes = relatorios::nomesFuncionarios(*sessao.bancoEmpresa());
        if (!totais || !nomes)
            return falhou(!totais ? totais.erro() : nomes.erro());
        // The heading is built from the period as typed in the run, the current selection, the
        // name and filter descriptions, and the count of employees in the run.
        const QString cabecalho = calc::textoCabecalhoTotalGeral(
            execucao.textoInicio, execucao.textoFim, d->funcionarios->selecao(),
            d->funcionarios->nomeFuncionario(), d->funcionarios->descricaoFiltro(), int(execucao.funcionarios.size()));
        return entregar(relatorios::montarTotalGeral(sessao.cabecalho(), cabecalho, totais.valor(), nomes.valor(),
                                                     relatorios::lerOpcoesEspelho(*sessao.bancoEmpresa()),
                                                     QDateTime::currentDateTime()));
    }
    case ModoEspelho::ExtrasNaoAutorizadas: {
        const auto dias = calc::lerDiasComExtras(*sessao.bancoTemp());
        const auto nomes = relatorios::nomesFuncionarios(*sessao.bancoEmpresa());
        if (!dias || !nomes)
            return falhou(!dias ? dias.erro() : nomes.erro());
        // Only what was not authorised beforehand (EXTRAUTO) is listed.
        const auto autorizadas =
            hourbank::extrasAutorizadas(*sessao.bancoEmpresa(), execucao.periodo.inicio, execucao.periodo.fim);
        if (!autorizadas)
            return falhou(autorizadas.erro());
        return entregar(relatorios::montarExtrasNaoAutorizadas(
            sessao.cabecalho(), QStringLiteral("Período: %1 a %2").arg(execucao.textoInicio, execucao.textoFim),
            hourbank::semExtrasAutorizadas(dias.valor(), autorizadas.valor()), nomes.valor(),
            QDateTime::currentDateTime()));
    }
    case ModoEspelho::Extras:
        // The run itself is the whole job: TBTEMP stays filled for whatever reads it next.
        return true;
    // These modes go on to the mirror build below. Exportacao returns earlier in executar, so it
    // arrives here only if produzirSaida is called some other way.
    case ModoEspelho::Mensal:
    case ModoEspelho::Analitico:
    case ModoEspelho::Portaria671:
    case ModoEspelho::Exportacao:
        break;
    }
    // Shared by Mensal, Analitico and Portaria671: one data read and one presentation, differing
    // only in the final build.
    const auto dados = relatorios::lerDadosEspelho(sessao, execucao);
    if (!dados)
        return falhou(dados.erro());
    relatorios::ApresentacaoEspelho apresentacao;
    apresentacao.umPorFolha = d->umPorFolha->isChecked();
    apresentacao.resumo = d->resumo->isChecked();
    apresentacao.diferenca = d->diferenca->isChecked();
    apresentacao.mensagem = sessao.configuracao().mensagemRelatorio();
    // The hour-bank summary for the run's period is added to every mirror. If it fails, the error
    // is shown and nothing is output.
    const auto banco = hourbank::resumoDoEspelho(*sessao.bancoEmpresa(), execucao.periodo.inicio, execucao.periodo.fim);
    if (!banco)
        return falhou(banco.erro());
    apresentacao.resumoAdicional = banco.valor();
    if (d->modo == ModoEspelho::Analitico) {
        // Only the first five boxes are passed, in label order from trabalho to extra noturna.
        const relatorios::PermitirAnalitico permitir{d->permitir[0]->isChecked(), d->permitir[1]->isChecked(),
                                                     d->permitir[2]->isChecked(), d->permitir[3]->isChecked(),
                                                     d->permitir[4]->isChecked()};
        return entregar(relatorios::montarEspelhoAnalitico(dados.valor(), permitir, apresentacao));
    }
    // The company's column options apply to the 671 and monthly mirrors. The analytic one has
    // already returned without them.
    const relatorios::OpcoesEspelho colunas = relatorios::lerOpcoesEspelho(*sessao.bancoEmpresa());
    if (d->modo == ModoEspelho::Portaria671)
        return entregar(
            relatorios::montarEspelho671(dados.valor(), colunas, apresentacao, QDateTime::currentDateTime()));
    return entregar(relatorios::montarEspelho(dados.valor(), colunas, apresentacao));
}

void registrarJanelaEspelho(TfmPrincipal& principal) {
    principal.registrarComando(QStringLiteral("relatorio.espelho"), [&principal] {
        // Built without a mode argument, so the mode defaults to the one declared in the header.
        TfmEspelho janela(principal.sessao(), principal.dialogo(), &principal);
        janela.exec();
    });
    const std::pair<const char*, ModoEspelho> outros[] = {
        {"relatorio.espelhoanalitico", ModoEspelho::Analitico},
        {"relatorio.espelho671", ModoEspelho::Portaria671},
        {"relatorio.ocorrenciasanalitico", ModoEspelho::Ocorrencias},
        {"relatorio.totalgeral", ModoEspelho::TotalGeral},
        {"relatorio.extrasnaoautorizadas", ModoEspelho::ExtrasNaoAutorizadas},
        {"relatorio.grafico", ModoEspelho::Grafico},
        {"relatorio.extras", ModoEspelho::Extras},
        {"exportar", ModoEspelho::Exportacao},
    };
    for (const auto& [comando, modo] : outros)
        principal.registrarComando(QString::fromLatin1(comando), [&principal, modo = modo] {
            TfmEspelho janela(principal.sessao(), principal.dialogo(), &principal, modo);
            janela.exec();
        });
}

} // namespace cronvel
