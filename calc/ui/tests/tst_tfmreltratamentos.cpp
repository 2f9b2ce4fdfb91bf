/*
 * Checks the report and CSV export of punch treatments. init records two treatments for one
 * employee with a three-part author: a disregarded 12:00 punch in March and an inserted one in
 * April. The tests fill the period fields and press buttons by their text. definirSaida and
 * definirEscolhaArquivo replace the preview and the file box, so the tests can read the detail
 * bands, the written file and the DialogoRoteiro messages.
 */
#include "calc/ui/tfmreltratamentos.h"
#include "core/dialogoroteiro.h"
#include "core/tratamentos.h"
#include "core/ui/campomascarado.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace cronvel;

class TstRelTratamentos : public QObject {
    Q_OBJECT

    static void clicar(TfmRelTratamentos& janela, const QString& texto) {
        // Clicks every button whose text matches, including the & mnemonic, going through the
        // button's own clicked signal.
        for (auto* botao : janela.findChildren<QPushButton*>())
            if (botao->text() == texto)
                botao->click();
    }

    /// The detail lines of the document the window produced; nothing when it produced none.
    static std::optional<QList<QStringList>> gerar(TfmRelTratamentos& janela) {
        std::optional<QList<QStringList>> linhas;
        janela.definirSaida([&](const relatorios::Documento& doc) {
            // emplace records that a document arrived even with no detail bands, so an empty
            // report and no report differ.
            linhas.emplace();
            for (const auto& f : doc.faixas(relatorios::Faixa::Tipo::Detalhe))
                *linhas << f.textos();
        });
        clicar(janela, QStringLiteral("R&elatório"));
        return linhas;
    }

private slots:
    // Only the March treatment falls in the period the tests use. The April one checks that dates
    // outside the period are left out.
    void init() {
        empresa = std::make_unique<teste::EmpresaTemporaria>("PADARIA CENTRAL");
        QVERIFY(empresa->valido());
        auto& b = *empresa->banco();
        QVERIFY(b.inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00001"}, {"ATIVO", true}}).ok());
        QVERIFY(
            registrarTratamentos(b, Autor{"Operador", "caio", "balcao"},
                                 {{"00001",
                                   QDate(2026, 3, 2),
                                   "12:00",
                                   {},
                                   TipoTratamento::Desconsiderada,
                                   "Marcação indevida"},
                                  {"00001", QDate(2026, 4, 2), {}, "12:00", TipoTratamento::Inserida, "x"}})
                .ok());
    }
    void cleanup() { empresa.reset(); }

    // A March-only period gives one line. Columns 0 to 6 are date, matrícula, name, the original
    // time, an empty time, the treatment type and its reason. Columns 7 to 9 hold the author's
    // three parts, and later columns are not compared.
    void relatorioDoPeriodo() {
        DialogoRoteiro dialogo;
        TfmRelTratamentos janela(empresa->sessao(), dialogo);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Tratamentos de marcações"));
        janela.campoInicio()->definirData(QDate(2026, 3, 1));
        janela.campoFim()->definirData(QDate(2026, 3, 31));
        const auto linhas = gerar(janela);
        QVERIFY(linhas.has_value());
        QCOMPARE(linhas->size(), 1);
        QCOMPARE(linhas->first().mid(0, 7), QStringList({"02/03/2026", "00001", "ANA", "12:00", "",
                                                         "Desconsideração", "Marcação indevida"}));
        QCOMPARE(linhas->first().mid(7, 3), QStringList({"Operador", "caio", "balcao"}));
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    // An end before the start gives one Aviso and never calls the output.
    void periodoInvertidoAvisaENadaSai() {
        DialogoRoteiro dialogo;
        TfmRelTratamentos janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2026, 3, 31));
        janela.campoFim()->definirData(QDate(2026, 3, 1));
        QVERIFY(!gerar(janela).has_value());
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
                 QStringList({QStringLiteral("Período final menor que período inicial!")}));
    }

    // The chooser lambda returns a path inside the temporary folder, so no file box opens. After
    // two non-empty lines are read back, the second is the March treatment in semicolon-separated
    // fields, and the export shows one Informacao message.
    void csvNoArquivoEscolhido() {
        QTemporaryDir pasta;
        DialogoRoteiro dialogo;
        TfmRelTratamentos janela(empresa->sessao(), dialogo);
        janela.campoInicio()->definirData(QDate(2026, 3, 1));
        janela.campoFim()->definirData(QDate(2026, 3, 31));
        const QString arquivo = pasta.filePath("trilha.csv");
        janela.definirEscolhaArquivo([&] { return arquivo; });
        clicar(janela, QStringLiteral("&CSV..."));
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        const QStringList linhas = QString::fromUtf8(lido.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 2);
        QVERIFY(linhas[1].startsWith(
            QStringLiteral("02/03/2026;00001;ANA;12:00;;Desconsideração;Marcação indevida;"
                           "Operador;caio;balcao;")));
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Informacao).size(), 1);

        // Giving up the file box writes nothing; a folder that cannot take the file is told.
        QFile::remove(arquivo);
        janela.definirEscolhaArquivo([] { return QString(); });
        clicar(janela, QStringLiteral("&CSV..."));
        QVERIFY(!QFile::exists(arquivo));
        // A path whose folders do not exist makes the write fail. The failure is reported as one
        // Erro mentioning that the file could not be written.
        janela.definirEscolhaArquivo([&] { return pasta.filePath("nao/existe/trilha.csv"); });
        clicar(janela, QStringLiteral("&CSV..."));
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Erro).size(), 1);
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Erro).first().contains("Não foi possível gravar"));
    }

private:
    std::unique_ptr<teste::EmpresaTemporaria> empresa;
};

QTEST_MAIN(TstRelTratamentos)
#include "tst_tfmreltratamentos.moc"
