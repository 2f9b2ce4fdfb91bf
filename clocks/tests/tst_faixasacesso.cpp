/*
 * Checks the access-band rules: choosing and validating band numbers, accepting band times, day
 * abbreviations and copy targets, and turning an association choice into the code and description
 * stored on an employee. The database tests use a fresh temporary company per test and read
 * HORACESS (one row per band) and HORACION (one row per band and weekday, with twelve time fields)
 * directly. They show that adding a band creates seven empty days, that edits, refusals and
 * deletions touch only the intended rows, and that writing a day needs an existing band.
 */
#include "clocks/faixasacesso.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cronvel;
using namespace cronvel::clocks;
using storage::Registro;

namespace {

// Returns de..ate inclusive followed by extras; when de is greater than ate, only extras remain.
QList<int> faixaDeNumeros(int de, int ate, QList<int> extras = {}) {
    QList<int> n;
    for (int i = de; i <= ate; ++i)
        n << i;
    return n + extras;
}

DiaFaixa diaCom(int dia, const QStringList& horas) {
    DiaFaixa d;
    d.dia = dia;
    for (int i = 0; i < horas.size() && i < 12; ++i)
        d.horas[i] = horas[i];
    return d;
}

class FaixasAcesso : public ::testing::Test {
protected:
    // Each test gets its own temporary company; a fatal failure here stops the test before its
    // body runs.
    void SetUp() override {
        empresa = std::make_unique<teste::EmpresaTemporaria>();
        ASSERT_TRUE(empresa->valido());
    }
    storage::Banco& banco() { return *empresa->banco(); }

    // Adds a band through incluirFaixa and returns its rowid; a failure is recorded but the test
    // carries on with whatever rowid came back.
    qint64 novaFaixa(int numero, const QString& nome) {
        const storage::Gravacao g =
            incluirFaixa(banco(), {{QStringLiteral("NUMERO"), numero}, {QStringLiteral("DESCRICAO"), nome}});
        EXPECT_TRUE(g.ok()) << g.mensagem.toStdString();
        return g.rowid;
    }

    /// Every HORACION row of band `numero` as "dia|sigla|twelve times", in day order.
    QStringList dias(int numero) {
        QStringList saida;
        const auto linhas = banco().consulta(
            QStringLiteral("HORACION"),
            QStringLiteral("SELECT * FROM HORACION WHERE CODIGOHORARIO = :n ORDER BY DIASEMANA"),
            {{QStringLiteral("n"), numero}});
        EXPECT_TRUE(linhas.ok());
        for (const Registro& r : linhas.valor()) {
            QStringList c{r.texto(QStringLiteral("DIASEMANA")), r.texto(QStringLiteral("STRSEMANA"))};
            // camposHorarioFaixa gives the twelve time columns in slot order, so each row becomes
            // weekday, abbreviation and the twelve times joined by '|'.
            for (const QString& campo : camposHorarioFaixa())
                c << r.texto(campo);
            saida << c.join(QLatin1Char('|'));
        }
        return saida;
    }

    std::unique_ptr<teste::EmpresaTemporaria> empresa;
};

} // namespace

// proximoNumeroFaixa returns the smallest free number from 1 up to maiorNumeroFaixa, never 253 or
// 254 even when those are recorded, and nullopt when all of them are taken. With 1..252 used the
// answer is 255, and with 1..252 plus 255 it is 256.
TEST(NumeroFaixa, menorNumeroLivreSemOsCodigosDasListas) {
    const struct {
        const char* regra;
        QList<int> usados;
        std::optional<int> esperado;
    } casos[] = {
        {"sem faixas começa em 1", {}, 1},
        {"preenche a primeira lacuna", {1, 2, 4}, 3},
        {"lacuna antes do primeiro", {2, 3}, 1},
        {"pula 253 e 254", faixaDeNumeros(1, 252), 255},
        {"pula 253 e 254 mesmo se gravados", faixaDeNumeros(1, 254), 255},
        {"segue depois de 255", faixaDeNumeros(1, 252, {255}), 256},
        {"todos tomados cancela", faixaDeNumeros(1, maiorNumeroFaixa), std::nullopt},
        {"o último livre é 30000", faixaDeNumeros(1, maiorNumeroFaixa - 1), maiorNumeroFaixa},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(proximoNumeroFaixa(c.usados), c.esperado);
    }
}

