// "Utilitários > Importar pontos de arquivo AFD" of the main window, from the menu entry to PONTOS.
#include "intake/importaafd.h"
#include "intake/ui/janelasintake.h"
#include "intake/ui/visaodia.h"

#include "core/dialogoroteiro.h"
#include "core/ui/programa.h"
#include "core/ui/tests/janelamodal.h"
#include "core/ui/tfmprincipal.h"
#include "testsupport/programatemporario.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace cronvel;
using namespace cronvel::intake::ui;

namespace {

/// A REP-C file of 671 (check digits as those clocks write them) of employer 11.222.333/0001-81: ANA
/// (CPF 529.982.247-25) at 07:58 and 12:02, BRUNO (PIS 120.56412.54-5) at 08:01 and, at 08:05, a
/// person the register does not know (CPF 012.345.678-90), all on 03/11/2026.
const QString afdPequeno = QStringLiteral(CRONVEL_AFD_PEQUENO);

} // namespace

// Each test gets its own temporary program, created in init and dropped in cleanup. The company's
// CNPJ matches the AFD's employer, and the two employees' PISCPF values match ANA's CPF and
// BRUNO's PIS in the file.
class TstImportaAfdUi : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::ProgramaTemporario> programa;
    // cleanup resets the session before the program, so the session closes while the program's
    // files still exist.
    std::unique_ptr<Sessao> sessao;

    // Lists every punch as "registration dd/MM/yyyy hh:mm", sorted by the query, so the comparison
    // does not depend on insertion order.
    QStringList pontos() const {
        QStringList r;
        const auto lidos = sessao->bancoEmpresa()->consulta(
            "PONTOS", "SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY MATRICULA, DIA, HORABATIDA");
        for (const auto& p : lidos.valor())
            r << p.texto("MATRICULA") + ' ' + p.data("DIA").toString("dd/MM/yyyy") + ' ' +
                     p.texto("HORABATIDA");
        return r;
    }

    // Returns the first action anywhere under the window whose text matches exactly, or nullptr.
    static QAction* acaoDoMenu(QWidget& janela, const QString& texto) {
        for (QAction* a : janela.findChildren<QAction*>())
            if (a->text() == texto)
                return a;
        return nullptr;
    }

    /// Picks `arquivo` in the file dialog the action opens.
    static void escolherNoDialogo(const QString& arquivo) {
        // The handler is armed before the action is triggered, because the dialog's exec would
        // otherwise block the test. The cast is needed because QFileDialog declares accept as
        // protected. The call still dispatches to QFileDialog's override.
        teste::quandoModal<QFileDialog>([arquivo](QFileDialog* d) {
            d->selectFile(arquivo);
            static_cast<QDialog*>(d)->accept();
        });
    }

