/*
 * Checks the PDF renderer end to end by building a listing with montarListagem, printing it with
 * imprimirPdf and reading it back through the pdftotext tool. The extracted page count and texts
 * are then compared with the Documento's own pages. A second test checks the usable width in
 * landscape, and that writing into a folder that does not exist returns a failing Status with a
 * message.
 */
#include "reports/documento.h"
#include "reports/renderizador.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace cronvel;
using namespace cronvel::relatorios;

namespace {
/// The text of a PDF as pdftotext reads it, page by page (pages split by form feeds).
QStringList paginasDoPdf(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // A timeout of 30 s or a nonzero exit gives an empty list, so the caller's page-count
    // comparison fails before any page is indexed.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // A form feed after the last page leaves a blank entry after the split; dropping blank tails
    // keeps the size equal to the number of pages compared later.
    while (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}
} // namespace

class TstRenderizador : public QObject {
    Q_OBJECT
private slots:
    void pdfTrazCabecalhosLinhasEPaginas() {
        QList<QStringList> linhas;
        // 70 rows are more than one portrait page holds, as the next check demands; codes are
        // zero-padded to five digits, so 1 becomes "00001".
        for (int i = 1; i <= 70; ++i)
            linhas << QStringList{QString("%1").arg(i, 5, 10, QChar('0')), QString("JOSÉ DA CONCEIÇÃO %1").arg(i)};
        const Documento d = montarListagem({"Cargos", "INDÚSTRIA ÁGUIA", QDateTime(QDate(2025, 1, 2), QTime(8, 5)), ""},
                                           Orientacao::Retrato, {{"Código", 20}, {"Descrição", 100}}, linhas);
        QVERIFY(d.paginas.size() >= 2);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("cargos.pdf");
        QVERIFY(imprimirPdf(d, arquivo).ok());
        const QStringList paginas = paginasDoPdf(arquivo);
        QCOMPARE(paginas.size(), d.paginas.size());
        QVERIFY(paginas[0].contains("Cargos"));
        // The page number may carry one extra padding blank, so both spacings are accepted.
        QVERIFY(paginas[0].contains("Página: 1") || paginas[0].contains("Página:  1"));
        QVERIFY(paginas[0].contains("INDÚSTRIA ÁGUIA"));
        QVERIFY(paginas[0].contains("02/01/2025 08:05"));
        QVERIFY(paginas[0].contains("Descrição"));
        QVERIFY(paginas[0].contains("JOSÉ DA CONCEIÇÃO 1"));
        QVERIFY(paginas[1].contains("Página:  2") || paginas[1].contains("Página: 2"));
        QVERIFY(paginas.join("").contains("JOSÉ DA CONCEIÇÃO 70"));
    }

    void paisagemEFalhaDeGravacao() {
        Documento d = montarListagem({"Teste", "", QDateTime::currentDateTime(), ""}, Orientacao::Paisagem,
                                     {{"A", 250}}, {{"largo"}});
        QCOMPARE(d.larguraUtil(), 277.0);
        QTemporaryDir dir;
        QVERIFY(imprimirPdf(d, dir.filePath("paisagem.pdf")).ok());
        // The nested folders do not exist inside the temporary folder, so the write must fail and
        // its error must carry the message.
        const Status falha = imprimirPdf(d, dir.filePath("nao/existe/x.pdf"));
        QVERIFY(!falha.ok());
        QVERIFY(falha.erro().contains("Não foi possível gravar"));
    }
};

QTEST_MAIN(TstRenderizador)
#include "tst_renderizador.moc"
