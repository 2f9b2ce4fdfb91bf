/*
 * Tests the employee tab over a temporary company. Each test gets a fresh database holding one
 * work schedule and one job, an open cursor on ARQUIVO and a shown tab. The scripted dialog
 * records every message and answers questions from a queue filled beforehand. The tests drive the
 * tab through its navigator, typing into fields with QTest and emitting the signals a person would
 * trigger. They then check the fields, the navigator state, the dialog texts and the row counts in
 * the database.
 */
#include "core/dialogoroteiro.h"
#include "core/storage/cursor.h"
#include "core/ui/abafuncionarios.h"
#include "core/ui/barranavegacao.h"
#include "janelamodal.h"
#include "testsupport/empresatemporaria.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

class TstAbaFuncionarios : public QObject {
    Q_OBJECT

    std::unique_ptr<EmpresaTemporaria> e;
    // The tab holds a reference to this cursor, and the cursor one to the company's database;
    // cleanup destroys them in reverse order.
    std::unique_ptr<storage::Cursor> cursor;
    std::unique_ptr<AbaFuncionarios> aba;
    DialogoRoteiro dialogo;

    // Counts by reading every row of the table.
    int contar(const QString& tabela) {
        return int(e->banco()->consulta(tabela, QString("SELECT * FROM %1").arg(tabela)).valor().size());
    }
    void digitar(QLineEdit* campo, const QString& texto) {
        // Focus and select-all come first, so the typed text replaces the field's content instead
        // of being added to it.
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }
    void incluir(const QString& matricula, const QString& nome) {
        QVERIFY(aba->navegador()->incluir());
        digitar(aba->campoMatricula(), matricula);
        // keyClicks does not finish the edit, so editingFinished is emitted by hand. That is when
        // the matrícula is checked and formatted, for example "42" becoming "00042".
        emit aba->campoMatricula()->editingFinished();
        digitar(aba->campoNome(), nome);
    }

private slots:
    void init() {
        e = std::make_unique<EmpresaTemporaria>();
        QVERIFY(e->valido());
        // A new scripted dialog for each test, so queued answers and recorded messages do not
        // carry over between tests.
        dialogo = DialogoRoteiro();
        QVERIFY(e->banco()->inserir("HORATRAB", {{"CODIGO", "001"}, {"DESCRICAO", "COMERCIAL"}}).ok());
        QVERIFY(e->banco()->inserir("CARGOS", {{"CODIGO", "001"}, {"DESCRICAO", "TORNEIRO"}}).ok());
        cursor = std::make_unique<storage::Cursor>(e->banco(), "ARQUIVO");
        QVERIFY(cursor->abrir().ok());
        aba = std::make_unique<AbaFuncionarios>(e->sessao(), *cursor, dialogo);
        aba->show();
        aba->activateWindow();
    }
    void cleanup() {
        aba.reset();
        cursor.reset();
        e.reset();
    }

    // The matrícula is padded to five digits, the schedule defaults to the only one, and saving
    // sets STATUS to "Ok" and ATIVO.
    void incluirPreencheAMatriculaEGrava() {
        incluir("42", "MARIA DA SILVA");
        QCOMPARE(aba->campoMatricula()->text(), QString("00042"));
        QCOMPARE(aba->escolha("FAIXAHORARIO")->currentText(), QString("COMERCIAL"));
        aba->escolha("CARGO")->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, so the test emits it the way a person's
        // choice would.
        emit aba->escolha("CARGO")->activated(0);
        QVERIFY(aba->navegador()->gravar());
        QVERIFY(dialogo.erros().isEmpty());
        const storage::Registro r = cursor->atual();
        QCOMPARE(r.texto("DES_DOCTO"), QString("00042"));
        QCOMPARE(r.texto("NOM_USER"), QString("MARIA DA SILVA"));
        QCOMPARE(r.texto("FAIXAHORARIO"), QString("001"));
        QCOMPARE(r.texto("CARGO"), QString("001"));
        QCOMPARE(r.texto("STATUS"), QString("Ok"));
        QVERIFY(r.flag("ATIVO"));
        // Leaving right after a save succeeds, since nothing is pending.
        QVERIFY(aba->sairDaAba());
    }

    // The second save is refused for the repeated name. The navigator stays in Incluindo with the
    // typed matrícula, and a changed name then saves.
    void nomeRepetidoMostraMensagemEFicaEmEdicao() {
        incluir("1", "JOSE SOUZA");
        QVERIFY(aba->navegador()->gravar());
        incluir("2", "JOSE SOUZA");
        QVERIFY(!aba->navegador()->gravar());
        QCOMPARE(dialogo.erros(), QStringList{"Nome do funcionário já cadastrado!"});
        QCOMPARE(aba->navegador()->estado(), EstadoEdicao::Incluindo);
        QCOMPARE(aba->campoMatricula()->text(), QString("00002"));
        digitar(aba->campoNome(), "JOSE SOUZA FILHO");
        QVERIFY(aba->navegador()->gravar());
        QCOMPARE(contar("ARQUIVO"), 2);
    }

