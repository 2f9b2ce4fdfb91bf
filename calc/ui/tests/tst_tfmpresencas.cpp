/*
 * Checks the daily attendance window against a temporary company database. Each test gets fresh
 * employees and punches from init. It then drives the window through its date field and two combo
 * boxes, and captures the printed document through definirSaida instead of the preview. Finally it
 * compares the detail lines and the errors that DialogoRoteiro recorded.
 */
#include "calc/ui/tfmpresencas.h"
#include "core/dialogoroteiro.h"
#include "core/ui/campomascarado.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QtTest>

using namespace cronvel;

class TstPresencas : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. It creates two active employees and one inactive one. On day 10,
    // 00001 has two punches and 00003 has one, while 00002 punches only on day 9, so day 10
    // separates present, absent and inactive.
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>("PADARIA CENTRAL");
        QVERIFY(empresa->valido());
        auto& b = *empresa->banco();
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "BRUNO LIMA"}, {"DES_DOCTO", "00001"}, {"ATIVO", true}}).ok());
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "ANA COSTA"}, {"DES_DOCTO", "00002"}, {"ATIVO", true}}).ok());
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "CARLOS DIAS"}, {"DES_DOCTO", "00003"}, {"ATIVO", false}}).ok());
        for (const auto& [matricula, dia, hora] : {std::tuple{"00001", 10, "00:10"}, std::tuple{"00001", 10, "06:02"},
                                                   std::tuple{"00002", 9, "22:00"}, std::tuple{"00003", 10, "08:00"}})
            QVERIFY(b.inserir("PONTOS", {{"MATRICULA", matricula}, {"DIA", QDate(2026, 3, dia)}, {"HORABATIDA", hora}})
                        .ok());
    }
    // Drops the temporary company so the next init starts from empty data.
    void cleanup() { empresa.reset(); }

    void listaDoDiaNaOrdemEComAsLinhasEscolhidas() {
        // ordem and exibir are combo indexes. In the expected lines, ordem 0 puts 00001 first and
        // ordem 1 puts 00002 first, which is name order. exibir 1 keeps only the absent line and
        // exibir 2 only the present one. A present line lists each punch prefixed by " - ".
        const struct {
            int ordem;
            int exibir;
            QList<QStringList> linhas;
        } casos[] = {
            {0, 0, {{"00001", "BRUNO LIMA", "Presente", " - 00:10 - 06:02"}, {"00002", "ANA COSTA", "Ausente", ""}}},
            {1, 0, {{"00002", "ANA COSTA", "Ausente", ""}, {"00001", "BRUNO LIMA", "Presente", " - 00:10 - 06:02"}}},
            {0, 1, {{"00002", "ANA COSTA", "Ausente", ""}}},
            {0, 2, {{"00001", "BRUNO LIMA", "Presente", " - 00:10 - 06:02"}}},
        };
        for (const auto& caso : casos) {
            // A new dialog and window per case keeps one case's combo choices and recorded errors
            // out of the next.
            DialogoRoteiro dialogo;
            TfmPresencas janela(empresa->sessao(), dialogo);
            QList<QStringList> impressas;
            QString subtitulo;
            // The output must be set before gerar. The lambda collects every detail band's texts
            // and the first header band's texts joined by '|'.
            janela.definirSaida([&](const relatorios::Documento& doc) {
                for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Detalhe))
                    impressas << f.textos();
                subtitulo = doc.faixas(relatorios::Faixa::Tipo::Cabecalho).first().textos().join('|');
            });
            janela.campoDia()->definirData(QDate(2026, 3, 10));
            janela.seletorOrdem()->setCurrentIndex(caso.ordem);
            janela.seletorExibir()->setCurrentIndex(caso.exibir);
            janela.gerar();
            QCOMPARE(impressas, caso.linhas); // the inactive employee never shows; 22:00 the day before does not count
            QVERIFY(subtitulo.contains("Presenças/Faltas"));
            QVERIFY(dialogo.erros().isEmpty());
        }
    }

    void diaInvalidoNaoGeraNada() {
        DialogoRoteiro dialogo;
        TfmPresencas janela(empresa->sessao(), dialogo);
        bool gerou = false;
        janela.definirSaida([&](const relatorios::Documento&) { gerou = true; });
        // setText skips definirData, so a date that does not exist reaches the window as typed
        // text.
        janela.campoDia()->setText("31/02/2026");
        janela.gerar();
        QVERIFY(!gerou);
        // The bad date is reported once through the dialog, and the output lambda is never called.
        QCOMPARE(dialogo.erros(), QStringList({"Data inválida!"}));
    }

private:
    std::unique_ptr<teste::EmpresaTemporaria> empresa;
};

QTEST_MAIN(TstPresencas)
#include "tst_tfmpresencas.moc"
