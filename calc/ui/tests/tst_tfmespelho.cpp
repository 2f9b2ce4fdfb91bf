/*
 * Tests the mirror window TfmEspelho in each of its ModoEspelho modes, along with the chart window
 * TfmGrafico and the main-window commands that open it. init seeds a weekday schedule, default
 * parameters, and two active employees: BRUNO 00001 and ANA 00002. Only BRUNO has punches, a full
 * eight-hour day on Monday 5 March 2007. Tests set a period and capture either the documents
 * (definirSaida) or the chart totals (definirSaidaGrafico). They check which option groups each
 * mode shows, the warnings recorded by DialogoRoteiro, and the rows left in the session's
 * temporary table TBTEMP. Command tests open the window modally through TfmPrincipal and act on it
 * from a zero-delay timer.
 */
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "calc/ui/grupofuncionarios.h"
#include "calc/ui/tfmespelho.h"
#include "calc/ui/tfmgrafico.h"
#include "core/dialogoroteiro.h"
#include "core/menuprincipal.h"
#include "core/ui/campomascarado.h"
#include "core/ui/tfmprincipal.h"
#include "intake/exportacao.h"
#include "reports/documento.h"
#include "testsupport/empresatemporaria.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

using namespace cronvel;
using storage::Registro;

namespace {
// Converts UTF-8 literals so accented expected texts compare as written.
QString s(const char* t) { return QString::fromUtf8(t); }
} // namespace

class TstTfmEspelho : public QObject {
    Q_OBJECT

private:
    // Recreated by init and destroyed by cleanup, so no test sees rows written by another.
    std::unique_ptr<teste::EmpresaTemporaria> empresa;

