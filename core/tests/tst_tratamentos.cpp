/*
 * Tests the audit trail for edits to time marks, period closing, purging and the migration that
 * fills ORIGINAIS. tratamentosDoDia compares a day's marks before and after an edit.
 * registrarTratamentos writes the resulting lines to TRATAMENTOS with their author. diasTratados
 * rebuilds, from that trail, which marks were added or set aside. fecharPeriodo and reabrirPeriodo
 * move the closing date and log each step in the same trail, while expurgar deletes originals and
 * trail rows older than the retention limit. Each test uses its own temporary company.
 */
#include "core/dialogoroteiro.h"
#include "core/fechamento.h"
#include "core/tratamentos.h"

#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

namespace {

// A fixed day keeps the marks and the keys built from it predictable.
const QDate dia(2026, 3, 10);

void inserirPonto(storage::Banco& banco, const QString& tabela, const QString& matricula, const QDate& d,
                  const QString& hora) {
    ASSERT_TRUE(banco.inserir(tabela, {{"MATRICULA", matricula}, {"DIA", d}, {"HORABATIDA", hora}}).ok());
}

// Returns -1 when the query fails or gives no row, so a failure can't pass for a count of zero.
int contar(const storage::Banco& banco, const QString& sql) {
    const auto linhas = banco.consulta(QStringLiteral("PONTOS"), sql);
    return linhas && !linhas.valor().isEmpty() ? linhas.valor().first().inteiro("N") : -1;
}

// Renders each line as "<type letter> before>after", joined by ", ". Casting tipo to char relies
// on the enum's values being the letters I, D and A seen in the cases.
QString descrever(const QList<Tratamento>& linhas) {
    QStringList partes;
    for (const Tratamento& t : linhas)
        partes << QStringLiteral("%1 %2>%3").arg(QChar::fromLatin1(char(t.tipo)), t.antes, t.depois);
    return partes.join(QStringLiteral(", "));
}

} // namespace

// Marks are compared as multisets, ignoring order. Leftovers on both sides are paired in time
// order as alterations, and any extras become inclusions (I) or removals (D). Example: before
// 08:05 and 12:02, after 12:00 and 08:00, gives A 08:05>08:00 and then A 12:02>12:00.
TEST(Tratamentos, DiferencasDoDiaViramLinhasDaTrilha) {
    const struct {
        const char* caso;
        QStringList antes, depois;
        const char* esperado;
    } casos[] = {
        {"nada mudou", {"08:00", "12:00"}, {"12:00", "08:00"}, ""},
        {"inclusão", {"08:00"}, {"08:00", "12:00"}, "I >12:00"},
        {"desconsideração", {"08:00", "12:00"}, {"08:00"}, "D 12:00>"},
        {"alteração de horário", {"08:05", "12:00"}, {"08:00", "12:00"}, "A 08:05>08:00"},
        {"duas alterações pareadas em ordem", {"08:05", "12:02"}, {"12:00", "08:00"}, "A 08:05>08:00, A 12:02>12:00"},
        {"repetida retirada conta uma vez", {"08:00", "08:00", "12:00"}, {"08:00", "12:00"}, "D 08:00>"},
        {"alteração e inclusão", {"08:05"}, {"08:00", "17:00"}, "A 08:05>08:00, I >17:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto linhas = tratamentosDoDia("7", dia, c.antes, c.depois, "motivo");
        EXPECT_EQ(descrever(linhas), QString::fromUtf8(c.esperado));
        // A reason is required exactly when the day produced at least one line.
        EXPECT_EQ(exigeMotivo(linhas), !linhas.isEmpty());
    }
}

TEST(Tratamentos, MotivoPerguntadoComSugestoesEObrigatorio) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    ASSERT_TRUE(e.banco()->inserir("MOTIVOS", {{"CODIGO", "001"}, {"DESCRICAO", "Esquecimento de marcação"}}).ok());
    // The suggestions are the descriptions in MOTIVOS.
    EXPECT_EQ(motivosPadrao(*e.banco()), QStringList{"Esquecimento de marcação"});

    DialogoRoteiro dialogo;
    // The blank first answer is refused with the mandatory-reason warning. The second answer is
    // accepted with its spaces trimmed.
    dialogo.digitar(QStringLiteral("  "));
    dialogo.digitar(QStringLiteral(" Esquecimento de marcação "));
    EXPECT_EQ(perguntarMotivo(dialogo, *e.banco()), QStringLiteral("Esquecimento de marcação"));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso), QStringList{mensagemMotivoObrigatorio()});

    DialogoRoteiro cancelado;
    cancelado.digitar(std::nullopt);
    // Cancelling the prompt gives no value, not an empty reason.
    EXPECT_FALSE(perguntarMotivo(cancelado, *e.banco()).has_value());
}

