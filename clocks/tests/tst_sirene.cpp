/*
 * Tests the siren rings at two levels: montarToque turning a typed hour, a duration and seven
 * weekday flags into a ToqueSirene, and the database functions that add, list and delete rings.
 * Deletion asks for confirmation through the scripted dialog, so each test queues its answers
 * before the call and then checks both the stored rows and the questions recorded.
 */
#include "clocks/sirene.h"
#include "core/dialogoroteiro.h"
#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::clocks;
using storage::Registro;

namespace {

// Turns weekday indices into seven flags; the expected texts show index 0 as Monday and 6 as
// Sunday, so indices must stay within 0..6.
std::array<bool, 7> diasMarcados(std::initializer_list<int> indices) {
    std::array<bool, 7> dias{};
    for (int i : indices)
        dias[i] = true;
    return dias;
}

/// The rings as "HORARIO|DIAS|FLAG|DURACAO", in the order they are shown.
QStringList toques(const storage::Banco& banco) {
    QStringList saida;
    const auto linhas = lerToques(banco);
    EXPECT_TRUE(linhas.ok());
    for (const Registro& r : linhas.valor())
        saida << QStringLiteral("%1|%2|%3|%4")
                     .arg(r.inteiro(QStringLiteral("HORARIO")))
                     .arg(r.texto(QStringLiteral("DIAS")))
                     .arg(r.inteiro(QStringLiteral("FLAG")))
                     .arg(r.inteiro(QStringLiteral("DURACAO")));
    return saida;
}

} // namespace

// Worked cases: 07:30 becomes 450 minutes (7*60+30), and Monday, Wednesday and Friday set bits 0,
// 2 and 4, giving 1+4+16 = 21; all seven days give 127; Sunday alone gives 64. Blank hours made of
// dashes, underscores or spaces give -1 but keep their typed text. Hours past 23, minutes past 59,
// half-typed hours and durations outside 0..60 are rejected with a non-empty error.
TEST(Sirene, montaToqueDaHoraDuracaoEDias) {
    const struct {
        const char* regra;
        const char* hora;
        int duracao;
        std::array<bool, 7> dias;
        std::optional<ToqueSirene> esperado;
    } casos[] = {
        {"segunda, quarta e sexta às 07:30", "07:30", 5, diasMarcados({0, 2, 4}),
         ToqueSirene{450, "07:30 - Seg Qua Sex ", 21, 5}},
        {"todos os dias à meia-noite", "00:00", 10, diasMarcados({0, 1, 2, 3, 4, 5, 6}),
         ToqueSirene{0, "00:00 - Seg Ter Qua Qui Sex Sab Dom", 127, 10}},
        {"nenhum dia, último minuto, duração máxima", "23:59", 60, diasMarcados({}),
         ToqueSirene{1439, "23:59 - ", 0, 60}},
        {"hora em branco com traços", "--:--", 0, diasMarcados({6}), ToqueSirene{-1, "--:-- - Dom", 64, 0}},
        {"hora em branco com sublinhados", "__:__", 10, diasMarcados({5}),
         ToqueSirene{-1, "__:__ - Sab ", 32, 10}},
        {"hora em branco com espaços", "  :  ", 10, diasMarcados({1}),
         ToqueSirene{-1, "  :   - Ter ", 2, 10}},
        {"hora fora do dia", "25:00", 10, diasMarcados({0}), std::nullopt},
        {"minutos fora da hora", "07:61", 10, diasMarcados({0}), std::nullopt},
        {"hora digitada pela metade", "07:3_", 10, diasMarcados({0}), std::nullopt},
        {"duração acima de 60", "07:30", 61, diasMarcados({0}), std::nullopt},
        {"duração negativa", "07:30", -1, diasMarcados({0}), std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto toque = montarToque(QString::fromLatin1(c.hora), c.duracao, c.dias);
        ASSERT_EQ(toque.ok(), c.esperado.has_value()) << toque.erro().toStdString();
        if (toque.ok())
            EXPECT_EQ(toque.valor(), *c.esperado);
        else
            EXPECT_FALSE(toque.erro().isEmpty());
    }
    // Pins the exact wording shown for an impossible hour.
    EXPECT_EQ(montarToque(QStringLiteral("99:99"), 10, {}).erro(), QStringLiteral("Hora inválida!"));
}

// Rings come back in the order they were added, not sorted by hour: 12:00 (720), then 07:30 (450),
// then 18:00 (1080).
TEST(Sirene, gravaNaOrdemEPerguntaAntesDeRemover) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    storage::Banco& banco = *empresa.banco();
    for (const char* hora : {"12:00", "07:30", "18:00"})
        ASSERT_TRUE(
            adicionarToque(banco, montarToque(QString::fromLatin1(hora), 5, diasMarcados({0})).valor())
                .ok());
    EXPECT_EQ(toques(banco),
              QStringList({"720|12:00 - Seg |1|5", "450|07:30 - Seg |1|5", "1080|18:00 - Seg |1|5"}));

    // The rowid of the second listed ring is the key removerToque uses; a positive value is
    // required before relying on it.
    const qint64 segundo = lerToques(banco).valor()[1].rowid();
    ASSERT_GT(segundo, 0);
    DialogoRoteiro dialogo;
    // A "no" answer must leave all three rings; the following "yes" removes only the chosen one.
    // The same question is recorded once per call, hence two entries.
    dialogo.responder(false);
    EXPECT_FALSE(removerToque(banco, segundo, dialogo));
    EXPECT_EQ(toques(banco).size(), 3);
    dialogo.responder(true);
    EXPECT_TRUE(removerToque(banco, segundo, dialogo));
    EXPECT_EQ(toques(banco), QStringList({"720|12:00 - Seg |1|5", "1080|18:00 - Seg |1|5"}));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta), QStringList(2, "Confirma exclusão? "));

    // No ring chosen: nothing is asked.
    EXPECT_FALSE(removerToque(banco, 0, dialogo));
    // The count staying at two proves that rowid 0 returned false without asking anything.
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta).size(), 2);

    // Removing all rings follows the same no-then-yes pattern with its own question.
    dialogo.limpar();
    dialogo.responder(false);
    EXPECT_FALSE(removerTodosToques(banco, dialogo));
    EXPECT_EQ(toques(banco).size(), 2);
    dialogo.responder(true);
    EXPECT_TRUE(removerTodosToques(banco, dialogo));
    EXPECT_TRUE(toques(banco).isEmpty());
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
              QStringList(2, "Confirma exclusão de TODOS os acionamentos? "));
    EXPECT_TRUE(dialogo.erros().isEmpty());
}
