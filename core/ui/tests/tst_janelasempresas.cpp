/*
 * Tests the company selection list and the company register against a temporary program folder and
 * its program database, rebuilt in init for each test along with a fresh scripted dialog. The list
 * is either run through exec, with quandoModal acting inside it, or shown and clicked directly,
 * and its outcome is read from the result code and empresaEscolhida. Register tests insert, edit
 * and delete through the navigation bar. They then check the EMPRESA rows through p->empresas()
 * and the files in each company folder, which an insert fills from the template folder and a
 * deletion empties. One test opens a second connection to show that a save over a row changed
 * elsewhere is refused.
 */
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/storage/modelo.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/listaescolha.h"
#include "core/ui/tfmempresas.h"
#include "core/ui/tfmlistaempresas.h"
#include "janelamodal.h"
#include "testsupport/programatemporario.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;
using cronvel::teste::quandoModal;

namespace {

// File names only, sorted by name, so two folders compare equal when they hold the same files.
QStringList arquivos(const QString& pasta) { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

QStringList razoes(ProgramaTemporario& p) {
    QStringList lista;
    for (const Empresa& e : p.empresas().listar())
        lista << e.codigo + " " + e.razao;
    return lista;
}

} // namespace

class TstJanelasEmpresas : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramaTemporario> p;
    DialogoRoteiro dialogo;

    std::unique_ptr<TfmListaEmpresas> novaLista() {
        // The list is returned unshown; tests either exec it or show it themselves.
        return std::make_unique<TfmListaEmpresas>(p->bancoPrograma(), p->pasta(), dialogo);
    }
    std::unique_ptr<TfmEmpresas> novoCadastro() {
        auto j = std::make_unique<TfmEmpresas>(p->bancoPrograma(), p->pasta(), dialogo);
        j->show();
        // The register is shown and activated so that focus and simulated typing reach its fields.
        j->activateWindow();
        return j;
    }

private slots:
    void init() {
        p = std::make_unique<ProgramaTemporario>();
        QVERIFY(p->valido());
        dialogo = DialogoRoteiro();
    }
    void cleanup() { p.reset(); }