    // Inserts an active employee bound to schedule 001 and parameter set 001, the two records init
    // creates.
    void funcionario(const char* nome, const char* matricula) {
        const Registro f{{s("NOM_USER"), s(nome)},      {s("DES_DOCTO"), s(matricula)}, {s("FAIXAHORARIO"), s("001")},
                         {s("PARAMETRO"), s("001")},    {s("ATIVO"), true}};
        QVERIFY(empresa->banco()->inserir(s("ARQUIVO"), f).ok());
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        QVERIFY(empresa->valido());
        Registro horario = calc::horarioPadrao(s("001"));
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(dia, i), s(marcas[i]));
        }
        QVERIFY(empresa->banco()->inserir(s("HORATRAB"), horario).ok());
        QVERIFY(empresa->banco()->inserir(s("PARAMETR"), calc::parametrosPadrao(s("001"))).ok());
        // BRUNO gets the lower matrícula, so ordering by matrícula puts him first, while ordering
        // by name would put ANA first.
        funcionario("BRUNO", "00001");
        funcionario("ANA", "00002");
        // 08:00-12:00 plus 13:00-17:00 is 480 minutes; this is the source of every "008:00" and
        // 480 expected below.
        for (const char* hora : {"08:00", "12:00", "13:00", "17:00"})
            QVERIFY(empresa->banco()
                        ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00001")},
                                                         {s("DIA"), QDate(2007, 3, 5)},
                                                         {s("HORABATIDA"), s(hora)}})
                        .ok());
    }

    void cleanup() { empresa.reset(); }

    void relatorioProduzEspelhoComAsOpcoes() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.windowTitle(), s("Espelho de Ponto"));
        QCOMPARE(janela.botaoRelatorio()->text(), s("R&elatório"));
        // The cancel button is only shown while a run is in progress.
        QVERIFY(janela.botaoCancelar()->isHidden());
        QVERIFY(!janela.campoArquivo()->isVisibleTo(&janela)); // group "Arquivo" only for the export
        janela.campoInicio()->definirData(QDate(2007, 3, 5));
        janela.campoFim()->definirData(QDate(2007, 3, 6));
        janela.funcionarios()->ordemMatricula()->setChecked(true);
        janela.umPorFolha()->setChecked(false);
        janela.resumo()->setChecked(false); // both short sections then share one page
        QList<relatorios::Documento> saidas;
        janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
        QTest::mouseClick(janela.botaoRelatorio(), Qt::LeftButton);
        QCOMPARE(saidas.size(), 1);
        QVERIFY(dialogo.mensagens().isEmpty());
        const auto dias = saidas.first().faixas(relatorios::Faixa::Tipo::Detalhe);
        // Two dates (5 and 6 March) for each of the two employees gives 4 detail bands.
        QCOMPARE(dias.size(), 4); // two dates of each employee
        // The third text holds the day's punches, each preceded by " - ".
        QCOMPARE(dias[0].textos().value(2), s(" - 08:00 - 12:00 - 13:00 - 17:00")); // 00001 first by matrícula
        QCOMPARE(saidas.first().paginas.size(), 1);
        const auto tbtemp = empresa->sessao().bancoTemp()->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP"));
        QVERIFY(tbtemp.ok());
        // Each employee leaves one row per date plus one totals row: 2 × (2 + 1) = 6.
        QCOMPARE(tbtemp->size(), 6);
    }

    void analiticoEscondeDiasEParametrosEPermitirRetiraTotais() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Analitico);
        // The eight day checkboxes are indexes 0 to 7.
        for (int i = 0; i < 8; ++i)
            QVERIFY(!janela.dia(i)->isVisibleTo(&janela));
        QVERIFY(!janela.umPorFolha()->isVisibleTo(&janela));
        QVERIFY(janela.permitir(0)->isVisibleTo(&janela));
        QCOMPARE(janela.permitir(0)->text(), s("Lançar trabalho"));
        QCOMPARE(janela.permitir(8)->text(), s("Lançar atrasos"));
        janela.dia(0)->setChecked(false); // hidden: the analytic mirror reports every date anyway
        janela.campoInicio()->definirData(QDate(2007, 3, 4)); // a Sunday
        janela.campoFim()->definirData(QDate(2007, 3, 5));
        // Checking the first "permitir" option is what removes the worked-hours line (HT) from the
        // summary, while absences (FA) stay.
        janela.permitir(0)->setChecked(true);
        QList<relatorios::Documento> saidas;
        janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
        QVERIFY(janela.executar());
        QCOMPARE(saidas.size(), 1);
        QCOMPARE(saidas.first().titulo, s("Espelho de ponto analítico"));
        // 4 and 5 March for both employees: 2 × 2 = 4 bands, even though dia(0) was unchecked.
        QCOMPARE(saidas.first().faixas(relatorios::Faixa::Tipo::Detalhe).size(), 4); // Sunday included
        QStringList resumo;
        for (const auto& f : saidas.first().faixas(relatorios::Faixa::Tipo::Resumo))
            resumo << f.textos().value(0);
        QVERIFY(!resumo.contains(s("HT  -  Horas Trabalhadas")));
        QVERIFY(resumo.contains(s("FA  -  Faltas")));
    }

    void espelho671RelataTodasAsDatasComADataDeEmissao() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Portaria671);
        QCOMPARE(janela.windowTitle(), s("Espelho de Ponto"));
        for (int i = 0; i < 8; ++i)
            QVERIFY(!janela.dia(i)->isVisibleTo(&janela));
        QVERIFY(janela.umPorFolha()->isVisibleTo(&janela));
        QVERIFY(janela.resumo()->isVisibleTo(&janela));
        janela.dia(0)->setChecked(false); // hidden: every date of the period is reported
        janela.campoInicio()->definirData(QDate(2007, 3, 4)); // a Sunday
        janela.campoFim()->definirData(QDate(2007, 3, 5));
        janela.funcionarios()->escolherFuncionario(s("00001"), s("BRUNO"));
        janela.resumo()->setChecked(false);
        QList<relatorios::Documento> saidas;
        janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
        // The date is taken before the run, so the emission date can be bracketed even if midnight
        // passes during the test.
        const QDate antes = QDate::currentDate();
        QTest::mouseClick(janela.botaoRelatorio(), Qt::LeftButton);
        QCOMPARE(saidas.size(), 1);
        QVERIFY(dialogo.mensagens().isEmpty());
        const relatorios::Documento& doc = saidas.first();
        QCOMPARE(doc.titulo, s("Espelho de ponto - Portaria 671"));
        const auto dias = doc.faixas(relatorios::Faixa::Tipo::Detalhe);
        QCOMPARE(dias.size(), 2); // Sunday included
        QVERIFY(dias[0].textos().value(0).startsWith(s("04/03/2007")));
        QCOMPARE(dias[1].textos().value(2), s(" - 08:00 - 12:00 - 13:00 - 17:00"));
        QStringList cabecalho;
        for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Cabecalho))
            cabecalho << f.textos();
        QStringList emissao = cabecalho.filter(s("Emitido em: "));
        QVERIFY(!emissao.isEmpty());
        // "Emitido em: " is 12 characters long, so the next 10 characters are the dd/MM/yyyy date.
        const QDate emitido = QDate::fromString(emissao.first().mid(12, 10), s("dd/MM/yyyy"));
        QVERIFY(emitido >= antes && emitido <= QDate::currentDate());
        // "Exibir resumo/assinatura" off: no summary, but the period's worked hours stay.
        QStringList resumo;
        for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Resumo))
            resumo << f.textos().join(s("|"));
        QVERIFY(!resumo.contains(s("Resumo:")));
        // Sunday adds nothing, so the period total is BRUNO's Monday: 480 minutes, shown as
        // 008:00.
        QVERIFY(resumo.filter(s("Total do período|008:00")).size() == 1);
    }

    void totalGeralImprimeUmaLinhaPorFuncionario() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::TotalGeral);
        QVERIFY(!janela.umPorFolha()->isVisibleTo(&janela));
        janela.campoInicio()->definirData(QDate(2007, 3, 5));
        janela.campoFim()->definirData(QDate(2007, 3, 5));
        janela.funcionarios()->escolherFuncionario(s("00001"), s("BRUNO"));
        QList<relatorios::Documento> saidas;
        janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
        QVERIFY(janela.executar());
        QCOMPARE(saidas.size(), 1);
        QCOMPARE(saidas.first().titulo, s("Total geral de horas"));
        // The third header band carries the period, the chosen employee and the employee count.
        QCOMPARE(saidas.first().faixas(relatorios::Faixa::Tipo::Cabecalho).at(2).textos(),
                 QStringList{s("Período: 05/03/2007 a 05/03/2007   Funcionário: BRUNO   Nr. de Funcionários: 1")});
        const auto linhas = saidas.first().faixas(relatorios::Faixa::Tipo::Detalhe);
        QCOMPARE(linhas.size(), 1);
        // The first three texts are the name, the matrícula and the hours worked.
        QCOMPARE(linhas.first().textos().mid(0, 3), (QStringList{s("BRUNO"), s("00001"), s("008:00")}));
    }

    void extrasNaoAutorizadasDeixaDeForaOQueFoiAutorizado() {
        // BRUNO stays until 18:30 on 05/03 and 18:00 on 06/03; the 06/03 hour was authorised beforehand.
        for (const auto& [dia, saida] : {std::pair{QDate(2007, 3, 5), "18:30"}, std::pair{QDate(2007, 3, 6), "18:00"}}) {
            QVERIFY(empresa->banco()
                        ->executa(s("PONTOS"), s("DELETE FROM PONTOS WHERE DIA = :d AND HORABATIDA = '17:00'"),
                                  {{s("d"), dia}})
                        .ok());
            for (const char* hora : {"08:00", "12:00", "13:00", saida})
                QVERIFY(empresa->banco()
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s("00001")},
                                                             {s("DIA"), dia},
                                                             {s("HORABATIDA"), s(hora)}})
                            .ok());
        }
        // One authorised hour on 6 March covers the whole 17:00-18:00 overtime of that day, so
        // only 5 March should be listed.
        QVERIFY(empresa->banco()
                    ->inserir(s("EXTRAUTO"), Registro{{s("DATA"), QDate(2007, 3, 6)},
                                                       {s("MATRICULA"), s("00001")},
                                                       {s("HORAS"), s("01:00")}})
                    .ok());
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::ExtrasNaoAutorizadas);
        janela.campoInicio()->definirData(QDate(2007, 3, 5));
        janela.campoFim()->definirData(QDate(2007, 3, 6));
        QList<relatorios::Documento> saidas;
        janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
        QVERIFY(janela.executar());
        QCOMPARE(saidas.size(), 1);
        const auto linhas = saidas.first().faixas(relatorios::Faixa::Tipo::Detalhe);
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas.first().textos().value(2), s("05/03/2007"));
        // On 5 March, 17:00 to 18:30 is 90 minutes of unauthorised overtime, shown as 001:30.
        QCOMPARE(linhas.first().textos().value(4).trimmed(), s("001:30"));
    }

    void periodoInvertidoRecusado() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2007, 3, 6));
        janela.campoFim()->definirData(QDate(2007, 3, 5));
        int saidas = 0;
        janela.definirSaida([&](const relatorios::Documento&) { ++saidas; });
        QVERIFY(!janela.executar());
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{s("Período final menor que período inicial!")});
        // After a refusal the report button must be usable again.
        QVERIFY(janela.botaoRelatorio()->isEnabled());
        QCOMPARE(saidas, 0);
    }

    void cancelarDuranteAExecucaoNaoProduzSaida() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2007, 3, 1));
        // A whole month for two employees keeps the run going long enough for the timer callback
        // to fire while the run is still in progress.
        janela.campoFim()->definirData(QDate(2007, 3, 31));
        int saidas = 0;
        janela.definirSaida([&](const relatorios::Documento&) { ++saidas; });
        // The window must be shown, because isVisible in the callback depends on it being on
        // screen.
        janela.show();
        // the progress lets events run before each employee: the click lands while the run is on
        QTimer::singleShot(0, &janela, [&] {
            QVERIFY(janela.botaoCancelar()->isVisible());
            QVERIFY(janela.rotuloProgresso()->text().startsWith(s("Número de Funcionários a serem processados: 1/2")));
            janela.botaoCancelar()->click();
        });
        // The cancelled run returns false, delivers nothing, hides the cancel button and leaves
        // TBTEMP empty.
        QVERIFY(!janela.executar());
        QCOMPARE(saidas, 0);
        QVERIFY(janela.botaoCancelar()->isHidden());
        const auto tbtemp = empresa->sessao().bancoTemp()->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP"));
        QVERIFY(tbtemp.ok());
        QVERIFY(tbtemp->isEmpty());
    }

    void multiSelecaoLimpaFuncionarioEFiltro() {
        empresa->sessao().configuracao().ini().escreverFlag(s("MENSAGENS"), s("INFO1"), true);
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo);
        janela.funcionarios()->escolherFuncionario(s("00001"), s("BRUNO"));
        janela.funcionarios()->tipoFiltro()->setCurrentIndex(1);
        janela.funcionarios()->campoFiltro()->setText(s("001"));
        // Multi-selection empties the employee field, resets the filter type to its first entry
        // and clears the filter code.
        janela.funcionarios()->multiSelecao()->setChecked(true);
        QVERIFY(janela.funcionarios()->campoFuncionario()->text().isEmpty());
        QCOMPARE(janela.funcionarios()->tipoFiltro()->currentIndex(), 0);
        QVERIFY(janela.funcionarios()->campoFiltro()->text().isEmpty());
        // with nobody marked for printing the run refuses
        janela.campoInicio()->definirData(QDate(2007, 3, 5));
        janela.campoFim()->definirData(QDate(2007, 3, 5));
        // With multi-selection on and nobody marked for printing, the run is refused with a
        // warning.
        QVERIFY(!janela.executar());
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{s("Nenhum funcionário a processar!")});
    }

    void ocorrenciasEGraficoDepoisDaExecucao() {
        DialogoRoteiro dialogo;
        {
            TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Ocorrencias);
            QCOMPARE(janela.windowTitle(), s("Ocorrências"));
            QVERIFY(!janela.umPorFolha()->isVisibleTo(&janela)); // group "Parâmetros" hidden
            janela.campoInicio()->definirData(QDate(2007, 3, 5));
            janela.campoFim()->definirData(QDate(2007, 3, 5));
            QList<relatorios::Documento> saidas;
            janela.definirSaida([&](const relatorios::Documento& doc) { saidas << doc; });
            QVERIFY(janela.executar());
            QCOMPARE(saidas.size(), 1);
            // BRUNO worked his day; ANA, without punches, has the only occurrence
            const auto dias = saidas.first().faixas(relatorios::Faixa::Tipo::Detalhe);
            QCOMPARE(dias.size(), 2);
            QCOMPARE(dias[0].textos().value(0), s("05/03/2007"));
            QCOMPARE(dias[1].textos().value(0), s("Ocorrência: Horas de Falta"));
        }
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Grafico);
        janela.campoInicio()->definirData(QDate(2007, 3, 5));
        janela.campoFim()->definirData(QDate(2007, 3, 5));
        std::optional<calc::TotaisGrafico> totais;
        // Chart mode delivers totals through this callback instead of a document.
        janela.definirSaidaGrafico([&](const calc::TotaisGrafico& t) { totais = t; });
        QVERIFY(janela.executar());
        QVERIFY(totais.has_value());
        // Totals are fractions of a day: multiplying by 24 × 60 gives minutes, and 480 minutes is
        // 8 hours. Index 0 is work and index 2 is absence.
        QCOMPARE(qRound((*totais)[0] * 24 * 60), 480); // BRUNO's work
        QCOMPARE(qRound((*totais)[2] * 24 * 60), 480); // ANA's absence

        // Only kinds with hours are drawn; each legend entry carries its hours and share, the slice only
        // its share.
        int comHoras = 0;
        // Adding the bool counts the kinds with a positive total, 0 or 1 each.
        for (double t : *totais)
            comHoras += t > 0;
        TfmGrafico grafico(*totais);
        QCOMPARE(grafico.serie()->count(), comHoras);
        for (const QPieSlice* fatia : grafico.serie()->slices())
            QVERIFY(fatia->value() > 0);
        auto legendas = [&grafico] {
            QStringList textos;
            for (const QLegendMarker* m : grafico.serie()->chart()->legend()->markers(grafico.serie()))
                textos << m->label();
            return textos;
        };
        QCOMPARE(comHoras, 2); // BRUNO's work and ANA's absence
        // Two equal 480-minute totals give 50,0% each; the share is written with a decimal comma.
        QCOMPARE(legendas(), QStringList({s("Trabalho 008:00 (50,0%)"), s("Falta 008:00 (50,0%)")}));
        // Unchecking Trabalho removes its slice, and the remaining Falta then takes 100,0% in both
        // its legend entry and its slice label.
        grafico.caixa(calc::FatiaGrafico::Trabalho)->setChecked(false);
        QCOMPARE(grafico.serie()->count(), comHoras - 1);
        QCOMPARE(legendas().first(), s("Falta 008:00 (100,0%)"));
        QCOMPARE(grafico.serie()->slices().first()->label(), s("100,0%"));
        grafico.caixa(calc::FatiaGrafico::Trabalho)->setChecked(true);
        // Extras had no hours, so hiding it removes nothing, and Falta is the second legend entry
        // again after Trabalho.
        grafico.caixa(calc::FatiaGrafico::Extras)->setChecked(false);
        QVERIFY(legendas().at(1).startsWith(s("Falta")));
        // Turning animation on starts the chart's timer.
        grafico.animacao()->setChecked(true);
        QVERIFY(grafico.relogio()->isActive());
        grafico.tresD()->setChecked(true);
        // Switching to 3D still leaves one legend entry per slice.
        QCOMPARE(grafico.serie()->count(), legendas().size());
    }

    void exportacaoMostraArquivoEEscondeOpcoesDoEspelho() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Exportacao);
        QCOMPARE(janela.windowTitle(), s("Exportação para folha"));
        QCOMPARE(janela.botaoRelatorio()->text(), s("&Exporta"));
        QVERIFY(janela.campoArquivo()->isVisibleTo(&janela));
        QVERIFY(janela.botaoArquivo()->isVisibleTo(&janela));
        QCOMPARE(janela.botaoArquivo()->text(), s("..."));
        QVERIFY(!janela.umPorFolha()->isVisibleTo(&janela));
        QVERIFY(!janela.resumo()->isVisibleTo(&janela));
        QVERIFY(!janela.diferenca()->isVisibleTo(&janela));
        for (int i = 0; i < 8; ++i)
            QVERIFY(!janela.dia(i)->isVisibleTo(&janela));
        // In export mode the order is fixed by matrícula and the user cannot change it.
        QVERIFY(janela.funcionarios()->ordemMatricula()->isChecked());
        QVERIFY(!janela.funcionarios()->ordemMatricula()->isEnabled());
        QVERIFY(janela.funcionarios()->campoFuncionario()->isVisibleTo(&janela));
        QVERIFY(janela.funcionarios()->tipoFiltro()->isVisibleTo(&janela));
        QVERIFY(janela.funcionarios()->multiSelecao()->isVisibleTo(&janela));
    }

    // With this layout the file has one line per employee with hours: a five-digit matrícula, the
    // event's first code, and the hours with three integer digits and ':'. The fields are joined
    // by ';' and each line ends with CRLF.
    void exportacaoGravaOArquivoDaSelecao() {
        intake::LayoutExportacao l;
        l.matriTam = 5;
        l.casasInteiro = 3;
        l.preenchimento = s("0");
        l.separador = s(":");
        l.mascara = s("1;7;8");
        // Only Trabalho (code 001) and Faltas (code 005) are enabled, so BRUNO's line carries work
        // and ANA's line carries absence.
        l.eventos[0] = {true, s("001"), s("01")}; // Trabalho
        l.eventos[4] = {true, s("005"), s("05")}; // Faltas
        QVERIFY(intake::gravarLayoutExportacao(*empresa->sessao().bancoPrograma(), l).ok());
        QTemporaryDir pasta;
        struct Caso {
            const char* regra;
            const char* matricula;
            const char* arquivo;
            bool gerado;
            QByteArray bytes;
        };
        const Caso casos[] = {
            {"sem nome de arquivo nada é calculado", "", "", false, {}},
            {"todos os funcionários por matrícula; sem total, sem linha", "", "TODOS.TXT", true,
             "00001;001;008:00\r\n00002;005;008:00\r\n"},
            {"só o funcionário escolhido", "00002", "ANA.TXT", true, "00002;005;008:00\r\n"},
        };
        for (const Caso& c : casos) {
            DialogoRoteiro dialogo;
            TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Exportacao);
            janela.campoInicio()->definirData(QDate(2007, 3, 5));
            janela.campoFim()->definirData(QDate(2007, 3, 5));
            // The first character tests for a non-empty literal; an empty matrícula keeps the
            // selection at all employees.
            if (*c.matricula)
                janela.funcionarios()->escolherFuncionario(s(c.matricula), s("ANA"));
            // An empty case name leaves the file field blank, which the run must refuse before
            // calculating anything.
            const QString arquivo = *c.arquivo ? pasta.filePath(s(c.arquivo)) : QString();
            janela.campoArquivo()->setText(arquivo);
            QTest::mouseClick(janela.botaoRelatorio(), Qt::LeftButton);
            // The export button is enabled again after every run, whether it was refused or
            // succeeded.
            QVERIFY2(janela.botaoRelatorio()->isEnabled(), c.regra);
            if (!c.gerado) {
                QVERIFY2(dialogo.erros() == QStringList{s("Nome do arquivo não definido!")}, c.regra);
                const auto tbtemp =
                    empresa->sessao().bancoTemp()->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP"));
                // Passes whether TBTEMP is missing or merely empty: in both cases nothing was
                // calculated.
                QVERIFY2(!tbtemp.ok() || tbtemp->isEmpty(), c.regra);
                continue;
            }
            QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Informacao) ==
                         QStringList{s("Arquivo gerado com Sucesso!")},
                     c.regra);
            QFile lido(arquivo);
            QVERIFY2(lido.open(QIODevice::ReadOnly), c.regra);
            QCOMPARE(lido.readAll(), c.bytes);
        }
        // entryList sorts by name, and only the two successful cases wrote files.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), (QStringList{s("ANA.TXT"), s("TODOS.TXT")}));
    }

    void comandoExportarAbreOModoExportacao() {
        DialogoRoteiro dialogo;
        TfmPrincipal principal(empresa->sessao(), dialogo);
        registrarJanelaEspelho(principal);
        QVERIFY(principal.comandoRegistrado(s("exportar")));
        QString titulo;
        bool arquivoVisivel = false;
        // executarComando blocks inside the modal dialog; this zero-delay timer runs once that
        // dialog's event loop starts, inspects the window and rejects it so the command returns.
        QTimer::singleShot(0, [&] {
            if (auto* janela = qobject_cast<TfmEspelho*>(QApplication::activeModalWidget())) {
                titulo = janela->windowTitle();
                arquivoVisivel = janela->campoArquivo()->isVisible();
                janela->reject();
            }
        });
        principal.executarComando(s("exportar"));
        QCOMPARE(titulo, s("Exportação para folha"));
        QVERIFY(arquivoVisivel);
    }

    void menuDoEspelho671AbreAJanelaNoSeuModo() {
        // The menu entry comes from the static menu table, checked before any main window exists.
        const EntradaMenu* entrada = entradaMenu(s("relatorio.espelho671"));
        QVERIFY(entrada);
        QCOMPARE(entrada->menu, s("&Relatórios"));
        QCOMPARE(entrada->texto, s("Espelho de ponto - Portaria 671"));
        QVERIFY(entrada->visivel && entrada->habilitado);
        DialogoRoteiro dialogo;
        TfmPrincipal principal(empresa->sessao(), dialogo);
        registrarJanelaEspelho(principal);
        QVERIFY(principal.comandoRegistrado(s("relatorio.espelho671")));
        QString titulo;
        bool diasVisiveis = true;
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TfmEspelho*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            diasVisiveis = janela->dia(0)->isVisible();
            janela->definirSaida([&](const relatorios::Documento& doc) { titulo = doc.titulo; });
            janela->campoInicio()->definirData(QDate(2007, 3, 5));
            janela->campoFim()->definirData(QDate(2007, 3, 5));
            // The run happens inside the modal window, so its document reaches the captured title
            // before the window is rejected.
            janela->executar();
            janela->reject();
        });
        principal.executarComando(s("relatorio.espelho671"));
        QVERIFY(!diasVisiveis);
        QCOMPARE(titulo, s("Espelho de ponto - Portaria 671"));
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    void extrasSoCalculaEDeixaTbtempPreenchida() {
        DialogoRoteiro dialogo;
        TfmPrincipal principal(empresa->sessao(), dialogo);
        registrarJanelaEspelho(principal);
        QString titulo;
        bool parametrosVisiveis = true;
        bool diasVisiveis = false;
        bool rodou = false;
        int saidas = 0;
        QTimer::singleShot(0, [&] {
            auto* janela = qobject_cast<TfmEspelho*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            titulo = janela->windowTitle();
            parametrosVisiveis = janela->umPorFolha()->isVisible();
            diasVisiveis = janela->dia(0)->isVisible();
            janela->definirSaida([&](const relatorios::Documento&) { ++saidas; });
            janela->campoInicio()->definirData(QDate(2007, 3, 5));
            janela->campoFim()->definirData(QDate(2007, 3, 5));
            rodou = janela->executar();
            janela->reject();
        });
        // Extras mode only calculates: it delivers no document and shows no message.
        principal.executarComando(s("relatorio.extras"));
        QCOMPARE(titulo, s("Extras"));
        QVERIFY(!parametrosVisiveis); // nothing is printed, so no printing options
        QVERIFY(diasVisiveis);        // the weekdays still decide which dates are computed
        QVERIFY(rodou);
        QCOMPARE(saidas, 0);
        QVERIFY(dialogo.mensagens().isEmpty());
        // The run's rows stay in TBTEMP: one date and one totals row for each of the two employees.
        const auto tbtemp = empresa->sessao().bancoTemp()->consulta(
            s("TBTEMP"),
            s("SELECT Matricula, Ponto, H_trab FROM TBTEMP WHERE Ponto = 'TOTAIS' ORDER BY Matricula"));
        QVERIFY(tbtemp.ok());
        QCOMPARE(tbtemp->size(), 2);
        // BRUNO (00001) sorts first; his H_trab of 1/3 of a day × 24 × 60 = 480 minutes.
        QCOMPARE(qRound(tbtemp->at(0).valor(s("H_trab")).toDouble() * 24 * 60), 480); // BRUNO's day
        QCOMPARE(qRound(tbtemp->at(1).valor(s("H_trab")).toDouble() * 24 * 60), 0);   // ANA, absent
        const auto todas = empresa->sessao().bancoTemp()->consulta(s("TBTEMP"), s("SELECT * FROM TBTEMP"));
        // A one-day period leaves one date row and one totals row for each of the two employees: 2
        // × 2 = 4.
        QCOMPARE(todas->size(), 4);
    }

    void todosOsFuncionariosSoFicaForaDoGrafico() {
        const struct {
            ModoEspelho modo;
            bool visivel;
        } casos[] = {{ModoEspelho::Mensal, true},     {ModoEspelho::Ocorrencias, true},
                     {ModoEspelho::TotalGeral, true}, {ModoEspelho::Exportacao, true},
                     {ModoEspelho::Extras, true},     {ModoEspelho::Grafico, false}};
        for (const auto& c : casos) {
            DialogoRoteiro dialogo;
            TfmEspelho janela(empresa->sessao(), dialogo, nullptr, c.modo);
            const QString modo = QString::number(int(c.modo));
            GrupoFuncionarios* grupo = janela.funcionarios();
            QCOMPARE(grupo->grupoTodos()->title(), s("Todos os Funcionários"));
            QVERIFY2(grupo->grupoTodos()->isVisibleTo(&janela) == c.visivel, qPrintable(modo));
            QVERIFY2(grupo->tipoFiltro()->isVisibleTo(&janela) == c.visivel, qPrintable(modo));
            // The employee and the multi-selection stay in every mode.
            QVERIFY2(grupo->campoFuncionario()->isVisibleTo(&janela), qPrintable(modo));
            QVERIFY2(grupo->multiSelecao()->isVisibleTo(&janela), qPrintable(modo));
            // A filter the window does not show never restricts the run.
            grupo->tipoFiltro()->setCurrentIndex(int(calc::FiltroRelatorio::Depto));
            grupo->escolherFiltroCodigo(s("001"), s("PRODUÇÃO"));
            const bool filtrou = grupo->selecao().filtro == calc::FiltroRelatorio::Depto;
            QVERIFY2(filtrou == c.visivel, qPrintable(modo));
        }
    }

    void cancelarAExportacaoNaoGeraArquivo() {
        intake::LayoutExportacao l;
        l.mascara = s("1;7;8");
        l.eventos[0] = {true, s("001"), s("01")};
        QVERIFY(intake::gravarLayoutExportacao(*empresa->sessao().bancoPrograma(), l).ok());
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(s("FOLHA.TXT"));
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo, nullptr, ModoEspelho::Exportacao);
        janela.campoInicio()->definirData(QDate(2007, 3, 1));
        janela.campoFim()->definirData(QDate(2007, 3, 31));
        janela.campoArquivo()->setText(arquivo);
        janela.show();
        // Fires once the run starts processing events, while the first of the two employees is
        // being handled.
        QTimer::singleShot(0, &janela, [&] {
            QVERIFY(janela.botaoCancelar()->isVisible());
            QVERIFY(janela.rotuloProgresso()->text().startsWith(
                s("Número de Funcionários a serem processados: 1/2")));
            janela.botaoCancelar()->click();
        });
        // The cancelled export returns false, creates no file and records no message.
        QVERIFY(!janela.executar());
        QVERIFY(janela.botaoCancelar()->isHidden());
        QVERIFY(!QFile::exists(arquivo));
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    void duploCliqueLimpaFuncionario() {
        DialogoRoteiro dialogo;
        TfmEspelho janela(empresa->sessao(), dialogo);
        janela.funcionarios()->escolherFuncionario(s("00001"), s("BRUNO"));
        QCOMPARE(janela.funcionarios()->campoFuncionario()->text(), s("BRUNO"));
        // A double-click on the employee field clears the chosen employee.
        QTest::mouseDClick(janela.funcionarios()->campoFuncionario(), Qt::LeftButton);
        QVERIFY(janela.funcionarios()->campoFuncionario()->text().isEmpty());
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstTfmEspelho)
#include "tst_tfmespelho.moc"
