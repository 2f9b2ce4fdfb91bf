#include "hourbank/apuracao.h"
#include "hourbank/fechamento.h"
#include "hourbank/folha.h"

#include "calc/execucao.h"
#include "calc/horarios.h"
#include "calc/parametros.h"
#include "core/dialogoroteiro.h"
#include "core/travaescrita.h"
#include "testsupport/empresatemporaria.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::hourbank;
using storage::Registro;

namespace {

QString s(const char* texto) {
    return QString::fromUtf8(texto);
}
QDate dia(int d, int mes, int ano = 2026) {
    return QDate(ano, mes, d);
}

TEST(Composicao, textoDeIdaEVolta) {
    const Composicao c{{0, 60, 60}, {1, 90, 60}, {faixaNoturna(0), 90, 45}, {semFaixa, 30, 30}};
    EXPECT_EQ(textoComposicao(c), s("0:60:60;1:90:60;9:90:45;-1:30:30"));
    EXPECT_EQ(lerComposicao(textoComposicao(c)), c);
    EXPECT_EQ(lerComposicao(s("0:60:60;lixo;1:x:3;18:5:5;2:0:0")), (Composicao{{0, 60, 60}}))
        << "unreadable pieces, a band out of range and an empty piece are left out";
}

TEST(Razao, creditoUsadoEVencidoPorFaixa) {
    RegraBanco regra;
    regra.ativo = true;
    regra.validadeMeses = 1;
    // 05/01: 1:00 of band 1 (1:00 credited) and 1:00 of band 2 at 150% (1:30 credited); 12/01: 0:30 used,
    // taken from the front of the credit (band 1); 10/01: a manual credit of 0:20.
    MovimentoDia credito;
    credito.data = dia(5, 1);
    credito.credito = 150;
    credito.composicao = {{0, 60, 60}, {1, 90, 60}};
    MovimentoDia manual;
    manual.data = dia(10, 1);
    manual.ajuste = 20;
    manual.motivo = s("Acerto");
    MovimentoDia uso;
    uso.data = dia(12, 1);
    uso.ajuste = -30;
    uso.motivo = s("Acerto");
    const auto r = reproduzir(regra, {credito, manual, uso}, dia(28, 2));
    ASSERT_EQ(r.size(), 5) << "two expiries on dates of their own";
    EXPECT_EQ(r[3].data, dia(5, 2));
    EXPECT_EQ(r[3].vencido, 120);
    // Band 1 had 0:30 left of its 1:00; band 2 all of it: 1:30 credited for 1:00 of overtime.
    EXPECT_EQ(r[3].vencidoPorFaixa, (Composicao{{0, 30, 30}, {1, 90, 60}}));
    EXPECT_EQ(r[4].data, dia(10, 2));
    EXPECT_EQ(r[4].vencidoPorFaixa, (Composicao{{semFaixa, 20, 20}}));

    // A credit that first pays what the bank owes: the debt takes the front of it.
    MovimentoDia falta;
    falta.data = dia(2, 3);
    falta.debito = 45;
    MovimentoDia extra;
    extra.data = dia(3, 3);
    extra.credito = 150;
    extra.composicao = {{0, 60, 60}, {1, 90, 60}};
    MovimentoDia fechamento;
    fechamento.data = dia(31, 3);
    fechamento.pago = 105;
    const auto z = reproduzir(regra, {falta, extra, fechamento}, dia(31, 3));
    ASSERT_EQ(z.size(), 3);
    // 0:45 of band 1 paid the debt; 0:15 of band 1 and all of band 2 are left and paid at the closing;
    // 1:30 of band 2's credit is 1:00 of its overtime.
    EXPECT_EQ(z[2].pagoPorFaixa, (Composicao{{0, 15, 15}, {1, 90, 60}}));
    EXPECT_EQ(z[2].saldo, 0);
}

TEST(Razao, parcelaCortadaGuardaAsExtrasEmProporcao) {
    RegraBanco regra;
    regra.ativo = true;
    // 1:40 credited for 0:50 of night overtime at 200%: 0:35 used, 1:05 left for 0:32.5 -> 0:33 and 0:17
    // (the two parts still make 0:50).
    MovimentoDia credito;
    credito.data = dia(2, 3);
    credito.credito = 100;
    credito.composicao = {{faixaNoturna(0), 100, 50}};
    MovimentoDia uso;
    uso.data = dia(3, 3);
    uso.ajuste = -35;
    uso.motivo = s("Acerto");
    MovimentoDia fechamento;
    fechamento.data = dia(31, 3);
    fechamento.pago = 65;
    const auto r = reproduzir(regra, {credito, uso, fechamento}, dia(31, 3));
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[2].pagoPorFaixa, (Composicao{{faixaNoturna(0), 65, 32}}));
}