    void listaMostraRazoesEmOrdemComAsDicas() {
        // Created out of order (ZETA gets 001, ALFA 002), so the grid showing ALFA first proves it
        // sorts by razão, not by code.
        p->criarEmpresa("ZETA COMERCIO");
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novaLista();
        QTableView* g = j->lista()->grade();
        // Only the razão column is shown.
        QCOMPARE(g->model()->columnCount(), 1);
        QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QString("Razão"));
        QCOMPARE(g->model()->index(0, 0).data().toString(), QString("ALFA INDUSTRIA"));
        QCOMPARE(g->model()->index(1, 0).data().toString(), QString("ZETA COMERCIO"));
        QCOMPARE(g->toolTip(), QString("Duplo click para entrar em determinada empresa"));
        QCOMPARE(j->lista()->pesquisa()->toolTip(), QString("Digite o nome do Local para pesquisa"));
        QCOMPARE(j->lista()->pesquisa()->maxLength(), 30);
        QCOMPARE(j->findChild<QPushButton*>("btDados")->toolTip(),
                 QString("Caminho onde se encontram o banco de dados e diretório de imagens"));
        QCOMPARE(j->findChild<QPushButton*>("btEntrar")->text(), QString("&Entrar"));
        QCOMPARE(j->findChild<QPushButton*>("btCadastro")->text(), QString("&Cadastro"));
        QVERIFY(j->isModal());
    }

    void listaEscolheEmpresaPelaPesquisaEEnter() {
        p->criarEmpresa("ALFA INDUSTRIA");
        p->criarEmpresa("BETA SERVICOS");
        p->criarEmpresa("GAMA COMERCIO");
        auto j = novaLista();
        quandoModal<TfmListaEmpresas>([](TfmListaEmpresas* janela) {
            // Typing "be" and pressing Return picks the match and accepts the dialog, so exec
            // returns Accepted with BETA SERVICOS, code 002.
            QTest::keyClicks(janela->lista()->pesquisa(), "be");
            QTest::keyClick(janela->lista()->pesquisa(), Qt::Key_Return);
        });
        QCOMPARE(j->exec(), int(QDialog::Accepted));
        QVERIFY(j->empresaEscolhida().has_value());
        QCOMPARE(j->empresaEscolhida()->codigo, QString("002"));
        QCOMPARE(j->empresaEscolhida()->razao, QString("BETA SERVICOS"));
    }

    void listaEscolhePorDuploClique() {
        p->criarEmpresa("ALFA INDUSTRIA");
        p->criarEmpresa("BETA SERVICOS");
        auto j = novaLista();
        j->show();
        QTableView* g = j->lista()->grade();
        const QPoint ponto = g->visualRect(g->model()->index(1, 0)).center();
        // A single click first selects row 1; the double click on the same point then accepts, so
        // result() is read without exec.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
        QCOMPARE(j->result(), int(QDialog::Accepted));
        QCOMPARE(j->empresaEscolhida()->razao, QString("BETA SERVICOS"));
    }

    void listaEscapeFechaSemEmpresa() {
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novaLista();
        quandoModal<TfmListaEmpresas>(
            [](TfmListaEmpresas* janela) { QTest::keyClick(janela->lista()->pesquisa(), Qt::Key_Escape); });
        QCOMPARE(j->exec(), int(QDialog::Rejected));
        QVERIFY(!j->empresaEscolhida());
    }

    void entrarSemEmpresasEncerraOPrograma() {
        auto j = novaLista();
        // With no companies, entrar ends exec with the list's own EncerrarPrograma code.
        quandoModal<TfmListaEmpresas>([](TfmListaEmpresas* janela) { janela->entrar(); });
        QCOMPARE(j->exec(), int(TfmListaEmpresas::EncerrarPrograma));
        QVERIFY(!j->empresaEscolhida());
    }

    void dadosSemBaseModeloAvisaENaoMuda() {
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novaLista();
        int configuracoes = 0;
        // definirConfiguracoes replaces the settings window with this callback, whose return value
        // is the data folder chosen.
        j->definirConfiguracoes([&] {
            ++configuracoes;
            // The settings window ran; meanwhile a company appeared, and a folder without data was chosen.
            p->criarEmpresa("BETA SERVICOS");
            // A DADOS subfolder of the program folder, which holds no template base.
            return p->pasta() + "/DADOS";
        });
        j->dados();
        QCOMPARE(configuracoes, 1);
        // The folder is refused with one error and the list keeps its rows: still one, although
        // BETA was created meanwhile, so the list was not reread.
        QCOMPARE(dialogo.erros(), QStringList({"Não existe base de dados nesta unidade!"}));
        QCOMPARE(j->lista()->grade()->model()->rowCount(), 1);
    }

    void dadosComBaseModeloReabreALista() {
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novaLista();
        int configuracoes = 0;
        j->definirConfiguracoes([&] {
            ++configuracoes;
            p->criarEmpresa("BETA SERVICOS");
            // The program folder itself holds the template, so the list reopens and shows the new
            // company: 2 rows.
            return p->pasta();
        });
        j->dados();
        QCOMPARE(configuracoes, 1);
        QVERIFY(dialogo.mensagens().isEmpty());
        QCOMPARE(j->lista()->grade()->model()->rowCount(), 2);
        QVERIFY(j->cursor().aberto());
    }

    void cadastroFechaEReabreEmpresa() {
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novaLista();
        // The register the button opens by default: a company is added through it while the list has
        // let go of EMPRESA.
        bool listaFechada = false;
        quandoModal<TfmEmpresas>([&](TfmEmpresas* cadastro) {
            // Records whether the list's cursor was closed while the register ran; it must be open
            // again afterwards.
            listaFechada = !j->cursor().aberto();
            QVERIFY(cadastro->navegador()->incluir());
            QTest::keyClicks(cadastro->campo("Razao"), "beta servicos");
            QVERIFY(cadastro->navegador()->gravar());
            // btRetorna closes the register, which ends its modal run and returns control to the
            // click below.
            cadastro->findChild<QPushButton*>("btRetorna")->click();
        });
        j->findChild<QPushButton*>("btCadastro")->click();
        QVERIFY(listaFechada);
        QVERIFY(j->cursor().aberto());
        QCOMPARE(j->lista()->grade()->model()->rowCount(), 2);
        // The company added in the register took code 002.
        QCOMPARE(razoes(*p), QStringList({"001 ALFA INDUSTRIA", "002 BETA SERVICOS"}));
    }

    void cadastroIncluiComCodigoEModelo() {
        auto j = novoCadastro();
        // Waiting for activation lets the focus check below pass.
        QVERIFY(QTest::qWaitForWindowActive(j.get()));
        // The program database is empty, so no code shows before an insert.
        QCOMPARE(j->campo("Codigo")->text(), QString());
        QVERIFY(j->campo("Codigo")->isReadOnly());
        QCOMPARE(j->campo("Razao")->maxLength(), 40);
        QCOMPARE(j->campo("Cgc")->maxLength(), 20);

        // Clicking the bar's Incluir button, rather than calling incluir, also moves focus to
        // Razao.
        j->navegador()->botao(BotaoNavegacao::Incluir)->click();
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Incluindo);
        QCOMPARE(j->campo("Codigo")->text(), QString("001"));
        QCOMPARE(QApplication::focusWidget(), j->campo("Razao"));
        QTest::keyClicks(j->campo("Razao"), "empresa nova ltda");
        QTest::keyClicks(j->campo("Cgc"), "12.345.678/0001-90");
        QTest::keyClicks(j->campo("Cidade"), "Curitiba");
        QCOMPARE(j->campo("Razao")->text(), QString("EMPRESA NOVA LTDA"));
        j->navegador()->botao(BotaoNavegacao::Gravar)->click();
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Navegando);
        QVERIFY(dialogo.mensagens().isEmpty());

        const auto empresa = p->empresas().buscar("001");
        QVERIFY(empresa.has_value());
        QCOMPARE(empresa->razao, QString("EMPRESA NOVA LTDA"));
        QCOMPARE(empresa->cgc, QString("12.345.678/0001-90"));
        QCOMPARE(empresa->cidade, QString("Curitiba"));
        // The insert copied every file of the template folder into the new company's folder.
        const QStringList modelo = arquivos(storage::modelo::pasta(p->pasta()));
        QVERIFY(!modelo.isEmpty());
        QCOMPARE(arquivos(pasta::empresa(p->pasta(), "001")), modelo);

        QVERIFY(j->navegador()->incluir());
        QCOMPARE(j->campo("Codigo")->text(), QString("002"));
        // Cancelling the second insert creates neither a folder nor a row for 002.
        j->navegador()->cancelar();
        QVERIFY(!QDir(pasta::empresa(p->pasta(), "002")).exists());
        QCOMPARE(razoes(*p), QStringList({"001 EMPRESA NOVA LTDA"}));
    }

    void cadastroComTodosOsCodigosOcupadosNaoInclui() {
        auto banco = p->bancoPrograma();
        {
            storage::Transacao t(*banco);
            // Every code from 001 to 999 is filled in one transaction, so no free code is left.
            for (int n = 1; n <= 999; ++n)
                banco->inserir("EMPRESA", {{"Codigo", QString("%1").arg(n, 3, 10, QChar('0'))}, {"Razao", "X"}});
            QVERIFY(t.confirmar());
        }
        auto j = novoCadastro();
        // As in the simple registers, a full table makes incluir fail silently and stay in
        // Navegando.
        QVERIFY(!j->navegador()->incluir());
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Navegando);
        QVERIFY(dialogo.mensagens().isEmpty());
    }

    void cadastroAlteraSemTocarNaPasta() {
        p->criarEmpresa("ALFA INDUSTRIA");
        const QString pastaEmpresa = pasta::empresa(p->pasta(), "001");
        // An extra NOTA.TXT in the company folder shows that an edit neither recopies the template
        // nor removes files.
        QFile extra(QDir(pastaEmpresa).filePath("NOTA.TXT"));
        QVERIFY(extra.open(QIODevice::WriteOnly));
        extra.close();
        const QStringList antes = arquivos(pastaEmpresa);
        auto j = novoCadastro();
        j->campo("Endereco")->setFocus();
        // Typing in a field puts the bar into Editando without pressing Editar.
        QTest::keyClicks(j->campo("Endereco"), "Rua Um, 10");
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Editando);
        QVERIFY(j->navegador()->gravar());
        QCOMPARE(p->empresas().buscar("001")->endereco, QString("Rua Um, 10"));
        QCOMPARE(arquivos(pastaEmpresa), antes);
    }

    void cadastroNaoGravaPorCimaDeOutraEstacao() {
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novoCadastro();
        j->campo("Endereco")->setFocus();
        QTest::keyClicks(j->campo("Endereco"), "Rua Um, 10");
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Editando);
        // Meanwhile another workstation, on a connection of its own, changes the same company.
        {
            // A second connection to the same folder's program database stands in for another
            // workstation; it closes at the end of the block.
            auto outra = storage::Banco::abrir(p->pasta(), storage::Lugar::Programa);
            QVERIFY(outra);
            const auto linha = outra.valor()->consulta("EMPRESA", "SELECT rowid FROM EMPRESA WHERE Codigo = '001'");
            QVERIFY(linha && linha->size() == 1);
            // Row 001 is found by rowid and its Cidade changed through that other connection.
            QVERIFY(outra.valor()->editar("EMPRESA", linha->first().rowid(), {{"Cidade", "SANTOS"}}).ok());
        }
        // limpar drops the texts recorded so far, so the check below sees only the save's error.
        dialogo.limpar();
        // The save is refused with the fixed mensagemAlteradoEmOutraEstacao text; this edit's
        // address is not stored, the other change is kept, and the bar stays in Editando.
        QVERIFY(!j->navegador()->gravar());
        QCOMPARE(dialogo.erros(), QStringList{storage::Banco::mensagemAlteradoEmOutraEstacao()});
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Editando);
        QCOMPARE(p->empresas().buscar("001")->endereco, QString());
        QCOMPARE(p->empresas().buscar("001")->cidade, QString("SANTOS"));
        // Read again, the change goes in over the other workstation's, which stays.
        j->navegador()->cancelar();
        // cancelar rereads the row, bringing in SANTOS.
        QCOMPARE(j->campo("Cidade")->text(), QString("SANTOS"));
        j->campo("Endereco")->setFocus();
        QTest::keyClicks(j->campo("Endereco"), "Rua Um, 10");
        QVERIFY(j->navegador()->gravar());
        QCOMPARE(p->empresas().buscar("001")->endereco, QString("Rua Um, 10"));
        QCOMPARE(p->empresas().buscar("001")->cidade, QString("SANTOS"));
    }

    void cadastroExcluiComConfirmacao_data() {
        QTest::addColumn<bool>("resposta");
        QTest::newRow("Sim: linha e arquivos saem, a pasta fica") << true;
        QTest::newRow("Não: nada muda") << false;
    }
    void cadastroExcluiComConfirmacao() {
        QFETCH(bool, resposta);
        p->criarEmpresa("ALFA INDUSTRIA");
        p->criarEmpresa("BETA SERVICOS");
        const QString pastaBeta = pasta::empresa(p->pasta(), "002");
        const QStringList arquivosBeta = arquivos(pastaBeta);
        const QStringList arquivosAlfa = arquivos(pasta::empresa(p->pasta(), "001"));
        QVERIFY(!arquivosBeta.isEmpty());

        auto j = novoCadastro();
        // ultimo moves to the last company, BETA, with code 002.
        j->navegador()->ultimo();
        QCOMPARE(j->campo("Razao")->text(), QString("BETA SERVICOS"));
        // The answer is set before the click because the question is asked during the click.
        dialogo.responder(resposta);
        j->navegador()->botao(BotaoNavegacao::Excluir)->click();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList({"Excluir registro?"}));
        if (resposta) {
            QCOMPARE(razoes(*p), QStringList({"001 ALFA INDUSTRIA"}));
            // Yes removes the row and empties the folder but keeps the folder itself; the form
            // moves back to ALFA.
            QVERIFY(QDir(pastaBeta).exists());
            QVERIFY(arquivos(pastaBeta).isEmpty());
            QCOMPARE(j->campo("Razao")->text(), QString("ALFA INDUSTRIA"));
            // The freed code is taken again and its folder receives the template once more.
            QVERIFY(j->navegador()->incluir());
            QCOMPARE(j->campo("Codigo")->text(), QString("002"));
            QTest::keyClicks(j->campo("Razao"), "gama");
            QVERIFY(j->navegador()->gravar());
            // The new company takes code 002 again and refills that same folder with the same
            // template files.
            QCOMPARE(arquivos(pastaBeta), arquivosBeta);
        } else {
            QCOMPARE(razoes(*p), QStringList({"001 ALFA INDUSTRIA", "002 BETA SERVICOS"}));
            QCOMPARE(arquivos(pastaBeta), arquivosBeta);
        }
        // ALFA's folder is untouched in both rows.
        QCOMPARE(arquivos(pasta::empresa(p->pasta(), "001")), arquivosAlfa);
    }

    void retornaFechaAbandonandoAEdicao() {
        p->criarEmpresa("ALFA INDUSTRIA");
        auto j = novoCadastro();
        QTest::keyClicks(j->campo("Cidade"), "X");
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Editando);
        // btRetorna hides the register and drops the pending edit, so the typed Cidade is never
        // saved.
        j->findChild<QPushButton*>("btRetorna")->click();
        QVERIFY(!j->isVisible());
        QCOMPARE(j->navegador()->estado(), EstadoEdicao::Navegando);
        QCOMPARE(p->empresas().buscar("001")->cidade, QString());
    }
};

// QTEST_MAIN creates the application and runs the private slots, each wrapped by init and cleanup.
QTEST_MAIN(TstJanelasEmpresas)
#include "tst_janelasempresas.moc"
