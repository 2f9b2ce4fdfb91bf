/*
 * Tests the program's supervisor and operator passwords, kept in the CONTROL table of the program
 * database. Senhas::conferir upper-cases the entry and caps it at eight characters. It checks the
 * supervisor password before the operator one and maps the result to a NivelOperador. New
 * passwords are stored as salted Argon2id. Older salted SHA-256 values and plain text written by
 * other means are still accepted, and a correct login rewrites them as Argon2id. ConferenciaSenha
 * counts attempts at the login prompt, and autorizarSupervisor lets an operation run only for the
 * supervisor level.
 */
#include "core/dialogoroteiro.h"
#include "core/senhas.h"
#include "testsupport/programatemporario.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;

namespace {

/// Stores the two passwords as the password window would after a change.
void definir(Senhas& s, const QString& master, const QString& operador) {
    // A failed ASSERT here returns only from this helper, not from the calling test; the test then
    // continues with whatever was stored.
    ASSERT_TRUE(s.trocarSupervisor(master).ok());
    ASSERT_TRUE(s.trocarOperador(operador).ok());
}

} // namespace

// An empty entry matches a password that is not set. With only the supervisor set, an empty entry
// gives operator. With both unset it gives supervisor, since the supervisor is checked first. With
// both set it is refused. "123456789" is cut to eight characters and matches "12345678".
TEST(Senhas, RegrasDeComparacao) {
    const struct {
        const char* regra;
        const char* master;
        const char* operador;
        const char* entrada;
        NivelOperador esperado;
    } casos[] = {
        {"senha do supervisor", "CHEFE", "", "CHEFE", NivelOperador::Supervisor},
        {"minúsculas viram maiúsculas", "CHEFE", "", "chefe", NivelOperador::Supervisor},
        {"só supervisor definido: vazio é operador", "CHEFE", "", "", NivelOperador::Operador},
        {"nenhuma senha: vazio é supervisor", "", "", "", NivelOperador::Supervisor},
        {"senhas iguais: supervisor primeiro", "IGUAL", "IGUAL", "IGUAL", NivelOperador::Supervisor},
        {"senha do operador", "CHEFE", "OPER", "oper", NivelOperador::Operador},
        {"errada", "CHEFE", "OPER", "CHEF", NivelOperador::Cancelado},
        {"vazio não é senha definida", "CHEFE", "OPER", "", NivelOperador::Cancelado},
        {"oito caracteres no máximo", "12345678", "X", "123456789", NivelOperador::Supervisor},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        // Each case gets a fresh program database, so no password carries over between cases.
        ProgramaTemporario p;
        Senhas s(p.bancoPrograma());
        definir(s, caso.master, caso.operador);
        EXPECT_EQ(s.conferir(caso.entrada), caso.esperado);
    }
}

// With no CONTROL row, both passwords count as empty: an empty entry is supervisor, and anything
// else is cancelled.
TEST(Senhas, TabelaVaziaDaSenhasVazias) {
    ProgramaTemporario p;
    Senhas s(p.bancoPrograma());
    EXPECT_EQ(s.conferir(""), NivelOperador::Supervisor);
    EXPECT_EQ(s.conferir("X"), NivelOperador::Cancelado);
}

TEST(Senhas, GuardadasComoResumoComSalEAceitaTextoPuroGravadoPorFora) {
    ProgramaTemporario p;
    Senhas s(p.bancoPrograma());
    definir(s, "CHEFE", "");
    const auto linha = p.bancoPrograma()->consulta("CONTROL", "SELECT * FROM CONTROL").valor();
    ASSERT_EQ(linha.size(), 1);
    EXPECT_FALSE(linha[0].texto("S_MASTER").contains("CHEFE"));
    // codificar draws a new salt each call, so the same password never encodes to the same text
    // twice.
    EXPECT_NE(Senhas::codificar("CHEFE"), Senhas::codificar("CHEFE")); // salted

    // A table filled by other means holds the operator password in plain text.
    p.bancoPrograma()->executa("CONTROL", "UPDATE CONTROL SET S_OPERADOR = 'TURNO'");
    // The plain "TURNO" written directly still matches, because "turno" is upper-cased before
    // comparison.
    EXPECT_EQ(s.conferir("turno"), NivelOperador::Operador);
}