    // A trigger stands for a database failure. The message carries the fixed prefix and the
    // engine's text, nothing is stored, and the typed name stays.
    void outraFalhaDoBancoMostraACausaEFicaEmEdicao() {
        // The engine refuses every new employee for a reason that is neither the key nor an empty field.
        QVERIFY(e->banco()
                    ->executa("ARQUIVO", "CREATE TRIGGER recusa BEFORE INSERT ON ARQUIVO "
                                         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                    .ok());
        incluir("7", "CARLA");
        QVERIFY(!aba->navegador()->gravar());
        QCOMPARE(dialogo.erros().size(), 1);
        const QString mensagem = dialogo.erros()[0];
        QVERIFY2(mensagem.startsWith("Erro no banco de dados:\n\n"), qPrintable(mensagem));
        QVERIFY2(mensagem.contains("disco cheio"), qPrintable(mensagem));
        QCOMPARE(aba->navegador()->estado(), EstadoEdicao::Incluindo);
        QCOMPARE(aba->campoNome()->text(), QString("CARLA"));
        QCOMPARE(contar("ARQUIVO"), 0);
    }

    void matriculaRepetidaMostraMensagemEFicaEmEdicao() {
        incluir("7", "ANA LIMA");
        QVERIFY(aba->navegador()->gravar());
        // "7" again becomes 00007, which is refused for belonging to ANA.
        incluir("7", "BRUNO LIMA");
        QVERIFY(!aba->navegador()->gravar());
        QCOMPARE(dialogo.erros(), QStringList{"Matrícula já cadastrada para outro funcionário!"});
        QCOMPARE(aba->navegador()->estado(), EstadoEdicao::Incluindo);
        digitar(aba->campoMatricula(), "8");
        emit aba->campoMatricula()->editingFinished();
        QVERIFY(aba->navegador()->gravar());
        QCOMPARE(contar("ARQUIVO"), 2);
        // Editing an employee to take the other's matrícula is refused the same way.
        QVERIFY(aba->navegador()->editar());
        digitar(aba->campoMatricula(), "7");
        emit aba->campoMatricula()->editingFinished();
        QVERIFY(!aba->navegador()->gravar());
        QCOMPARE(dialogo.erros().size(), 2);
        QCOMPARE(aba->navegador()->estado(), EstadoEdicao::Editando);
    }

    void matriculaInvalidaAvisaENaoGrava() {
        // An empty matrícula is refused already at editingFinished, and the field shows 00000. The
        // following gravar leaves the navigator in Navegando with no row stored.
        incluir("", "ANA");
        QCOMPARE(dialogo.erros(), QStringList{"\"\" não é válido como matrícula! Deve estar entre 1 e 65279!"});
        QCOMPARE(aba->campoMatricula()->text(), QString("00000"));
        aba->navegador()->gravar();
        QCOMPARE(aba->navegador()->estado(), EstadoEdicao::Navegando);
        QCOMPARE(contar("ARQUIVO"), 0);
    }

    void excluirComLancamentos() {
        incluir("7", "PEDRO");
        QVERIFY(aba->navegador()->gravar());
        QVERIFY(e->banco()->inserir("PONTOS", {{"MATRICULA", "00007"}, {"DIA", QDate(2025, 2, 3)}, {"HORABATIDA", "07:58"}}).ok());
        // Answers are queued in the order asked: first confirm the deletion, then confirm deleting
        // the employee's marks.
        dialogo.responder(true); // Excluir registro?
        dialogo.responder(true); // apagar os lançamentos
        QVERIFY(aba->navegador()->excluir());
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).last(),
                 QString("Deseja apagar os lancamentos para o funcionário\n\n00007 PEDRO?"));
        QCOMPARE(contar("ARQUIVO"), 0);
        QCOMPARE(contar("PONTOS"), 0);
    }

    void duploCliqueNaFotoEscolheFotoENoGrupoContaFuncionarios() {
        QVERIFY(QDir().mkpath(e->sessao().pastaFotos()));
        QImage imagem(10, 13, QImage::Format_RGB32);
        imagem.fill(Qt::blue);
        for (const char* nome : {"ana.png", "ana2.png"})
            QVERIFY(imagem.save(e->sessao().pastaFotos() + nome));
        // Inserted straight into the database, so the cursor and the tab are refreshed before the
        // photo can show.
        QVERIFY(e->banco()->inserir("ARQUIVO", {{"DES_DOCTO", "00005"}, {"NOM_USER", "ANA"}, {"IMAGEM", "ana.png"}}).ok());
        cursor->atualizar();
        aba->recarregar();
        QVERIFY(aba->foto()->isVisible());
        QVERIFY(!aba->foto()->pixmap().isNull());

        const QString escolhida = e->sessao().pastaFotos() + "ana2.png";
        QString pastaInicial;
        // Set up before the double click, because the file dialog blocks. The callback records the
        // starting folder and picks ana2.png.
        teste::quandoModal<QFileDialog>([&](QFileDialog* d) {
            pastaInicial = d->directory().absolutePath();
            d->selectFile(escolhida);
            static_cast<QDialog*>(d)->accept();
        });
        QTest::mouseDClick(aba->foto(), Qt::LeftButton);
        QCOMPARE(QDir(pastaInicial), QDir(e->sessao().pastaFotos()));
        // Choosing a photo puts the tab into editing, and saving stores only the file name.
        QCOMPARE(aba->navegador()->estado(), EstadoEdicao::Editando);
        QVERIFY(aba->navegador()->gravar());
        QCOMPARE(cursor->atual().texto("IMAGEM"), QString("ana2.png"));
        QVERIFY(dialogo.textos(DialogoRoteiro::Tipo::Informacao).isEmpty());

        // A double click on the register group reports the number of employees, 1 here.
        QTest::mouseDClick(aba->grupoCadastro(), Qt::LeftButton);
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"1 funcionário cadastrado!"});
    }

    void sairDaAbaComEdicaoPendente() {
        incluir("3", "LUCAS");
        // Answers yes to the save question, so leaving the tab stores the pending LUCAS.
        dialogo.responder(true);
        QVERIFY(aba->sairDaAba());
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList{"Funcionário em edição!\n\nSalvar alteração?"});
        QCOMPARE(contar("ARQUIVO"), 1);
        QVERIFY(!aba->sairDaAba());
    }
};

QTEST_MAIN(TstAbaFuncionarios)
#include "tst_abafuncionarios.moc"