/// A small company: the day shift 08:00-12:00/13:00-17:00 on weekdays, overtime type 1 in bands of 01:00,
/// 01:00 and 99:00, and two bank rules:
/// - "001": band 1 at 100%, band 2 at 150%, band 3 paid, credit valid 1 month, absences not debited,
///   no payout at the closing;
/// - "002": the same bands, credit valid 6 months, absences debited, the closing pays the credit and
///   discounts the debit (BANCOZERAR).
/// ANA 00001 uses "001"; BRUNO 00002 and CARLA 00003 use "002". All three work every weekday of February
/// 2026 (no holiday is registered).
class FolhaComBanco : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(empresa.valido());
        banco = empresa.banco();
        Registro horario = calc::horarioPadrao(s("001"));
        for (int d = calc::Segunda; d <= calc::Sexta; ++d) {
            const char* marcas[4] = {"08:00", "12:00", "13:00", "17:00"};
            for (int i = 0; i < 4; ++i)
                horario.define(calc::campoMarcaDia(d, i), s(marcas[i]));
        }
        ASSERT_TRUE(banco->inserir(s("HORATRAB"), horario).ok());
        for (const char* codigo : {"001", "002"}) {
            const bool zera = QLatin1String(codigo) == QLatin1String("002");
            Registro p = calc::parametrosPadrao(s(codigo));
            p.define(s("EXTRATIPO1F1"), s("01:00"));
            p.define(s("EXTRATIPO1F2"), s("01:00"));
            p.define(s("EXTRATIPO1F3"), s("99:00"));
            p.define(s("BANCOHORAS"), true);
            p.define(s("BANCOFATOR1F1"), 100);
            p.define(s("BANCOFATOR1F2"), 150);
            p.define(s("BANCOFATOR1F3"), 0);
            p.define(s("BANCOVALIDADE"), zera ? 6 : 1);
            p.define(s("BANCOFALTA"), zera);
            p.define(s("BANCOZERAR"), zera);
            ASSERT_TRUE(banco->inserir(s("PARAMETR"), p).ok());
        }
        funcionario("ANA", "00001", "001");
        funcionario("BRUNO", "00002", "002");
        funcionario("CARLA", "00003", "002");

        intake::LayoutExportacao l;
        l.matriTam = 5;
        l.matriBrancos = s("0");
        l.nomeTam = 5;
        l.decimalHora = s("H");
        l.separador = s(":");
        l.casasInteiro = 3;
        l.preenchimento = s("0");
        l.mascara = s("1;2;7;8");
        l.eventos[intake::eventoExtras] = {true, s("003"), s("03")};
        l.eventos[intake::eventoFaltas] = {true, s("005"), s("05")};
        for (int faixa = 1; faixa <= 3; ++faixa) {
            l.eventos[intake::eventoFaixa(false, 1, faixa)] = {true, s("01%1").arg(faixa - 1), QString()};
            l.eventos[intake::eventoBancoPago(false, 1, faixa)] = {true, s("10%1").arg(faixa), QString()};
        }
        l.eventos[intake::eventoBancoPagoSemFaixa] = {true, s("110"), QString()};
        l.eventos[intake::eventoBancoDescontado] = {true, s("120"), QString()};
        ASSERT_TRUE(intake::gravarLayoutExportacao(*empresa.sessao().bancoPrograma(), l).ok());
    }

    void funcionario(const char* nome, const char* matricula, const char* parametro) {
        ASSERT_TRUE(banco
                        ->inserir(s("ARQUIVO"), Registro{{s("NOM_USER"), s(nome)},
                                                         {s("DES_DOCTO"), s(matricula)},
                                                         {s("FAIXAHORARIO"), s("001")},
                                                         {s("PARAMETRO"), s(parametro)},
                                                         {s("ATIVO"), true}})
                        .ok());
    }

    void bater(const char* matricula, const QDate& d, const char* saida) {
        for (const char* hora : {"08:00", "12:00", "13:00", saida})
            ASSERT_TRUE(banco
                            ->inserir(s("PONTOS"), Registro{{s("MATRICULA"), s(matricula)},
                                                            {s("DIA"), d},
                                                            {s("HORABATIDA"), s(hora)}})
                            .ok());
    }

    /// Every weekday of February worked 08:00-17:00, but for the dates of `excecoes` (exit time, or
    /// nullptr for an absence).
    void fevereiro(const char* matricula, const QHash<int, const char*>& excecoes) {
        for (QDate d = dia(1, 2); d <= dia(28, 2); d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            const char* saida = excecoes.value(d.day(), "17:00");
            if (saida)
                bater(matricula, d, saida);
        }
    }

    calc::OpcoesExecucao periodo(const QDate& de, const QDate& ate) {
        calc::OpcoesExecucao o;
        o.inicio = de.toString(s("dd/MM/yyyy"));
        o.fim = ate.toString(s("dd/MM/yyyy"));
        o.selecao.ordem = calc::OrdemRelatorio::Matricula;
        return o;
    }

    intake::DesfechoExportacao exportar(const QString& arquivo) {
        BancoDaFolha bancoDaFolha(*banco, dialogo);
        Sessao& sessao = empresa.sessao();
        return intake::exportarParaFolha(*banco, *sessao.bancoTemp(), *sessao.bancoPrograma(),
                                         periodo(dia(1, 2), dia(28, 2)), arquivo, dialogo,
                                         QDateTime(dia(2, 3), QTime(9, 0)), &bancoDaFolha);
    }

    QByteArray lido(const QString& arquivo) {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    teste::EmpresaTemporaria empresa;
    std::shared_ptr<storage::Banco> banco;
    DialogoRoteiro dialogo;
    QTemporaryDir pasta;
};