TEST(Senhas, FormasAntigasAceitasERegravadasComArgon2idNoLogin) {
    // The salted SHA-256 that the first installations stored: "$cv1$" + salt + "$" + hex(sha256(salt:password)).
    const QString sal = "0123456789abcdef";
    // Builds the old form for the password CHEFE with a fixed salt, exactly as the format in the
    // comment above describes.
    const QString antiga =
        "$cv1$" + sal + "$" +
        QString::fromLatin1(QCryptographicHash::hash((sal + ":CHEFE").toUtf8(), QCryptographicHash::Sha256).toHex());
    const struct {
        const char* regra;
        QString armazenada;
    } casos[] = {{"resumo SHA-256 com sal", antiga}, {"texto puro gravado por fora", "CHEFE"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        ProgramaTemporario p;
        Senhas s(p.bancoPrograma());
        // garantirLinha makes the CONTROL row exist. Without it the UPDATE below would change no
        // rows and the case would test empty passwords.
        ASSERT_TRUE(s.garantirLinha().ok());
        ASSERT_TRUE(p.bancoPrograma()
                        ->executa("CONTROL", "UPDATE CONTROL SET S_MASTER = :s, S_OPERADOR = 'OPER'",
                                  {{"s", caso.armazenada}})
                        .ok());
        auto armazenada = [&p] {
            return p.bancoPrograma()->consulta("CONTROL", "SELECT S_MASTER FROM CONTROL").valor().first().texto("S_MASTER");
        };
        EXPECT_EQ(s.conferir("errada"), NivelOperador::Cancelado);
        // A wrong entry must not trigger the rewrite.
        EXPECT_EQ(armazenada(), caso.armazenada); // a wrong entry changes nothing
        EXPECT_EQ(s.conferir("chefe"), NivelOperador::Supervisor);
        // The first correct login replaces the old form with Argon2id, and formaAntiga no longer
        // flags it.
        EXPECT_TRUE(armazenada().startsWith("$argon2id$")) << armazenada().toStdString();
        EXPECT_FALSE(Senhas::formaAntiga(armazenada()));
        // The rewritten value still accepts the same password. The operator's plain 'OPER' is
        // accepted alongside it.
        EXPECT_EQ(s.conferir("chefe"), NivelOperador::Supervisor);
        EXPECT_EQ(s.conferir("oper"), NivelOperador::Operador);
    }
}

TEST(Senhas, NovasSenhasGuardadasComArgon2id) {
    ProgramaTemporario p;
    Senhas s(p.bancoPrograma());
    definir(s, "CHEFE", "OPER");
    const auto linha = p.bancoPrograma()->consulta("CONTROL", "SELECT * FROM CONTROL").valor().first();
    EXPECT_TRUE(linha.texto("S_MASTER").startsWith("$argon2id$"));
    EXPECT_TRUE(linha.texto("S_OPERADOR").startsWith("$argon2id$"));
    EXPECT_TRUE(Senhas::confere(linha.texto("S_MASTER"), "CHEFE"));
    EXPECT_FALSE(Senhas::confere(linha.texto("S_MASTER"), "CHEFF"));
}

// Each of the first three wrong entries shows "Senha Inválida" and asks again. The fourth is
// decided without a message: a correct entry still logs in, and a wrong one cancels.
TEST(Senhas, TresErrosMostramMensagemEOQuartoCancela) {
    ProgramaTemporario p;
    Senhas s(p.bancoPrograma());
    definir(s, "CHEFE", "");
    {
        DialogoRoteiro d;
        ConferenciaSenha c(s, d);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.tentar("ERRADA"), ConferenciaSenha::Passo::TenteNovamente);
        EXPECT_EQ(c.tentar("chefe"), ConferenciaSenha::Passo::Supervisor); // a correct fourth entry still counts
        EXPECT_EQ(d.erros(), QStringList(3, "Senha Inválida"));
    }
    {
        DialogoRoteiro d;
        ConferenciaSenha c(s, d);
        for (int i = 0; i < 3; ++i)
            c.tentar("ERRADA");
        EXPECT_EQ(c.tentar("ERRADA"), ConferenciaSenha::Passo::Cancelado);
        EXPECT_EQ(d.erros().size(), 3); // the fourth closes without a message
    }
}

// The level comes from a callable. An operator is refused with one message, and a cancelled entry
// is refused silently.
TEST(Senhas, OperacaoGuardadaSoAbreParaOSupervisor) {
    const struct {
        NivelOperador nivel;
        bool abre;
        int mensagens;
    } casos[] = {{NivelOperador::Supervisor, true, 0},
                 {NivelOperador::Operador, false, 1},
                 {NivelOperador::Cancelado, false, 0}};
    for (const auto& caso : casos) {
        DialogoRoteiro d;
        EXPECT_EQ(autorizarSupervisor(d, [&] { return caso.nivel; }), caso.abre);
        ASSERT_EQ(d.erros().size(), caso.mensagens);
        if (caso.mensagens) {
            EXPECT_EQ(d.erros().first(), "Operador não autorizado a usar esta opção!");
        }
    }
}

TEST(Senhas, OperadorComSenhaVaziaEscolhendoSenhasERecusado) {
    ProgramaTemporario p;
    Senhas s(p.bancoPrograma());
    definir(s, "CHEFE", "");
    DialogoRoteiro d;
    // Per the comparison rules, an empty entry with only the supervisor password set gives
    // operator, so the guarded option is refused with the message.
    EXPECT_FALSE(autorizarSupervisor(d, [&] { return s.conferir(""); }));
    EXPECT_EQ(d.erros(), QStringList({"Operador não autorizado a usar esta opção!"}));
}