// Valid numbers run from 1 to 30000 except 253 and 254; validarFaixa on a record holding only
// NUMERO must agree with numeroFaixaValido.
TEST(NumeroFaixa, numerosValidos) {
    const struct {
        int numero;
        bool valido;
    } casos[] = {{0, false},  {1, true},     {252, true},    {253, false}, {254, false},
                 {255, true}, {30000, true}, {30001, false}, {-1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(numeroFaixaValido(c.numero), c.valido);
        EXPECT_EQ(validarFaixa({{QStringLiteral("NUMERO"), c.numero}}).ok(), c.valido);
    }
}

// A blank time, whether empty, the "  :  " mask or "__:__", is accepted. Otherwise only a
// two-digit hour 00–23, a colon and a two-digit minute 00–59 pass, so "7:30" and "07:3 " fail with
// "Hora inválida!".
TEST(HoraFaixa, aceitaVazioOuHoraDoDia) {
    const struct {
        const char* texto;
        bool aceito;
    } casos[] = {{"", true},       {"  :  ", true},  {"__:__", true},  {"07:30", true},
                 {"00:00", true},  {"23:59", true},  {"24:00", false}, {"07:60", false},
                 {"99:99", false}, {"07:3 ", false}, {"7:30", false},  {"ab:cd", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const Status s = validarHoraFaixa(QString::fromLatin1(c.texto));
        EXPECT_EQ(s.ok(), c.aceito);
        if (!c.aceito) {
            EXPECT_EQ(s.erro(), QStringLiteral("Hora inválida!"));
        }
    }
}

// Days run from 1 (Seg) to 7 (Dom), and other numbers have no abbreviation. A copy goes to the
// next or previous day and never leaves the week, so forward from 7 and backward from 1 give
// nullopt.
TEST(DiaFaixa, siglasEDestinoDaCopia) {
    const QStringList siglas{"Seg", "Ter", "Qua", "Qui", "Sex", "Sab", "Dom"};
    for (int dia = 1; dia <= 7; ++dia)
        EXPECT_EQ(siglaDiaSemana(dia), siglas[dia - 1]);
    EXPECT_TRUE(siglaDiaSemana(0).isEmpty());
    EXPECT_TRUE(siglaDiaSemana(8).isEmpty());

    const struct {
        const char* regra;
        int dia;
        SentidoCopia sentido;
        std::optional<int> destino;
    } casos[] = {
        {"segunda para terça", 1, SentidoCopia::ProximoDia, 2},
        {"domingo para frente não copia", 7, SentidoCopia::ProximoDia, std::nullopt},
        {"segunda para trás não copia", 1, SentidoCopia::DiaAnterior, std::nullopt},
        {"domingo para sábado", 7, SentidoCopia::DiaAnterior, 6},
        {"quinta para quarta", 4, SentidoCopia::DiaAnterior, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(diaDestinoCopia(c.dia, c.sentido), c.destino);
    }
}

// The two lists give the fixed codes 253 and 254 and fixed descriptions, whatever band is passed.
// A chosen band gives its NUMERO (stored here as 12.0 and returned as 12) and its DESCRICAO, and
// an empty record gives nullopt.
TEST(Associacao, codigoEDescricaoDoAcesso) {
    const Registro portaria{{QStringLiteral("NUMERO"), 12.0},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("PORTARIA")}};
    const struct {
        const char* regra;
        TipoAssociacao tipo;
        Registro faixa;
        std::optional<AcessoFuncionario> esperado;
    } casos[] = {
        {"lista negra",
         TipoAssociacao::ListaNegra,
         {},
         AcessoFuncionario{254, "(Lista Negra - Bloqueados)"}},
        {"lista branca",
         TipoAssociacao::ListaBranca,
         {},
         AcessoFuncionario{253, "(Lista Branca - Liberados)"}},
        {"faixa escolhida", TipoAssociacao::Faixa, portaria, AcessoFuncionario{12, "PORTARIA"}},
        {"nenhuma faixa escolhida", TipoAssociacao::Faixa, {}, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(acessoPara(c.tipo, c.faixa), c.esperado);
    }
}

// Bands 1, 2 and 4 leave 3 as the next free number. A new band gets seven rows, one per weekday,
// each with its abbreviation and twelve empty times (eleven separators). Saving the edited record
// twice keeps the same day rows and adds none. The NUMERO change to 9 is not stored while the
// description is, so no rows appear under 9.
TEST_F(FaixasAcesso, novaFaixaTemSeteDiasVaziosEGravarDeNovoNaoDuplica) {
    novaFaixa(1, QStringLiteral("MANHA"));
    novaFaixa(2, QStringLiteral("TARDE"));
    const qint64 quatro = novaFaixa(4, QStringLiteral("NOITE"));
    EXPECT_EQ(proximoNumeroFaixa(banco()), 3);
    const QString vazios = QStringLiteral("|||||||||||");
    EXPECT_EQ(dias(4),
              QStringList({"1|Seg|" + vazios, "2|Ter|" + vazios, "3|Qua|" + vazios, "4|Qui|" + vazios,
                           "5|Sex|" + vazios, "6|Sab|" + vazios, "7|Dom|" + vazios}));

    ASSERT_TRUE(gravarDiaFaixa(banco(), 4, diaCom(3, {"22:00", "02:00"})).ok());
    const QStringList antes = dias(4);
    Registro alterada = banco().ler(QStringLiteral("HORACESS"), quatro);
    alterada.define(QStringLiteral("DESCRICAO"), QStringLiteral("NOTURNO"));
    alterada.define(QStringLiteral("NUMERO"), 9);
    ASSERT_TRUE(alterarFaixa(banco(), alterada).ok());
    ASSERT_TRUE(alterarFaixa(banco(), alterada).ok());
    EXPECT_EQ(dias(4), antes);
    EXPECT_TRUE(dias(9).isEmpty());
    const Registro gravada = banco().ler(QStringLiteral("HORACESS"), quatro);
    EXPECT_EQ(gravada.inteiro(QStringLiteral("NUMERO")), 4);
    EXPECT_EQ(gravada.texto(QStringLiteral("DESCRICAO")), QStringLiteral("NOTURNO"));
}

// A duplicate number, the white-list code 253 and a number above the limit are each refused,
// leaving HORACESS at one band and HORACION at its seven rows.
TEST_F(FaixasAcesso, faixaRecusadaNaoGravaNada) {
    novaFaixa(1, QStringLiteral("MANHA"));
    const struct {
        const char* regra;
        int numero;
    } casos[] = {{"número já usado", 1}, {"código da lista branca", 253}, {"fora do limite", 30001}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const storage::Gravacao g =
            incluirFaixa(banco(), {{QStringLiteral("NUMERO"), c.numero},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("X")}});
        EXPECT_FALSE(g.ok());
        const auto faixas =
            banco().consulta(QStringLiteral("HORACESS"), QStringLiteral("SELECT * FROM HORACESS"));
        EXPECT_EQ(faixas.valor().size(), 1);
        const auto linhas =
            banco().consulta(QStringLiteral("HORACION"), QStringLiteral("SELECT * FROM HORACION"));
        EXPECT_EQ(linhas.valor().size(), 7);
    }
}

// Deleting band 1 removes its record and its seven days while band 2 keeps its own, and 1 becomes
// the next free number again.
TEST_F(FaixasAcesso, excluirLevaOsDiasSoDaFaixaExcluida) {
    const qint64 um = novaFaixa(1, QStringLiteral("MANHA"));
    novaFaixa(2, QStringLiteral("TARDE"));
    ASSERT_TRUE(excluirFaixa(banco(), banco().ler(QStringLiteral("HORACESS"), um)).ok());
    EXPECT_TRUE(dias(1).isEmpty());
    EXPECT_EQ(dias(2).size(), 7);
    EXPECT_TRUE(banco().ler(QStringLiteral("HORACESS"), um).vazio());
    EXPECT_EQ(proximoNumeroFaixa(banco()), 1);

    // A day saved late for the deleted band does not bring its rows back.
    const storage::Gravacao tarde = gravarDiaFaixa(banco(), 1, diaCom(1, {"08:00", "09:00"}));
    EXPECT_FALSE(tarde.ok());
    EXPECT_EQ(tarde.mensagem, QStringLiteral("Faixa não encontrada."));
    // The refused write must not recreate rows either, unlike the case of a band that exists
    // without rows, where gravarDiaFaixa creates them.
    EXPECT_TRUE(dias(1).isEmpty());
}

// Each case uses a new band, numbered 1 to 5, so cases never share rows. copiarDiaFaixa saves the
// day and, unless it sits at the end of the week in the copy direction, the same times into the
// neighbour. Every other day must stay empty.
TEST_F(FaixasAcesso, copiarGravaODiaEOVizinhoMenosNasPontas) {
    const QStringList horas{"07:00", "08:00", "11:00", "11:30", "12:30", "13:00",
                            "17:00", "18:00", "",      "",      "22:00", "23:59"};
    const struct {
        const char* regra;
        int dia;
        SentidoCopia sentido;
        int copiado; ///< 0: no other day changes
    } casos[] = {
        {"quarta para quinta", 3, SentidoCopia::ProximoDia, 4},
        {"domingo para frente só grava o domingo", 7, SentidoCopia::ProximoDia, 0},
        {"segunda para trás só grava a segunda", 1, SentidoCopia::DiaAnterior, 0},
        {"sexta para quinta", 5, SentidoCopia::DiaAnterior, 4},
        {"domingo para sábado", 7, SentidoCopia::DiaAnterior, 6},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        ++numero;
        novaFaixa(numero, QStringLiteral("F%1").arg(numero));
        ASSERT_TRUE(copiarDiaFaixa(banco(), numero, diaCom(c.dia, horas), c.sentido).ok());
        const auto lidos = lerDiasFaixa(banco(), numero);
        ASSERT_TRUE(lidos.ok());
        for (const DiaFaixa& d : lidos.valor()) {
            SCOPED_TRACE(d.dia);
            // A copiado of 0 matches no day, so in the end-of-week cases only the saved day is
            // filled.
            const bool preenchido = d.dia == c.dia || d.dia == c.copiado;
            EXPECT_EQ(d, diaCom(d.dia, preenchido ? horas : QStringList()));
        }
    }
}

// An invalid time makes copiarDiaFaixa fail without writing: day 2 keeps its earlier times and day
// 3 stays empty. lerDiasFaixa returns the days in order, so index 1 is day 2.
TEST_F(FaixasAcesso, horaInvalidaNaoGravaEApagarLimpaODia) {
    novaFaixa(1, QStringLiteral("MANHA"));
    ASSERT_TRUE(gravarDiaFaixa(banco(), 1, diaCom(2, {"08:00", "09:00"})).ok());
    const storage::Gravacao g =
        copiarDiaFaixa(banco(), 1, diaCom(2, {"08:00", "25:00"}), SentidoCopia::ProximoDia);
    EXPECT_FALSE(g.ok());
    EXPECT_EQ(g.mensagem, QStringLiteral("Hora inválida!"));
    EXPECT_EQ(lerDiasFaixa(banco(), 1).valor()[1], diaCom(2, {"08:00", "09:00"}));
    EXPECT_EQ(lerDiasFaixa(banco(), 1).valor()[2], diaCom(3, {}));

    // apagarDiaFaixa empties every slot of day 2 and leaves its row in place for lerDiasFaixa.
    ASSERT_TRUE(apagarDiaFaixa(banco(), 1, 2).ok());
    EXPECT_EQ(lerDiasFaixa(banco(), 1).valor()[1], diaCom(2, {}));
}

// A band inserted straight into HORACESS has no day rows; the first gravarDiaFaixa creates all
// seven and fills only the day it saves.
TEST_F(FaixasAcesso, diaDeFaixaSemLinhasEhCriadoAoGravar) {
    ASSERT_TRUE(
        banco()
            .inserir(QStringLiteral("HORACESS"), {{QStringLiteral("NUMERO"), 5},
                                                  {QStringLiteral("DESCRICAO"), QStringLiteral("ANTIGA")}})
            .ok());
    EXPECT_TRUE(dias(5).isEmpty());
    ASSERT_TRUE(gravarDiaFaixa(banco(), 5, diaCom(1, {"06:00", "06:30"})).ok());
    EXPECT_EQ(dias(5).size(), 7);
    EXPECT_EQ(lerDiasFaixa(banco(), 5).valor()[0], diaCom(1, {"06:00", "06:30"}));
}

// Each association overwrites CODIGOHORARIOACESSO and DESCRICAOACESSO on the same employee, in the
// order white list, band 7, black list; associarAcesso fails for an employee rowid that does not
// exist.
TEST_F(FaixasAcesso, associacaoGravaCodigoEDescricaoNoFuncionario) {
    const storage::Gravacao f =
        banco().inserir(QStringLiteral("ARQUIVO"), {{QStringLiteral("NOM_USER"), QStringLiteral("ANA")},
                                                    {QStringLiteral("DES_DOCTO"), QStringLiteral("00001")}});
    ASSERT_TRUE(f.ok());
    const qint64 faixa = novaFaixa(7, QStringLiteral("PORTARIA"));
    const struct {
        const char* regra;
        TipoAssociacao tipo;
        int codigo;
        const char* descricao;
    } casos[] = {
        {"lista branca", TipoAssociacao::ListaBranca, 253, "(Lista Branca - Liberados)"},
        {"faixa", TipoAssociacao::Faixa, 7, "PORTARIA"},
        {"lista negra", TipoAssociacao::ListaNegra, 254, "(Lista Negra - Bloqueados)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto acesso = acessoPara(c.tipo, banco().ler(QStringLiteral("HORACESS"), faixa));
        ASSERT_TRUE(acesso.has_value());
        ASSERT_TRUE(associarAcesso(banco(), f.rowid, *acesso).ok());
        const Registro funcionario = banco().ler(QStringLiteral("ARQUIVO"), f.rowid);
        EXPECT_EQ(funcionario.inteiro(QStringLiteral("CODIGOHORARIOACESSO")), c.codigo);
        EXPECT_EQ(funcionario.texto(QStringLiteral("DESCRICAOACESSO")), QString::fromUtf8(c.descricao));
    }
    EXPECT_FALSE(associarAcesso(banco(), f.rowid + 100, {253, descricaoListaBranca()}).ok());
}
