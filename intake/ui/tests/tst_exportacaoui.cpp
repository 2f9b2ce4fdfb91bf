/*
 * Tests the export layout window and the event codes window through their widgets. Each test
 * builds a window over a fresh session and drives its public fields directly or with simulated
 * clicks. It then checks the captions on screen, the sample the Aplicar button computes, or the
 * layout read back from the program database. Each saving test checks both closing paths: the
 * saving button (Gravar or Confirma) must store the edits, while Cancelar or Retorna must leave
 * the stored layout as it was.
 */
#include "intake/ui/tfmconfigarq.h"

#include "core/dialogoroteiro.h"
#include "testsupport/programatemporario.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace cronvel;
using namespace cronvel::intake;
using namespace cronvel::intake::ui;

class TstExportacaoUi : public QObject {
    Q_OBJECT

private:
    // One ProgramaTemporario is built with the test object and shared by every test. Only the
    // session is replaced in init, and the assignment releases the previous session.
    teste::ProgramaTemporario programa;
    std::unique_ptr<Sessao> sessao;

    // Collects the caption of every descendant of type W: title() for group boxes, text() for the
    // rest. The callers add the lists of several widget types, so a caption matches whichever kind
    // of widget shows it.
    template <typename W> static QStringList textos(const QWidget& janela) {
        QStringList r;
        for (const W* w : janela.findChildren<W*>()) {
            if constexpr (std::is_same_v<W, QGroupBox>)
                r << w->title();
            else
                r << w->text();
        }
        return r;
    }

    // Reads the layout back from the program database rather than from the window. When nothing
    // can be read, it returns a default-constructed layout.
    LayoutExportacao gravado() {
        const auto lido = lerLayoutExportacao(*sessao->bancoPrograma());
        return lido ? lido->layout : LayoutExportacao{};
    }

private slots:
    void init() {
        QVERIFY(programa.valido());
        auto aberta = abrirSessao(programa.caminhos(), programa.criarEmpresa("EMPRESA TESTE"));
        QVERIFY(aberta.ok());
        sessao = std::move(aberta.valor());
    }

    void configArqTemTodosOsGruposELegendas() {
        DialogoRoteiro dialogo;
        TfmConfigArq janela(*sessao, dialogo);
        QCOMPARE(janela.windowTitle(), QString("Configuração Arquivo texto de Saída (Exportação)"));
        const QStringList grupos = textos<QGroupBox>(janela);
        // Every title must match exactly, accents included, which is why each one goes through
        // fromUtf8. The title also serves as the failure message.
        for (const char* g : {"1 - Matrícula do Funcionário", "Alinhamento", "2 - Nome do Funcionário",
                              "3 - Empresa", "4 - Linha da variável", "5 - Coluna Fixa", "6 - Coluna Fixa",
                              "7 - Eventos (horas)", "8 - Valor dos Eventos", "9 - Data início DDMMYYYY",
                              "0 - Data fim DDMMYYYY", "Cabeçalho", "Corpo do Arquivo"})
            QVERIFY2(grupos.contains(QString::fromUtf8(g)), g);
        const QStringList rotulos =
            textos<QLabel>(janela) + textos<QRadioButton>(janela) + textos<QPushButton>(janela);
        for (const char* r :
             {"Tamanho", "Direita", "Esquerda", "Preenchimento", "Valor (10h 50min) em:", "Decimal (10.83)",
              "Hora (10:50)", "Inteiro:", "Separador:", "Preenchimento:", "Decimal:", "Máscara", "Resultado",
              "Aplicar", "&Eventos", "&Gravar", "&Cancelar"})
            QVERIFY2(rotulos.contains(QString::fromUtf8(r)), r);
        QStringList eventos;
        // janela.eventos is in the same index order as the saved layout's eventos array. It holds
        // 46 boxes: mid(44) must equal a two-item list.
        for (const QCheckBox* c : janela.eventos)
            eventos << c->text();
        QCOMPARE(eventos.first(), QString("Trabalho"));
        QCOMPARE(eventos.at(4), QString("Faltas"));
        QCOMPARE(eventos.at(13), QString("Extra 3 faixa 3"));
        QCOMPARE(eventos.at(22), QString("Extra noturna 3 faixa 3"));
        QCOMPARE(eventos.mid(23, 3), QStringList({"DSR descontado", "Intervalo suprimido", "Interjornada"}));
        QCOMPARE(eventos.at(26), QString("Banco pago extra 1 faixa 1"));
        QCOMPARE(eventos.at(43), QString("Banco pago extra noturna 3 faixa 3"));
        QCOMPARE(eventos.mid(44), QStringList({"Banco pago sem faixa", "Banco descontado"}));
        QCOMPARE(
            janela.cabecalho->toolTip(),
            QString(
                "Cabeçalho do arquivo. Use as letras   {DD/MM/YYYY HH:MM:SS} entre chaves p/ formatar data e "
                "hora"));
        // The window caps the mask at 40 characters and the header at 80.
        QCOMPARE(janela.mascara->maxLength(), 40);
        QCOMPARE(janela.cabecalho->maxLength(), 80);
    }