TEST(Tratamentos, DiaTratadoMostraIncluidasEOriginaisDesconsideradasComMotivo) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    auto& banco = *e.banco();
    // ORIGINAIS holds the marks as first recorded, and PONTOS holds the edited marks.
    for (const char* hora : {"08:00", "12:00", "13:00", "17:00"})
        inserirPonto(banco, "ORIGINAIS", "7", dia, hora);
    for (const char* hora : {"08:00", "12:05", "17:00", "18:00"})
        inserirPonto(banco, "PONTOS", "7", dia, hora);
    // A day whose marks came from nowhere but were never treated shows nothing.
    inserirPonto(banco, "PONTOS", "7", dia.addDays(1), "09:00");
    const Autor autor{"Supervisor", "ana", "estacao1"};
    // An alteration counts both ways: 12:05 is listed as added and 12:00 as set aside with its
    // reason. 18:00 is added, and 13:00 is set aside.
    ASSERT_TRUE(registrarTratamentos(banco, autor,
                                     {{"7", dia, "12:00", "12:05", TipoTratamento::Alterada, "Ajuste do almoço"},
                                      {"7", dia, "13:00", "", TipoTratamento::Desconsiderada, "Marcação indevida"},
                                      {"7", dia, "", "18:00", TipoTratamento::Inserida, "Esquecimento"}}));

    const auto tratados = diasTratados(banco, dia.addDays(-5), dia.addDays(5));
    ASSERT_TRUE(tratados) << tratados.erro().toStdString();
    // Only the day with registered lines appears; the next day is in PONTOS without any trail.
    ASSERT_EQ(tratados.valor().size(), 1);
    // chaveDia combines the employee number and the day as the key of the returned map.
    const DiaTratado d = tratados.valor().value(chaveDia("7", dia));
    EXPECT_EQ(d.inseridas, (QStringList{"12:05", "18:00"}));
    ASSERT_EQ(d.desconsideradas.size(), 2);
    EXPECT_EQ(d.desconsideradas[0].hora, "12:00");
    EXPECT_EQ(d.desconsideradas[0].motivo, "Ajuste do almoço");
    EXPECT_EQ(d.desconsideradas[1].hora, "13:00");
    EXPECT_EQ(d.desconsideradas[1].motivo, "Marcação indevida");
    // Filtering by another employee number gives nothing.
    EXPECT_TRUE(diasTratados(banco, dia, dia, "8").valor().isEmpty());

    // rowid keeps insertion order, so row 0 is the alteration. It carries the author's user and
    // station and a valid timestamp.
    const auto trilha = banco.consulta("TRATAMENTOS", "SELECT * FROM TRATAMENTOS ORDER BY rowid");
    ASSERT_EQ(trilha.valor().size(), 3);
    EXPECT_EQ(trilha.valor()[0].texto("USUARIO"), "ana");
    EXPECT_EQ(trilha.valor()[0].texto("ESTACAO"), "estacao1");
    EXPECT_EQ(trilha.valor()[0].texto("TIPO"), "A");
    EXPECT_TRUE(trilha.valor()[0].dataHora("DATAHORA").isValid());
}

// Closing moves the closing date forward. The first open day is the one after it, and any day up
// to the closing date is refused with mensagemPeriodoFechado. A date earlier than the current
// closing, or one after today, is refused. Reopening needs a non-blank reason and steps back to
// the previous closing each time, until none is left.
TEST(Fechamento, FechaReabreEVoltaAoFechamentoAnterior) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    auto& banco = *e.banco();
    const Autor autor{"Supervisor", "ana", "estacao1"};
    const QDate hoje(2026, 5, 15);
    EXPECT_FALSE(dataFechamento(banco).valor().isValid());
    EXPECT_TRUE(conferirPeriodoAberto(banco, QDate(2020, 1, 1)));

    ASSERT_TRUE(fecharPeriodo(banco, QDate(2026, 3, 31), autor, hoje));
    ASSERT_TRUE(fecharPeriodo(banco, QDate(2026, 4, 30), autor, hoje));
    EXPECT_EQ(dataFechamento(banco).valor(), QDate(2026, 4, 30));
    EXPECT_EQ(primeiroDiaAberto(banco).valor(), QDate(2026, 5, 1));
    const Status recusa = conferirPeriodoAberto(banco, QDate(2026, 4, 30));
    EXPECT_FALSE(recusa);
    EXPECT_EQ(recusa.erro(), mensagemPeriodoFechado(QDate(2026, 4, 30)));
    EXPECT_TRUE(conferirPeriodoAberto(banco, QDate(2026, 5, 1)));

    // These refusals write nothing; the trail below ends with exactly two closings and two
    // reopenings.
    EXPECT_TRUE(fecharPeriodo(banco, QDate(2026, 4, 10), autor, hoje).erro().contains("já está fechado até 30/04/2026"));
    EXPECT_TRUE(fecharPeriodo(banco, QDate(2026, 5, 16), autor, hoje).erro().contains("ainda não terminou"));
    EXPECT_TRUE(reabrirPeriodo(banco, "  ", autor).erro().contains("motivo"));

    ASSERT_TRUE(reabrirPeriodo(banco, "Correção de abril", autor));
    EXPECT_EQ(dataFechamento(banco).valor(), QDate(2026, 3, 31));
    ASSERT_TRUE(reabrirPeriodo(banco, "Correção de março", autor));
    EXPECT_FALSE(dataFechamento(banco).valor().isValid());
    EXPECT_TRUE(reabrirPeriodo(banco, "de novo", autor).erro().contains("Nenhum período"));

    const auto trilha = banco.consulta("TRATAMENTOS", "SELECT TIPO, DIA, MOTIVO FROM TRATAMENTOS ORDER BY rowid");
    // Row 1 is the second closing and row 2 the first reopening.
    ASSERT_EQ(trilha.valor().size(), 4);
    EXPECT_EQ(trilha.valor()[1].texto("TIPO"), "F");
    EXPECT_EQ(trilha.valor()[1].data("DIA"), QDate(2026, 4, 30));
    EXPECT_EQ(trilha.valor()[2].texto("TIPO"), "R");
    EXPECT_EQ(trilha.valor()[2].texto("MOTIVO"), "Correção de abril");
}

