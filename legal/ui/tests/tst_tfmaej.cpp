/*
 * Drives the AEJ window with a scripted dialog that records errors and warnings instead of showing
 * them. init builds a temporary company with a CNPJ, a weekday schedule with one morning pair,
 * default parameters, one active employee, and two original marks stored both through
 * LoteOriginais and in PONTOS inside one transaction; cleanup drops the company. Each test fills
 * dates and fields, presses buttons found by their text, and then checks the dialog's messages,
 * the written file and the identification kept in the program database.
 */
#include "legal/ui/tfmaej.h"

#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/tratamentos.h"
#include "core/ui/campomascarado.h"
#include "legal/aej/montagem.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace cronvel;

class TstTfmAej : public QObject {
    Q_OBJECT

    static void clicar(TfmAej& janela, const QString& texto) {
        // Every button whose text matches, '&' mnemonic included, is clicked; a text that matches
        // no button clicks nothing.
        for (auto* botao : janela.findChildren<QPushButton*>())
            if (botao->text() == texto)
                botao->click();
    }

private slots:
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>("PADARIA CENTRAL");
        QVERIFY(empresa->valido());
        Empresas empresas(empresa->sessao().bancoPrograma(), empresa->sessao().pastaPrograma());
        auto dados = empresas.buscar(empresa->codigo());
        QVERIFY(dados.has_value());
        // The CNPJ is stored before any window opens, since the file's first record starts with
        // it.
        dados->cgc = "11222333000181";
        QVERIFY(empresas.alterar(*dados).ok());
        auto& b = *empresa->banco();
        storage::Registro h = calc::horarioPadrao("001");
        // Marks 0 and 1 of each day from Monday to Friday set the single 08:00–12:00 pair.
        for (int dia = calc::Segunda; dia <= calc::Sexta; ++dia) {
            h.define(calc::campoMarcaDia(dia, 0), "08:00");
            h.define(calc::campoMarcaDia(dia, 1), "12:00");
        }
        QVERIFY(b.inserir("HORATRAB", h).ok());
        QVERIFY(b.inserir("PARAMETR", calc::parametrosPadrao("001")).ok());
        // The employee's schedule and parameters both point at code "001", inserted just above.
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "ANA"},
                                      {"DES_DOCTO", "00001"},
                                      {"PISCPF", "52998224725"},
                                      {"FAIXAHORARIO", "001"},
                                      {"PARAMETRO", "001"},
                                      {"ATIVO", true}})
                    .ok());
        // The marks go into the lot and into PONTOS together, and confirmar commits them.
        storage::Transacao t(b);
        LoteOriginais lote(b, {"zumbel", "REGISTROSZB.TXT", {}});
        for (const char* hora : {"08:00", "12:00"}) {
            QVERIFY(lote.inserir("00001", QDate(2026, 3, 2), hora).ok());
            QVERIFY(b.inserir("PONTOS",
                              {{"MATRICULA", "00001"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", hora}})
                        .ok());
        }
        QVERIFY(t.confirmar());
    }
    void cleanup() { empresa.reset(); }

    /// The identification typed is kept in the program folder; the file is written, unsigned, and the
    /// person is warned that it is.
    void geraSemAssinaturaEAvisa() {
        QTemporaryDir pasta;
        DialogoRoteiro dialogo;
        TfmAej janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Arquivo AEJ"));
        QCOMPARE(janela.campo("edNome")->text(), QStringLiteral("Cronvel"));
        janela.campoInicio()->definirData(QDate(2026, 3, 2));
        janela.campoFim()->definirData(QDate(2026, 3, 2));
        const QString arquivo = pasta.filePath("aej.txt");
        janela.definirEscolhaArquivo(
            [&](const QString&, const QString&, bool gravar) { return gravar ? arquivo : QString(); });
        clicar(janela, "...");
        QCOMPARE(QDir::fromNativeSeparators(janela.campo("edArquivo")->text()), arquivo);
        // Typed with punctuation, while the file's record 08 carries only the digits.
        janela.campo("edDocumento")->setText("11.444.777/0001-61");
        janela.campo("edRazao")->setText("KOVRA SISTEMAS LTDA");
        janela.campo("edEmail")->setText("suporte@kovra.example");
        clicar(janela, "&Gerar");
        QVERIFY2(dialogo.erros().isEmpty(), qPrintable(dialogo.erros().join('\n')));
        const QStringList avisos = dialogo.textos(DialogoRoteiro::Tipo::Aviso);
        QCOMPARE(avisos.size(), 1);
        QVERIFY(avisos.first().contains("NÃO foi assinado"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        QVERIFY(texto.startsWith("01|1|11222333000181|||PADARIA CENTRAL|2026-03-02|2026-03-02|"));
        QVERIFY(texto.contains("\r\n02|1|2|99999999999999999\r\n"));
        QVERIFY(texto.contains("\r\n08|Cronvel|" CRONVEL_VERSAO_TESTE "|1|11444777000161|KOVRA SISTEMAS LTDA|"
                               "suporte@kovra.example\r\n"));
        // Reading it back from the program database shows that the typed identification was stored
        // there.
        QCOMPARE(aej::lerPrograma(*empresa->sessao().bancoPrograma()).razao,
                 QStringLiteral("KOVRA SISTEMAS LTDA"));
    }

    /// Without the developer's identification nothing is written and the person is told what to fill.
    void semIdentificacaoDoProgramaNadaEGravado() {
        QTemporaryDir pasta;
        DialogoRoteiro dialogo;
        TfmAej janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2026, 3, 2));
        janela.campoFim()->definirData(QDate(2026, 3, 2));
        // The path is typed straight into the field, and the developer fields are left empty.
        janela.campo("edArquivo")->setText(pasta.filePath("aej.txt"));
        clicar(janela, "&Gerar");
        QCOMPARE(dialogo.erros().size(), 1);
        QVERIFY(dialogo.erros().first().contains("identificação do programa"));
        QVERIFY(!QFile::exists(pasta.filePath("aej.txt")));
    }

    void periodoInvertidoAvisa() {
        DialogoRoteiro dialogo;
        TfmAej janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2026, 3, 31));
        janela.campoFim()->definirData(QDate(2026, 3, 1));
        clicar(janela, "&Gerar");
        // The inverted period yields exactly this one warning.
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                 QStringList({QStringLiteral("Período final menor que período inicial!")}));
    }

private:
    // Rebuilt in init and dropped in cleanup, so every test starts from a fresh company.
    std::unique_ptr<teste::EmpresaTemporaria> empresa;
};

QTEST_MAIN(TstTfmAej)
#include "tst_tfmaej.moc"