private slots:
    void init() {
        programa = std::make_unique<teste::ProgramaTemporario>();
        QVERIFY(programa->valido());
        const QString codigo = programa->criarEmpresa("EMPRESA TESTE");
        {
            auto aberta = abrirSessao(programa->caminhos(), codigo);
            QVERIFY(aberta.ok());
            auto empresas =
                aberta.valor()->bancoPrograma()->consulta("EMPRESA", "SELECT rowid, * FROM EMPRESA");
            QVERIFY(empresas.ok() && !empresas->isEmpty());
            QVERIFY(aberta.valor()
                        ->bancoPrograma()
                        ->editar("EMPRESA", empresas->first().rowid(), {{"Cgc", "11.222.333/0001-81"}})
                        .ok());
        }
        auto aberta = abrirSessao(programa->caminhos(), codigo);
        QVERIFY(aberta.ok());
        sessao = std::move(aberta.valor());
        auto& banco = *sessao->bancoEmpresa();
        QVERIFY(
            banco
                .inserir(
                    "ARQUIVO",
                    {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00001"}, {"PISCPF", "52998224725"}, {"ATIVO", true}})
                .ok());
        QVERIFY(banco
                    .inserir("ARQUIVO", {{"NOM_USER", "BRUNO"},
                                         {"DES_DOCTO", "00002"},
                                         {"PISCPF", "12056412545"},
                                         {"ATIVO", true}})
                    .ok());
        // Empties PONTOS so each test starts with no punches, whatever the new company holds.
        QVERIFY(banco.executa("PONTOS", "DELETE FROM PONTOS").ok());
    }
    void cleanup() {
        sessao.reset();
        programa.reset();
    }

    void menuImportaOAfdEscolhidoParaOsPontosDaEmpresa() {
        // The file is chosen from a copy: the import must leave what it reads as it was.
        const QString arquivo = QDir(programa->pasta()).filePath("afd_rep_c.txt");
        QVERIFY(QFile::copy(afdPequeno, arquivo));
        QFile original(afdPequeno);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray conteudo = original.readAll();

        DialogoRoteiro dialogo;
        // The real main window plus registrarJanelasIntake gives the same menu path a user takes.
        auto janela = criarJanelaPrincipal(*sessao, dialogo);
        registrarJanelasIntake(*janela);
        auto* visao = qobject_cast<VisaoDia*>(janela->abas()->widget(0));
        QVERIFY(visao);
        QAction* acao = acaoDoMenu(*janela, "Importar pontos de arquivo AFD");
        QVERIFY(acao);
        QVERIFY(acao->isVisible());

        escolherNoDialogo(arquivo);
        acao->trigger();

        QCOMPARE(dialogo.erros(), QStringList());
        // The three punches belong to the two registered employees. The 08:05 punch of the unknown
        // person is not stored.
        QCOMPARE(pontos(),
                 QStringList({"00001 03/11/2026 07:58", "00001 03/11/2026 12:02", "00002 03/11/2026 08:01"}));
        const QStringList informado = dialogo.textos(DialogoRoteiro::Tipo::Informacao);
        QCOMPARE(informado.size(), 1);
        const QStringList relatorio = informado[0].split('\n');
        // The report starts with the file's native path, then one counter per line.
        QCOMPARE(relatorio.mid(0, 6),
                 QStringList({QDir::toNativeSeparators(arquivo), "  Pontos importados: 3",
                              "  Já importados: 0", "  Pessoa desconhecida: 1", "  Registros danificados: 0",
                              "  Outros tipos de registro: 0"}));
        // The unknown person is listed with only the last 3 digits of the CPF shown.
        QVERIFY2(informado[0].contains("********890"), qPrintable(informado[0]));
        QVERIFY(!informado[0].contains("01234567890"));
        // With one file, the note and the message come from the same joined list, so they are
        // equal.
        QCOMPARE(visao->nota()->toPlainText(), informado[0]);
        // The raw file is kept unchanged in the company's AFD folder.
        const QDir guarda(intake::pastaAfd(programa->pasta(), sessao->codigoEmpresa()));
        const QStringList guardados = guarda.entryList(QDir::Files);
        QCOMPARE(guardados.size(), 1);
        QFile guardado(guarda.filePath(guardados[0]));
        QVERIFY(guardado.open(QIODevice::ReadOnly));
        QCOMPARE(guardado.readAll(), conteudo);
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        QCOMPARE(lido.readAll(), conteudo);

        // The same file again adds nothing.
        dialogo.limpar();
        escolherNoDialogo(arquivo);
        acao->trigger();
        QCOMPARE(dialogo.erros(), QStringList());
        QCOMPARE(pontos().size(), 3);
        QVERIFY2(dialogo.textos(DialogoRoteiro::Tipo::Informacao).value(0).contains("  Pontos importados: 0"),
                 qPrintable(dialogo.textos(DialogoRoteiro::Tipo::Informacao).join('|')));
    }

    void dialogoCanceladoNaoImportaNada() {
        DialogoRoteiro dialogo;
        auto janela = criarJanelaPrincipal(*sessao, dialogo);
        registrarJanelasIntake(*janela);
        QAction* acao = acaoDoMenu(*janela, "Importar pontos de arquivo AFD");
        QVERIFY(acao);
        // Rejecting gives an empty file list, so importarAfd returns before importing, messaging
        // or touching the note.
        teste::quandoModal<QFileDialog>([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
        acao->trigger();
        QVERIFY(pontos().isEmpty());
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Informacao).isEmpty());
        QCOMPARE(dialogo.erros(), QStringList());
    }
};

QTEST_MAIN(TstImportaAfdUi)
#include "tst_importaafdui.moc"
