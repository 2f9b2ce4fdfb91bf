/*
 * Tests the path a raw clock record takes. registroPassaNoFiltro screens the raw bytes,
 * DesempacotarRegistro rewrites a RegistroNormalizado slot in place into normalized form, and
 * MontarRegistro turns a normalized slot plus a clock number into text fields. MontarRegistro is
 * only called on a slot that DesempacotarRegistro has already accepted, in that order.
 */
#include "qstring_gtest.h"
#include "registro_bruto.h"
#include "registros.h"

#include <gtest/gtest.h>

using namespace cronvel::coletor;
using cronvel::layout::TRegistros;

namespace {

// Bytes past the end of the raw record stay zero, because the slot is value-initialized before the
// copy.
RegistroNormalizado slotDe(const QByteArray& bruto) {
    RegistroNormalizado slot{};
    std::copy(bruto.begin(), bruto.end(), slot.begin());
    return slot;
}

// The filter reads a byte pointer, so the QByteArray data is reinterpreted as quint8.
bool passa(const QByteArray& bruto) {
    return registroPassaNoFiltro(reinterpret_cast<const quint8*>(bruto.constData()));
}

TEST(FiltrarRegistros, regrasDoFiltro) {
    struct Caso {
        const char* regra;
        QByteArray bruto;
        bool passa;
    };
    // Setting byte 10 to 0x3A puts a nibble of A, above 9, inside the badge digits.
    QByteArray badgeHexa = registroBruto(7, 12, 5, 8, 30, false);
    badgeHexa[10] = 0x3A;
    const Caso casos[] = {
        {"batida comum", registroBruto(7, 12, 5, 8, 30, false), true},
        {"ano 99", registroBruto(99, 1, 1, 0, 0, true), true},
        {"ano 100", registroBruto(100, 1, 1, 0, 0, false), false},
        {"mes 0", registroBruto(7, 0, 5, 8, 30, false), false},
        {"mes 13", registroBruto(7, 13, 5, 8, 30, false), false},
        {"dia 0", registroBruto(7, 12, 0, 8, 30, false), false},
        {"dia 16: nibble 0 e bit 4", registroBruto(7, 12, 16, 8, 30, false), true},
        {"hora 24", registroBruto(7, 12, 5, 24, 30, false), true},
        {"hora 25 passa no filtro", registroBruto(7, 12, 5, 25, 30, false), true},
        {"minuto 59", registroBruto(7, 12, 5, 8, 59, false), true},
        {"minuto 60", registroBruto(7, 12, 5, 8, 60, false), false},
        {"matricula com nibble acima de 9", badgeHexa, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(passa(c.bruto), c.passa);
    }
}

TEST(DesempacotarRegistro, formaNormalizada) {
    // This is an exit record (last flag true) with badge 12345678901234.
    RegistroNormalizado slot = slotDe(registroBruto(7, 12, 21, 19, 45, true, "12345678901234"));
    ASSERT_TRUE(DesempacotarRegistro(slot));
    // The badge digits end up as seven packed BCD bytes, 0x12 through 0x34. The minute byte
    // carries 45 with 0x40 and, for the exit, 0x80 set.
    const RegistroNormalizado esperado{1,    0,    7,    12,   0x35, 45 | 0x40 | 0x80, 0x12, 0x34,
                                       0x56, 0x78, 0x90, 0x12, 0x34};
    EXPECT_EQ(slot, esperado);
}

// Hour 25, minute 61, year 120 and month 15 are each refused, and the slot must come back byte for
// byte as it went in.
TEST(DesempacotarRegistro, foraDosLimitesFalhaSemMudarOSlot) {
    for (const QByteArray& bruto :
         {registroBruto(7, 12, 5, 25, 30, false), registroBruto(7, 12, 5, 8, 61, false),
          registroBruto(120, 12, 5, 8, 30, false), registroBruto(7, 15, 5, 8, 30, false)}) {
        RegistroNormalizado slot = slotDe(bruto);
        const RegistroNormalizado antes = slot;
        EXPECT_FALSE(DesempacotarRegistro(slot));
        EXPECT_EQ(slot, antes);
    }
}

// Expected text fields of MontarRegistro. When aceito is false the strings are empty and never
// compared.
struct CasoMontar {
    const char* regra;
    QByteArray bruto;
    int relogio;
    bool aceito;
    const char* ano;
    const char* dia;
    const char* hora;
    const char* matricula;
    const char* numRelogio;
};

// Year 7 becomes "2007" and year 0 becomes "2000". Clock 123 keeps only its last two digits, "23".
// The default badge reads as 139 padded to fourteen digits, and an all-zero badge yields no
// record.
TEST(MontarRegistro, camposEmTexto) {
    const CasoMontar casos[] = {
        {"ano 7", registroBruto(7, 12, 5, 8, 30, false), 1, true, "2007", "05", "08", "00000000000139", "01"},
        {"ano 10", registroBruto(10, 12, 5, 8, 30, false), 1, true, "2010", "05", "08", "00000000000139",
         "01"},
        {"ano 0", registroBruto(0, 12, 5, 8, 30, false), 1, true, "2000", "05", "08", "00000000000139", "01"},
        {"dia 16", registroBruto(7, 12, 16, 8, 30, false), 1, true, "2007", "16", "08", "00000000000139",
         "01"},
        {"dia 31 hora 23", registroBruto(7, 12, 31, 23, 30, false), 1, true, "2007", "31", "23",
         "00000000000139", "01"},
        {"hora 24", registroBruto(7, 12, 5, 24, 30, false), 1, true, "2007", "05", "24", "00000000000139",
         "01"},
        {"relogio 123 vira 23", registroBruto(7, 12, 5, 8, 30, false), 123, true, "2007", "05", "08",
         "00000000000139", "23"},
        {"matricula toda zero", registroBruto(7, 12, 5, 8, 30, false, "00000000000000"), 1, false, "", "", "",
         "", ""},
    };
    for (const CasoMontar& c : casos) {
        SCOPED_TRACE(c.regra);
        RegistroNormalizado slot = slotDe(c.bruto);
        ASSERT_TRUE(DesempacotarRegistro(slot));
        const auto registro = MontarRegistro(slot, c.relogio);
        ASSERT_EQ(registro.has_value(), c.aceito);
        // A rejected record has no fields to check.
        if (!registro)
            continue;
        EXPECT_EQ(registro->ano, c.ano);
        EXPECT_EQ(registro->mes, "12");
        EXPECT_EQ(registro->dia, c.dia);
        EXPECT_EQ(registro->hora, c.hora);
        EXPECT_EQ(registro->minuto, "30");
        EXPECT_EQ(registro->matricula, c.matricula);
        EXPECT_EQ(registro->numRelogio, c.numRelogio);
        EXPECT_TRUE(registro->empresa.isEmpty());
    }
}

// Bit 7 of the record sets acesso: 1 for an exit, 0 otherwise.
TEST(MontarRegistro, direcaoDoBit7) {
    for (bool saida : {false, true}) {
        RegistroNormalizado slot = slotDe(registroBruto(7, 12, 5, 8, 30, saida));
        ASSERT_TRUE(DesempacotarRegistro(slot));
        EXPECT_EQ(MontarRegistro(slot, 1)->acesso, saida ? 1 : 0);
    }
}

} // namespace