TEST(Tratamentos, ExpurgoRemoveSoOQueEhMaisAntigoQueARetencao) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    auto& banco = *e.banco();
    const QDate hoje(2026, 12, 13);
    // The limit lands exactly five years before today; marks are placed the day before it, on it,
    // and today.
    const QDate limite = limiteDeRetencao(hoje, retencaoMinimaAnos);
    EXPECT_EQ(limite, QDate(2021, 12, 13));
    for (const QDate& d : {limite.addDays(-1), limite, hoje}) {
        inserirPonto(banco, "ORIGINAIS", "7", d, "08:00");
        ASSERT_TRUE(registrarTratamentos(banco, {"Operador", "ana", "x"},
                                         {{"7", d, "", "12:00", TipoTratamento::Inserida, "m"}}));
    }
    inserirPonto(banco, "PONTOS", "7", limite.addDays(-1), "08:00");

    // Only the marks from the day before the limit are older than it, so the preview counts one
    // original and one trail row. expurgar then removes the same counts.
    const auto previsto = contarExpurgo(banco, limite);
    ASSERT_TRUE(previsto);
    EXPECT_EQ(previsto.valor().originais, 1);
    EXPECT_EQ(previsto.valor().tratamentos, 1);
    const auto feito = expurgar(banco, limite);
    ASSERT_TRUE(feito) << feito.erro().toStdString();
    EXPECT_EQ(feito.valor().originais, 1);
    EXPECT_EQ(feito.valor().tratamentos, 1);
    EXPECT_EQ(contar(banco, "SELECT COUNT(*) AS N FROM ORIGINAIS"), 2);
    EXPECT_EQ(contar(banco, "SELECT COUNT(*) AS N FROM TRATAMENTOS"), 2);
    // The PONTOS mark older than the limit survives, because the purge only touches ORIGINAIS and
    // TRATAMENTOS.
    EXPECT_EQ(contar(banco, "SELECT COUNT(*) AS N FROM PONTOS"), 1) << "o expurgo não toca nos pontos";
}

TEST(Tratamentos, EmpresaAntigaGanhaOriginaisDosSeusPontosAoAbrir) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    // Dropping ORIGINAIS makes this company look like one created before that table existed.
    ASSERT_TRUE(e.banco()->excluirTabela("ORIGINAIS"));
    inserirPonto(*e.banco(), "PONTOS", "7", dia, "08:00");
    inserirPonto(*e.banco(), "PONTOS", "7", dia, "12:00");

    const auto empresa = e.programa().empresas().buscar(e.codigo());
    ASSERT_TRUE(empresa.has_value());
    ASSERT_TRUE(e.sessao().abrirEmpresa(*empresa));
    auto& banco = *e.sessao().bancoEmpresa();
    // Opening the company recreates ORIGINAIS and copies each PONTOS mark into it with ORIGEM
    // 'anterior'.
    EXPECT_EQ(contar(banco, "SELECT COUNT(*) AS N FROM ORIGINAIS WHERE ORIGEM = 'anterior'"), 2);

    // Opening it again adds nothing: the originals now exist.
    ASSERT_TRUE(e.sessao().abrirEmpresa(*empresa));
    // The copy is made only while ORIGINAIS is missing, so a second opening leaves the count at
    // two.
    EXPECT_EQ(contar(*e.sessao().bancoEmpresa(), "SELECT COUNT(*) AS N FROM ORIGINAIS"), 2);
}