TEST_F(FolhaComBanco, arquivoDoMesComVencimentoPagamentoEDescontoByteAByte) {
    // January, ANA ("001"): Monday 05/01 until 19:30, 2:30 of overtime: band 1 1:00 -> 1:00 credited,
    // band 2 1:00 -> 1:30 credited, band 3 0:30 paid. On 12/01 0:30 of it is used (a manual debit), from
    // the front: band 1 keeps 0:30.
    bater("00001", dia(5, 1), "19:30");
    {
        ApuracaoBanco ouvinte(*banco, dialogo);
        calc::OpcoesExecucao o = periodo(dia(5, 1), dia(5, 1));
        o.ouvinte = &ouvinte;
        ASSERT_TRUE(calc::executarRelatorio(*banco, *empresa.sessao().bancoTemp(), o, dialogo).concluido());
    }
    ASSERT_TRUE(LivroBanco(*banco).lancarAjuste(s("00001"), dia(12, 1), -30, s("Acerto")).ok());

    // February:
    // | who   | what                                | bank                         | payroll (minutes) |
    // |-------|-------------------------------------|------------------------------|-------------------------|
    // | ANA   | Mon 02/02 until 19:30: b1 60, b2 60,| +60 (b1) +90 (b2)            | b3 30, Extras
    // 150-120=30| |       | b3 30                               |                              | | | ANA   |
    // 05/02 January's credit expires      | -120: b1 30 (30 of overtime),| bank paid b1 30, b2 60  | | | | b2
    // 90 (60 of overtime)       |                         | | BRUNO | Tue 03/02 until 18:30: b1 60, b2 30 |
    // +60 (b1) +45 (b2)            | Extras 90-90 = 0        | | BRUNO | closing 28/02 pays the balance 105
    // | -105                         | bank paid b1 60, b2 30  | | CARLA | absent Wed 04/02: 480 | -480 |
    // Faltas 480-480 = 0      | | CARLA | Thu 05/02 until 18:00: b1 60        | +60 pays part of the debt |
    // Extras 60-60 = 0        | | CARLA | closing 28/02 discounts -420        | +420 | bank discounted 420 |
    fevereiro("00001", {{2, "19:30"}});
    fevereiro("00002", {{3, "18:30"}});
    fevereiro("00003", {{4, nullptr}, {5, "18:00"}});
    const auto fechados = fecharMes(*banco, *empresa.sessao().bancoTemp(), MesBanco{2026, 2},
                                    QDateTime(dia(28, 2), QTime(18, 0)), dialogo);
    ASSERT_TRUE(fechados.ok()) << fechados.erro().toStdString();

    const QString arquivo = pasta.filePath(s("FOLHA.TXT"));
    ASSERT_EQ(exportar(arquivo), intake::DesfechoExportacao::Gerado)
        << dialogo.erros().join(s("\n")).toStdString();
    EXPECT_EQ(lido(arquivo).toStdString(), "00001;ANA  ;003;000:30\r\n"
                                           "00001;ANA  ;012;000:30\r\n"
                                           "00001;ANA  ;101;000:30\r\n"
                                           "00001;ANA  ;102;001:00\r\n"
                                           "00002;BRUNO;101;001:00\r\n"
                                           "00002;BRUNO;102;000:30\r\n"
                                           "00003;CARLA;120;007:00\r\n");
}

TEST_F(FolhaComBanco, semOBancoAtualizadoAExportacaoERecusada) {
    // A run that leaves the bank alone (here: another program holds the company's write lock) would pay
    // what the bank holds: the file is not written.
    fevereiro("00002", {{3, "18:30"}});
    auto trava = TravaEscrita::daEmpresa(*banco, 0);
    ASSERT_TRUE(trava.ok()) << trava.erro().toStdString();
    const QString arquivo = pasta.filePath(s("FOLHA.TXT"));
    qputenv("CRONVEL_ESPERA_ESCRITA", "0");
    EXPECT_EQ(exportar(arquivo), intake::DesfechoExportacao::Recusado);
    qunsetenv("CRONVEL_ESPERA_ESCRITA");
    ASSERT_FALSE(dialogo.erros().isEmpty());
    EXPECT_EQ(dialogo.erros().last(), mensagemBancoNaoAtualizado());
    EXPECT_FALSE(QFile::exists(arquivo));
}

} // namespace
