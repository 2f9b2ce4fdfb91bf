/*
 * Tests clock records. prepararNovoRelogio fills a new record with the next free code and its
 * defaults, reading existing codes from the company database. conferirRelogio checks a record's
 * type, identification, document digits and time-zone format before it is saved, and reports
 * failures as a message.
 */
#include "core/relogios.h"

#include "testsupport/empresatemporaria.h"

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

// Code 001 is already taken, so the new record gets 002. It also starts with type REP-C and a zero
// last NSR.
TEST(Relogio, NovoRelogioTomaOPrimeiroCodigoLivre) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    ASSERT_TRUE(
        e.banco()->inserir("RELOGIOS", {{"CODIGO", "001"}, {"TIPO", "REP-C"}, {"IDENTIFICACAO", "1"}}).ok());
    storage::Registro novo;
    prepararNovoRelogio(novo, *e.banco());
    EXPECT_EQ(novo.texto("CODIGO"), "002");
    EXPECT_EQ(novo.texto("TIPO"), "REP-C");
    EXPECT_EQ(novo.inteiro("ULTIMONSR"), 0);
}

// Each case pairs a record with a fragment that the error must contain. An empty fragment means
// the record must pass. The fragments show that the error names the valid types, asks for digits
// only, and shows a signed zone such as -0300.
TEST(Relogio, RegrasAntesDeGravar) {
    const struct {
        const char* regra;
        storage::Registro relogio;
        const char* erro;
    } casos[] = {
        {"relógio completo",
         {{"TIPO", "REP-P"},
          {"IDENTIFICACAO", "BR512020000123"},
          {"CNPJCPF", "11222333000181"},
          {"FUSO", "-0300"}},
         ""},
        {"fuso em branco é aceito", {{"TIPO", "Outro"}, {"IDENTIFICACAO", "7"}}, ""},
        {"tipo desconhecido", {{"TIPO", "REP-X"}, {"IDENTIFICACAO", "7"}}, "REP-C, REP-A, REP-P ou Outro"},
        {"sem identificação", {{"TIPO", "REP-C"}, {"IDENTIFICACAO", "  "}}, "identificação"},
        {"CNPJ com pontuação",
         {{"TIPO", "REP-C"}, {"IDENTIFICACAO", "7"}, {"CNPJCPF", "11.222.333/0001-81"}},
         "só dígitos"},
        {"fuso sem sinal", {{"TIPO", "REP-C"}, {"IDENTIFICACAO", "7"}, {"FUSO", "0300"}}, "-0300"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const Status s = conferirRelogio(c.relogio);
        // Success is expected exactly when no error fragment is given.
        EXPECT_EQ(s.ok(), QString::fromUtf8(c.erro).isEmpty());
        // For passing cases the fragment is empty, so contains() holds trivially. For failing
        // cases it pins down the wording.
        EXPECT_TRUE(s.erro().contains(QString::fromUtf8(c.erro))) << s.erro().toStdString();
    }
}
