#include "calc/ui/tfmhorarios.h"
#include "calc/ui/tfmparametros.h"
#include "core/dialogoroteiro.h"
#include "core/pastaprograma.h"
#include "core/ui/barranavegacao.h"
#include "core/ui/campomascarado.h"
#include "testsupport/programatemporario.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace cronvel;
using storage::Registro;

class TstJanelasCalc : public QObject {
    Q_OBJECT

    std::shared_ptr<storage::Banco> empresaNova(teste::ProgramaTemporario& programa) {
        const QString codigo = programa.criarEmpresa(QStringLiteral("JANELAS LTDA"));
        return storage::Banco::abrir(pasta::empresa(programa.pasta(), codigo), storage::Lugar::Empresa).valor();
    }
    int contar(storage::Banco& banco, const QString& tabela) {
        return int(banco.consulta(tabela, QStringLiteral("SELECT * FROM %1").arg(tabela))->size());
    }

private slots:
    void parametrosNovoPreencheLacunaComPadroes() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        for (const char* c : {"001", "002", "004"})
            QVERIFY(banco->inserir(QStringLiteral("PARAMETR"), {{QStringLiteral("CODIGO"), QString::fromLatin1(c)}}).ok());
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        QCOMPARE(janela.campo(QStringLiteral("CODIGO"))->text(), QStringLiteral("003"));
        QCOMPARE(janela.campo(QStringLiteral("TOLERA_FALTA"))->text(), QStringLiteral("10"));
        QCOMPARE(janela.campo(QStringLiteral("QTD_HORAS_FIM"))->text(), QStringLiteral("06:00"));
        QVERIFY(janela.navegador()->gravar());
        QCOMPARE(contar(*banco, QStringLiteral("PARAMETR")), 4);
    }

    void acumuloSemanalOuMensalDesabilitaTipos2e3() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        for (int tipo : {1, 2, 0}) {
            janela.opcaoAcumulo(tipo)->click();
            const bool diario = tipo == 0;
            QCOMPARE(janela.campo(QStringLiteral("EXTRATIPO2F1"))->isEnabled(), diario);
            QCOMPARE(janela.campo(QStringLiteral("VALOREXTNOTTIPO3F3"))->isEnabled(), diario);
            QVERIFY(janela.campo(QStringLiteral("EXTRATIPO1F1"))->isEnabled());
            QCOMPARE(janela.campo(QStringLiteral("TIPOACUMULOEXTRAS"))->text(), QString::number(tipo));
        }
    }

    void fecharComLinhaNovaRespondendoNaoNaoGrava() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        dialogo.responder(false);
        TfmParametros janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        janela.reject();
        QCOMPARE(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
                 QStringList{QStringLiteral("Atenção: Dados em edição. Salvar?")});
        QCOMPARE(contar(*banco, QStringLiteral("PARAMETR")), 0);
    }

    void horarioAplicarHorasEValidacaoAoGravar() {
        teste::ProgramaTemporario programa;
        auto banco = empresaNova(programa);
        DialogoRoteiro dialogo;
        TfmHorarios janela(banco, dialogo);
        QVERIFY(janela.navegador()->incluir());
        QCOMPARE(janela.campo(QStringLiteral("CODIGO"))->text(), QStringLiteral("001"));
        janela.campo(QStringLiteral("DESCRICAO"))->setText(QStringLiteral("MANHA"));
        janela.campo(QStringLiteral("INI1"))->setText(QStringLiteral("07:00"));
        janela.campo(QStringLiteral("FIM1"))->setText(QStringLiteral("11:00"));
        janela.aplicarHoras();
        QCOMPARE(janela.campo(QStringLiteral("SEG_P1INI"))->text(), QStringLiteral("07:00"));
        QCOMPARE(janela.campo(QStringLiteral("SEX_P1FIM"))->text(), QStringLiteral("11:00"));
        QVERIFY(!static_cast<CampoMascarado*>(janela.campo(QStringLiteral("DOM_P1INI")))->valido());
        janela.campo(QStringLiteral("QUA_P2INI"))->setText(QStringLiteral("13:00"));
        janela.campo(QStringLiteral("QUA_P2FIM"))->setText(QStringLiteral("13:00"));
        QVERIFY(!janela.navegador()->gravar());
        QVERIFY(dialogo.erros().last().startsWith(QStringLiteral("Quarta: ")));
        janela.campo(QStringLiteral("QUA_P2FIM"))->setText(QStringLiteral("17:00"));
        QVERIFY(janela.navegador()->gravar());
        QCOMPARE(contar(*banco, QStringLiteral("HORATRAB")), 1);
    }
};

QTEST_MAIN(TstJanelasCalc)
#include "tst_janelascalc.moc"