    void aplicarMostraAAmostra() {
        struct Caso {
            const char* regra;
            const char* mascara;
            bool decimal;
            const char* esperado;
        };
        // All cases share the settings set in the loop: registration width 6 filled with 0, three
        // integer digits padded with 0, and two decimals. Only the mask and the hour/decimal mode
        // vary. The labels give the sample time as 10h 50min. In decimal that is 10 + 50/60 =
        // 10.83, padded to 010.83. In hour mode it is 010:50.
        const Caso casos[] = {
            {"amostra em horas", "1;4;7;8", false, "000525;01;001;010:50"},
            {"amostra em decimal", "8", true, "010.83"},
            {"20 caracteres antes da primeira posição", "ABCDEFGHIJKLMNOPQRSTUVW7", false,
             "ABCDEFGHIJKLMNOPQRST001"},
        };
        for (const Caso& c : casos) {
            DialogoRoteiro dialogo;
            TfmConfigArq janela(*sessao, dialogo);
            janela.matriTam->setValue(6);
            janela.matriBrancos->setText("0");
            janela.casasInteiro->setValue(3);
            janela.preenchimento->setText("0");
            (c.decimal ? janela.modoDecimal : janela.modoHora)->setChecked(true);
            janela.separador->setText(c.decimal ? "." : ":");
            janela.casasDecimal->setValue(2);
            janela.mascara->setText(c.mascara);
            QTest::mouseClick(janela.botaoAplicar, Qt::LeftButton);
            QVERIFY2(janela.resultado->text() == QString(c.esperado), c.regra);
        }
    }

    void gravarPostaECancelarNao() {
        {
            DialogoRoteiro dialogo;
            TfmConfigArq janela(*sessao, dialogo);
            janela.matriTam->setValue(8);
            janela.alinhaEsquerda->setChecked(true);
            janela.empresa->setText("EMP");
            janela.eventos[2]->setChecked(true);
            // The caption is checked before index 24 is used, so the stored index 24 tested later
            // is known to be Intervalo suprimido.
            QCOMPARE(janela.eventos[24]->text(), QString("Intervalo suprimido"));
            janela.eventos[24]->setChecked(true);
            janela.modoDecimal->setChecked(true);
            janela.cabecalho->setText("Folha {MM/YYYY}");
            janela.mascara->setText("1;8");
            // Gravar must store the layout and close with Accepted. The inner block then destroys
            // the window before gravado reads the database.
            QTest::mouseClick(janela.botaoGravar, Qt::LeftButton);
            QCOMPARE(janela.result(), int(QDialog::Accepted));
        }
        LayoutExportacao l = gravado();
        QCOMPARE(l.matriTam, 8);
        // Left alignment is stored as the letter E and decimal mode as D.
        QCOMPARE(l.matriAlign, QString("E"));
        QCOMPARE(l.empresa, QString("EMP"));
        QVERIFY(l.eventos[2].ativo);
        QVERIFY(!l.eventos[0].ativo);
        QVERIFY(l.eventos[24].ativo);
        // The unset neighbours 23 and 25 show that the checked box landed on exactly index 24, not
        // one off.
        QVERIFY(!l.eventos[23].ativo);
        QVERIFY(!l.eventos[25].ativo);
        QCOMPARE(l.decimalHora, QString("D"));
        QCOMPARE(l.cabecalho, QString("Folha {MM/YYYY}"));
        QCOMPARE(l.mascara, QString("1;8"));
        {
            DialogoRoteiro dialogo;
            TfmConfigArq janela(*sessao, dialogo);
            // A new window loads the stored layout, so the mask and alignment saved above
            // reappear.
            QCOMPARE(janela.mascara->text(), QString("1;8"));
            QVERIFY(janela.alinhaEsquerda->isChecked());
            janela.mascara->setText("2");
            QTest::mouseClick(janela.botaoCancelar, Qt::LeftButton);
        }
        // Cancelar must not store the edited mask "2".
        QCOMPARE(gravado().mascara, QString("1;8"));
    }

    void eventosGravaCodigosELinhas() {
        {
            DialogoRoteiro dialogo;
            TfmEventos janela(*sessao, dialogo);
            // The event codes window is tested the same way: values typed, saved, then a second
            // window discarding its change.
            QCOMPARE(janela.windowTitle(), QString("Eventos para folha"));
            QVERIFY(textos<QLabel>(janela).contains("Código"));
            QVERIFY(textos<QLabel>(janela).contains("Linha"));
            QVERIFY(textos<QLabel>(janela).contains("Extra noturna 2 faixa 3"));
            // Event codes are limited to 15 characters.
            QCOMPARE(janela.codigos[0]->maxLength(), 15);
            janela.codigos[2]->setText("150");
            janela.linhas[2]->setText("03");
            janela.codigos[22]->setText("199");
            QVERIFY(textos<QLabel>(janela).contains("DSR descontado"));
            janela.codigos[23]->setText("200");
            janela.linhas[25]->setText("26");
            QTest::mouseClick(janela.botaoConfirma, Qt::LeftButton);
            QCOMPARE(janela.result(), int(QDialog::Accepted));
        }
        // Each gravado call reads the database again, so every check sees what Confirma stored.
        QCOMPARE(gravado().eventos[2].codigo, QString("150"));
        QCOMPARE(gravado().eventos[2].linha, QString("03"));
        QCOMPARE(gravado().eventos[22].codigo, QString("199"));
        QCOMPARE(gravado().eventos[23].codigo, QString("200"));
        QCOMPARE(gravado().eventos[25].linha, QString("26"));
        {
            DialogoRoteiro dialogo;
            TfmEventos janela(*sessao, dialogo);
            QCOMPARE(janela.codigos[2]->text(), QString("150"));
            janela.codigos[2]->setText("999");
            // Retorna closes without saving, so code 150 must survive the edit to 999.
            QTest::mouseClick(janela.botaoRetorna, Qt::LeftButton);
        }
        QCOMPARE(gravado().eventos[2].codigo, QString("150"));
    }
};

QTEST_MAIN(TstExportacaoUi)
#include "tst_exportacaoui.moc"
