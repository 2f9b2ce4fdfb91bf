/*
 * Checks the RelogioVorlen layer from two sides. Pure encoders and decoders (settings, band,
 * access and siren records, collected punches, window durations, port text) are compared byte for
 * byte with expected values. The transfer routines are driven against the simulated clock
 * sim::RelogioVorlen, using a temporary company database and a scripted DialogoRoteiro. The
 * fixture gives each TEST_F a fresh simulator on port 3, a dialog and a progress list fed by the
 * collection callback. Results are read back from the database, the REGANT folder, the simulator's
 * received data and command history, and the texts the dialog recorded.
 */
#include "clocks/comunicacaovorlen.h"
#include "core/fechamento.h"
#include "core/dialogoroteiro.h"
#include "relogio_vorlen.h"
#include "testsupport/empresatemporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace cronvel;
using namespace cronvel::clocks;
using storage::Registro;

namespace {

// Builds raw bytes from ints, each narrowed to char, so values such as 0xFF or 224 give the same
// bit pattern whether char is signed or not and toHex comparisons stay exact.
QByteArray bytes(std::initializer_list<int> valores) {
    QByteArray r;
    for (int v : valores)
        r.append(char(v));
    return r;
}

// Fills at most the first twelve time slots from horas; slots past the end of the list keep their
// default, so diaCom(d, {}) is a day with every slot untouched.
DiaFaixa diaCom(int dia, const QStringList& horas) {
    DiaFaixa d;
    d.dia = dia;
    for (int i = 0; i < horas.size() && i < 12; ++i)
        d.horas[i] = horas[i];
    return d;
}

// Fixed current time passed to collection and line formatting; unreadable punches print it and the
// .RES file name is built from it, so several expectations below depend on it.
const QDateTime agora(QDate(2026, 3, 4), QTime(9, 7));

class ComunicacaoVorlen : public ::testing::Test {
protected:
    teste::EmpresaTemporaria empresa;
    DialogoRoteiro dialogo;
    // Simulated clock that answers on port 3; coletar() and most sends use port 3, while the
    // failure table uses port 5 to get a connection refusal.
    sim::RelogioVorlen relogio{3};
    QStringList lista;

    storage::Banco& banco() { return *empresa.banco(); }

    // Inserts an employee into ARQUIVO; collected badge numbers are matched against the matrícula
    // in DES_DOCTO (badge 139 finds "00139"), and codigo goes to CODIGOHORARIOACESSO, where 0
    // keeps the employee out of the access list.
    void novoFuncionario(const char* nome, const char* matricula, int codigo = 0) {
        ASSERT_TRUE(banco()
                        .inserir(QStringLiteral("ARQUIVO"), {{"NOM_USER", QString::fromUtf8(nome)},
                                                             {"DES_DOCTO", QString::fromUtf8(matricula)},
                                                             {"CODIGOHORARIOACESSO", codigo}})
                        .ok());
    }

    // Returns every PONTOS row as "matrícula ISO-date hour", sorted by all three, so comparisons
    // do not depend on insertion order.
    QStringList pontos() {
        QStringList saida;
        const auto linhas = banco().consulta(
            QStringLiteral("PONTOS"),
            QStringLiteral(
                "SELECT MATRICULA, DIA, HORABATIDA FROM PONTOS ORDER BY MATRICULA, DIA, HORABATIDA"));
        EXPECT_TRUE(linhas.ok());
        for (const Registro& r : linhas.valor())
            saida << r.texto("MATRICULA") + QLatin1Char(' ') + r.data("DIA").toString(Qt::ISODate) +
                         QLatin1Char(' ') + r.texto("HORABATIDA");
        return saida;
    }

    // Runs a collection from port 3 into the company folder; each progress line is appended to
    // lista in the order it is reported.
    Resultado<ResultadoColeta> coletar() {
        return coletarDados(relogio, 3, banco(), empresa.programa().pasta(), agora, dialogo,
                            [this](const QString& l) { lista << l; });
    }
};

} // namespace

// Each case checks one slice of the 31-byte settings record built for 05/12/2007 08:30. From the
// cases: bytes 0–4 hold year of century, month, day, hour, minute (7,12,5,8,30); bytes 5–10 hold
// the daylight-saving start and end as year, month, day each; byte 11 the keyboard flag; bytes
// 12–13 the password, low byte first; bytes 14–29 the message padded with blanks to 16; byte 30 a
// zero.
TEST(ConversoesVorlen, registroDeConfiguracoes) {
    ConfigRelogioCartao base;
    base.mensagem = QStringLiteral("*    CRONVEL   *");
    base.veraoDe = QStringLiteral("01/01/1980");
    base.veraoAte = QStringLiteral("01/01/1980");
    // Copies base and applies one change, so each case differs from base only in the fields its
    // lambda sets.
    const auto com = [&](auto mudar) {
        ConfigRelogioCartao c = base;
        mudar(c);
        return c;
    };
    const struct {
        const char* regra;
        ConfigRelogioCartao config;
        int inicio; ///< first byte compared
        QByteArray esperado;
    } casos[] = {
        {"data e hora dos campos, ano do século", base, 0, bytes({7, 12, 5, 8, 30})},
        {"horário de verão desligado com início em branco vai 01/01/1980 e 02/01/1980",
         com([](auto& c) { c.veraoDe = "  /  /    "; }), 5, bytes({80, 1, 1, 80, 1, 2})},
        {"horário de verão desligado usa os campos quando preenchidos", com([](auto& c) {
             c.veraoDe = "15/10/2007";
             c.veraoAte = "17/02/2008";
         }),
         5, bytes({7, 10, 15, 8, 2, 17})},
        {"horário de verão controlado usa os campos", com([](auto& c) {
             c.controlaVerao = true;
             c.veraoDe = "04/11/2007";
             c.veraoAte = "24/02/2008";
         }),
         5, bytes({7, 11, 4, 8, 2, 24})},
        {"entrada pelo teclado permitida", base, 11, bytes({1})},
        {"entrada pelo teclado proibida", com([](auto& c) { c.teclado = false; }), 11, bytes({0})},
        {"senha em dois bytes, o menor primeiro", com([](auto& c) {
             // 1234 is 0x04D2, so 0xD2 comes first; the next case shows that the number is sent
             // only when usaSenha is set, and otherwise goes out as 0 0.
             c.usaSenha = true;
             c.senha = "1234";
         }),
         12, bytes({0xD2, 0x04})},
        {"senha desligada vai 0 0", com([](auto& c) { c.senha = "1234"; }), 12, bytes({0, 0})},
        {"mensagem de 5 caracteres completada com 11 brancos", com([](auto& c) { c.mensagem = "BOM D"; }), 14,
         QByteArray("BOM D           ") + bytes({0})},
        {"mensagem longa cortada em 16", com([](auto& c) { c.mensagem = "12345678901234567890"; }), 14,
         QByteArray("1234567890123456") + bytes({0})},
    };
    // The size is asserted before slicing, so a short record fails the case instead of comparing a
    // truncated mid().
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto config =
            montarConfiguracoes(c.config, QStringLiteral("05/12/2007"), QStringLiteral("08:30"));
        ASSERT_TRUE(config.ok()) << config.erro().toStdString();
        const QByteArray r = registroConfiguracoes(config.valor());
        ASSERT_EQ(r.size(), 31);
        EXPECT_EQ(r.mid(c.inicio, c.esperado.size()).toHex(' '), c.esperado.toHex(' '));
    }
}

// Each bad input must make montarConfiguracoes fail with the exact user message. A password has to
// parse as a number within two bytes, so "12a" and 65536 are refused. February 31st is refused
// both as the clock date and as the daylight-saving start when saving is controlled.
TEST(ConversoesVorlen, configuracoesRecusadas) {
    ConfigRelogioCartao base;
    base.veraoDe = QStringLiteral("01/01/1980");
    base.veraoAte = QStringLiteral("01/01/1980");
    ConfigRelogioCartao senhaTexto = base;
    senhaTexto.usaSenha = true;
    senhaTexto.senha = QStringLiteral("12a");
    ConfigRelogioCartao senhaGrande = senhaTexto;
    senhaGrande.senha = QStringLiteral("65536");
    ConfigRelogioCartao veraoRuim = base;
    veraoRuim.controlaVerao = true;
    veraoRuim.veraoDe = QStringLiteral("31/02/2007");
    const struct {
        const char* regra;
        ConfigRelogioCartao config;
        const char* data;
        const char* hora;
        const char* mensagem;
    } casos[] = {
        {"data inexistente", base, "31/02/2007", "08:30", "Data inválida!"},
        {"hora fora do dia", base, "05/12/2007", "24:10", "Hora inválida!"},
        {"senha que não é número", senhaTexto, "05/12/2007", "08:30",
         "A senha deve ser um número de 0 a 65535."},
        {"senha maior que dois bytes", senhaGrande, "05/12/2007", "08:30",
         "A senha deve ser um número de 0 a 65535."},
        {"horário de verão controlado com data inexistente", veraoRuim, "05/12/2007", "08:30",
         "Data inválida!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto r = montarConfiguracoes(c.config, QString::fromUtf8(c.data), QString::fromUtf8(c.hora));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.erro(), QString::fromUtf8(c.mensagem));
    }
}

// duracaoJanela gives the minutes from start to end, wrapping past midnight and capped at 240:
// 23:00→00:30 is 90, and 22:00→21:00 is 1380, which becomes 240. An empty end, including the "  :
// " mask, yields 95 whatever the start. Otherwise an empty or unreadable start, or an unreadable
// end, yields 0.
TEST(ConversoesVorlen, duracaoDaJanela) {
    const struct {
        const char* regra;
        const char* de;
        const char* ate;
        int esperado;
    } casos[] = {
        {"janela que passa da meia-noite", "22:00", "02:00", 240},
        {"janela longa limitada a 240", "08:00", "18:00", 240},
        {"janela comum", "08:00", "09:30", 90},
        {"início igual ao fim", "08:00", "08:00", 0},
        {"passa da meia-noite, curta", "23:00", "00:30", 90},
        {"passa da meia-noite, longa limitada a 240", "22:00", "21:00", 240},
        {"fim vazio", "08:00", "", 95},
        {"ambos vazios", "", "", 95},
        {"fim vazio na máscara", "08:00", "  :  ", 95},
        {"início vazio", "", "09:00", 0},
        {"início ilegível", "25:00", "09:00", 0},
        {"fim ilegível", "08:00", "09:7x", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(int(duracaoJanela(QString::fromUtf8(c.de), QString::fromUtf8(c.ate))), c.esperado);
    }
}

// A band record is 127 bytes: byte 0 is the band number minus one (3 → 2), followed by seven days
// of six 3-byte slots (1 + 7×6×3). Each slot takes two consecutive times as hour, minute and the
// minutes between them: Monday 08:00/08:15 becomes 8,0,15, and 12:00/12:10 at offset 4 becomes
// 12,0,10. Tuesday starts at 1+18=19, and Sunday's last slot at 1+6×18+5×3=124.
TEST(ConversoesVorlen, registroDeFaixa) {
    std::array<DiaFaixa, 7> dias;
    for (int i = 0; i < 7; ++i)
        dias[i] = diaCom(i + 1, {});
    dias[0] = diaCom(1, {"08:00", "08:15", "12:00", "12:10", "", "", "", "", "", "", "", ""});
    // Sunday's last pair has an unreadable start, so its hour and minute go out as the empty 95
    // and its duration as 0, matching duracaoJanela for an unreadable start.
    dias[6] = diaCom(7, {"", "", "", "", "", "", "", "", "", "", "xx:yy", "23:00"});
    const QByteArray r = registroFaixa(3, dias);
    ASSERT_EQ(r.size(), 127);
    const struct {
        const char* regra;
        int inicio;
        QByteArray esperado;
    } casos[] = {
        {"número da faixa menos 1", 0, bytes({2})},
        {"segunda, 1ª entrada: hora, minuto, duração", 1, bytes({8, 0, 15})},
        {"segunda, 1ª saída", 4, bytes({12, 0, 10})},
        {"segunda, 2ª entrada vazia", 7, bytes({95, 95, 95})},
        {"terça, 1ª entrada vazia", 19, bytes({95, 95, 95})},
        {"domingo, 3ª saída com início ilegível", 124, bytes({95, 95, 0})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        EXPECT_EQ(r.mid(c.inicio, c.esperado.size()).toHex(' '), c.esperado.toHex(' '));
    }
    // The empty record is a number byte of 0 followed by 126 bytes of 95, the same as a band whose
    // slots are all blank.
    const QByteArray vazio = registroFaixaVazio();
    ASSERT_EQ(vazio.size(), 127);
    EXPECT_EQ(vazio.at(0), 0);
    // 126 is every byte after the number byte, so no slot carries a duration other than 95.
    EXPECT_EQ(vazio.count(char(95)), 126);
}

// The access list holds 300 three-byte entries in 900 bytes: matrícula low byte first, then the
// code. "00300" → 300 = 0x012C → 2C 01, and code 253 is kept. "00258" with code 1 → 02 01 00, so
// band codes drop by one as in the band record. 254 is kept and 250 becomes 249. The entries with
// code 0 or an empty matrícula are left out, so five entries fill 15 bytes.
TEST(ConversoesVorlen, listasDeAcessoESirene) {
    const QByteArray acessos = registroListaAcessos(
        {{"00300", 253}, {"00007", 0}, {"00258", 1}, {"", 5}, {"00002", 254}, {"00009", 250}});
    ASSERT_EQ(acessos.size(), 900);
    EXPECT_EQ(acessos.left(15).toHex(' '),
              bytes({0x2C, 0x01, 253, 0x02, 0x01, 0, 0, 0, 0, 2, 0, 254, 9, 0, 249}).toHex(' '));
    // The 885 bytes after the five written entries stay zero rather than taking the 95 filler used
    // elsewhere.
    EXPECT_EQ(acessos.mid(15).count('\0'), 885);

    // The siren list holds 250 four-byte entries in 1000 bytes. The first field, in minutes, is
    // split into hour and minute (450 → 7,30; 1439 → 23,59), and the other two go out as given.
    // The −1 entry is skipped, so three entries are written and entries 3 to 249 are filler.
    const QByteArray sirene =
        registroListaSirene({{450, "", 21, 5}, {-1, "", 1, 10}, {0, "", 127, 60}, {1439, "", 0, 0}});
    ASSERT_EQ(sirene.size(), 1000);
    EXPECT_EQ(sirene.left(12).toHex(' '), bytes({7, 30, 21, 5, 0, 0, 127, 60, 23, 59, 0, 0}).toHex(' '));
    // ASSERT stops at the first wrong filler entry and reports its index.
    for (int i = 3; i < 250; ++i)
        ASSERT_EQ(sirene.mid(i * 4, 4).toHex(' '), bytes({95, 95, 0, 0}).toHex(' ')) << "entrada " << i;
}

// The answer opens with a 4-byte header carrying the stored count (4 here), followed by 8-byte
// punches: a leading 0, day, month, year, hour, minute, then the badge low byte first (139,0 →
// 139). The trailing 3-byte piece still counts as a punch, marked incomplete.
TEST(ConversoesVorlen, linhasDaColeta) {
    QByteArray resposta = bytes({0, 224, 4, 0});
    resposta += bytes({0, 5, 12, 7, 8, 30, 139, 0});     // legível
    resposta += bytes({0, 0, 12, 7, 8, 30, 1, 0});       // dia 00
    resposta += bytes({0, 31, 2, 7, 8, 30, 0xFF, 0xFF}); // data inexistente
    resposta += bytes({0, 1, 1});                        // cortado
    int armazenados = 0;
    const auto batidas = lerBatidasColetadas(resposta, &armazenados);
    EXPECT_EQ(armazenados, 4);
    ASSERT_EQ(batidas.size(), 4);
    // Day 0 is still formatted as "00/12/07". An impossible date or a cut record is unreadable,
    // and its line prints agora with badge 00000 instead of its own bytes.
    const struct {
        const char* regra;
        bool completo;
        const char* linha;
    } casos[] = {
        {"crachá 139 em 05/12/07 às 08:30", true, "05/12/07 08:30 00139"},
        {"dia zero é mostrado como 00", true, "00/12/07 08:30 00001"},
        {"data inexistente é registro ilegível", true, "04/03/2026 09:07 00000"},
        {"registro cortado é ilegível", false, "04/03/2026 09:07 00000"},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(casos[i].regra);
        EXPECT_EQ(batidas[i].completo, casos[i].completo);
        EXPECT_EQ(linhaColeta(batidas[i], agora), QString::fromUtf8(casos[i].linha));
    }
    // The archive name is agora's two-digit year, month, day, hour and minute followed by .RES.
    EXPECT_EQ(nomeArquivoColeta(agora), QStringLiteral("2603040907.RES"));
}

// Four punches are stored on the clock. The day-00 one counts in armazenados but is not received.
// Badge 555 matches no matrícula, so the counts are 4 stored, 3 received and 2 inserted. All three
// received lines, 555 included, appear in the progress list and the .RES file, and the clock is
// emptied after the punches are saved.
TEST_F(ComunicacaoVorlen, coletaGravaPontosEArquivoEDepoisApagaNoRelogio) {
    ASSERT_TRUE(empresa.valido());
    novoFuncionario("ANA", "00139");
    relogio.baterPonto({5, 12, 7, 8, 30, 139});
    relogio.baterPonto({0, 12, 7, 9, 0, 139});   // dia 00: descartado
    relogio.baterPonto({6, 12, 7, 17, 45, 555}); // crachá sem funcionário
    relogio.baterPonto({6, 12, 7, 18, 1, 139});

    const auto r = coletar();
    ASSERT_TRUE(r.ok()) << dialogo.erros().join('|').toStdString();
    EXPECT_EQ(r->armazenados, 4);
    EXPECT_EQ(r->recebidos, 3);
    EXPECT_EQ(r->inseridos, 2);
    EXPECT_TRUE(r->apagadoNoRelogio);
    EXPECT_TRUE(relogio.batidas().isEmpty());
    EXPECT_EQ(pontos(), QStringList({"00139 2007-12-05 08:30", "00139 2007-12-06 18:01"}));
    // Collected punches carry the empty mark of imported ones, not the mark of punches typed by hand.
    const auto marcados = banco().consulta(QStringLiteral("PONTOS"),
                                           QStringLiteral("SELECT rowid FROM PONTOS WHERE COALESCE(CONTROLE, '') = ''"));
    ASSERT_TRUE(marcados.ok());
    EXPECT_EQ(marcados->size(), 2);
    EXPECT_EQ(lista, QStringList({"Iniciando coleta de dados", "", "Registros armazenados: 4", "",
                                  "05/12/07 08:30 00139", "06/12/07 17:45 00555", "06/12/07 18:01 00139", "",
                                  "Registros recebidos: 3"}));
    QFile arquivo(QDir(empresa.programa().pasta()).filePath("REGANT/2603040907.RES"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(arquivo.readAll()),
              QStringLiteral("05/12/07 08:30 00139\n06/12/07 17:45 00555\n06/12/07 18:01 00139\n"));
    EXPECT_TRUE(dialogo.erros().isEmpty());
    // Command history of a successful collection; the failed-save case below checks that the
    // "225/2" entry is absent.
    EXPECT_EQ(relogio.historico(), QStringList({"230/0", "224/2", "230/0", "225/2"}));
}

// The period is closed through 2007-12-05, so the punch on the 5th counts in emPeriodoFechado and
// is not put in PONTOS, while the 6th is inserted. Both received punches are kept in ORIGINAIS
// with origin "cartao" and the .RES name.
TEST_F(ComunicacaoVorlen, coletaDePeriodoFechadoFicaSoNosOriginais) {
    novoFuncionario("ANA", "00139");
    ASSERT_TRUE(fecharPeriodo(banco(), QDate(2007, 12, 5), {"Supervisor", "ana", "estacao1"}, QDate(2026, 3, 4)));
    relogio.baterPonto({5, 12, 7, 8, 30, 139});
    relogio.baterPonto({6, 12, 7, 18, 1, 139});
    const auto r = coletar();
    ASSERT_TRUE(r.ok()) << dialogo.erros().join('|').toStdString();
    EXPECT_EQ(r->inseridos, 1);
    EXPECT_EQ(r->emPeriodoFechado, 1);
    EXPECT_EQ(pontos(), QStringList{"00139 2007-12-06 18:01"});
    const auto originais = banco().consulta("ORIGINAIS", "SELECT ORIGEM, ARQUIVO FROM ORIGINAIS");
    ASSERT_EQ(originais.valor().size(), 2);
    EXPECT_EQ(originais.valor()[0].texto("ORIGEM"), "cartao");
    EXPECT_EQ(originais.valor()[0].texto("ARQUIVO"), "2603040907.RES");
    EXPECT_TRUE(lista.contains(mensagemMarcacoesEmPeriodoFechado(1, QDate(2007, 12, 5))));
}

// Dropping PONTOS makes saving fail; the collection must then return failure, report exactly one
// error and leave the punch on the clock, with no "225/2" in the history.
TEST_F(ComunicacaoVorlen, coletaQueNaoGravaPontosNaoApagaNadaNoRelogio) {
    novoFuncionario("ANA", "00139");
    relogio.baterPonto({5, 12, 7, 8, 30, 139});
    ASSERT_TRUE(banco().excluirTabela(QStringLiteral("PONTOS")).ok());
    const auto r = coletar();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(relogio.batidas().size(), 1);
    ASSERT_EQ(dialogo.erros().size(), 1);
    EXPECT_TRUE(
        dialogo.erros()[0].startsWith("Os pontos coletados não foram gravados e continuam no relógio"));
    EXPECT_FALSE(relogio.historico().contains("225/2"));
}

// cortarColeta makes the simulator cut its answer so that only the first two punches arrive. Only
// those are inserted and erased, and the 13:00 punch stays on the clock.
TEST_F(ComunicacaoVorlen, coletaCortadaApagaSoOsRegistrosRecebidos) {
    novoFuncionario("ANA", "00139");
    relogio.baterPonto({5, 12, 7, 8, 30, 139});
    relogio.baterPonto({5, 12, 7, 12, 0, 139});
    relogio.baterPonto({5, 12, 7, 13, 0, 139});
    relogio.cortarColeta = 3;
    const auto r = coletar();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(pontos(), QStringList({"00139 2007-12-05 08:30", "00139 2007-12-05 12:00"}));
    ASSERT_EQ(relogio.batidas().size(), 1);
    EXPECT_EQ(relogio.batidas()[0].hora, 13);
}

// Both collections run at the same agora and so use the same .RES name; the second appends its
// line instead of replacing the file.
TEST_F(ComunicacaoVorlen, duasColetasNoMesmoMinutoNaoApagamOArquivoAnterior) {
    relogio.baterPonto({5, 12, 7, 8, 30, 1});
    ASSERT_TRUE(coletar().ok());
    relogio.baterPonto({5, 12, 7, 9, 30, 2});
    ASSERT_TRUE(coletar().ok());
    QFile arquivo(QDir(empresa.programa().pasta()).filePath("REGANT/2603040907.RES"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(arquivo.readAll()),
              QStringLiteral("05/12/07 08:30 00001\n05/12/07 09:30 00002\n"));
}

// Each case breaks one simulator answer and expects enviarConfiguracoes to stop with a single
// error, its history ending at the failing step. A status above 100 is reported as status minus
// 100 (105 → Erro 5, 104 → Erro 4), and a wrong echo as Erro 10. Port 5 has no clock, so nothing
// is recorded and the simulator's reason is appended to the connection message.
TEST_F(ComunicacaoVorlen, falhasDoRelogioParamATransferencia) {
    const struct {
        const char* regra;
        std::function<void(sim::RelogioVorlen&)> estragar;
        int porta;
        const char* mensagem;
        QStringList historico;
        bool guardou = false; ///< the clock kept the settings though the answer was refused
    } casos[] = {
        {"status do handshake acima de 100",
         [](auto& r) { r.statusHandshake = 105; },
         3,
         "Comunicação Suspensa - Erro 5 no Relógio",
         {"230/0"}},
        {"eco do handshake errado",
         [](auto& r) { r.ecoHandshake = 99; },
         3,
         "Comunicação Suspensa - Erro 10 no Relógio",
         {"230/0"}},
        {"relógio de outro tipo",
         [](auto& r) { r.tipo = 3; },
         3,
         "Erro. Programa incompatível com a versão do Relógio.",
         {"230/0"}},
        {"status do comando acima de 100",
         [](auto& r) { r.statusComando = 104; },
         3,
         "Comunicação Suspensa - Erro 4 no Relógio",
         {"230/0", "121/2"}},
        {"eco do comando errado",
         [](auto& r) { r.ecoComando = 7; },
         3,
         "Comunicação Suspensa - Erro 10 no Relógio",
         {"230/0", "121/2"},
         true},
        {"porta sem relógio",
         [](auto&) {},
         5,
         "Não foi possível comunicar com o relógio na porta COM 5.\n\nnenhum relógio na porta",
         {}},
    };
    ConfigRelogioCartao config;
    config.veraoDe = config.veraoAte = QStringLiteral("01/01/1980");
    const auto c1 = montarConfiguracoes(config, QStringLiteral("05/12/2007"), QStringLiteral("08:30"));
    ASSERT_TRUE(c1.ok());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // A fresh simulator and dialog per case keep history, stored settings and messages from
        // leaking between cases; answering yes makes the send go ahead.
        sim::RelogioVorlen r(3);
        c.estragar(r);
        DialogoRoteiro d;
        d.responder(true);
        EXPECT_FALSE(enviarConfiguracoes(r, c.porta, c1.valor(), d));
        EXPECT_EQ(d.erros(), QStringList({QString::fromUtf8(c.mensagem)}));
        EXPECT_EQ(r.historico(), c.historico);
        EXPECT_EQ(r.configuracoes().isEmpty(), !c.guardou);
    }
}

// Answering no must stop before connecting, so the history stays empty. Answering yes sends
// exactly the bytes registroConfiguracoes builds, in one exchange after the opening one.
TEST_F(ComunicacaoVorlen, enviaConfiguracoesSoComSim) {
    ConfigRelogioCartao config;
    config.mensagem = QStringLiteral("OLA");
    config.veraoDe = config.veraoAte = QStringLiteral("01/01/1980");
    const auto c1 = montarConfiguracoes(config, QStringLiteral("05/12/2007"), QStringLiteral("08:30"));
    ASSERT_TRUE(c1.ok());
    dialogo.responder(false);
    EXPECT_FALSE(enviarConfiguracoes(relogio, 3, c1.valor(), dialogo));
    EXPECT_TRUE(relogio.historico().isEmpty());
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
              QStringList({"Enviar configurações para o relógio\n\nDeseja realizar esta operação?"}));
    dialogo.responder(true);
    EXPECT_TRUE(enviarConfiguracoes(relogio, 3, c1.valor(), dialogo));
    EXPECT_EQ(relogio.configuracoes(), registroConfiguracoes(c1.valor()));
    EXPECT_EQ(relogio.historico(), QStringList({"230/0", "121/2"}));
}

// Bands 1, 2 and 300 exist, and the four employees use codes 253, 1, 0 and 300. The access list
// starts with ANA (10, band 1 sent as 0), then BRUNO (20, 253). CARLA's code 0 is omitted, and
// DANI's band 300 is left out with a warning. Only bands 1 and 2 are sent: band 1 has no times and
// starts 0,95,95,95; band 2 starts 1,13,0,20 from Monday 13:00–13:20.
TEST_F(ComunicacaoVorlen, enviaListaDeAcessosEFaixas) {
    ASSERT_TRUE(incluirFaixa(banco(), {{"NUMERO", 1}, {"DESCRICAO", "MANHA"}}).ok());
    ASSERT_TRUE(incluirFaixa(banco(), {{"NUMERO", 2}, {"DESCRICAO", "TARDE"}}).ok());
    ASSERT_TRUE(incluirFaixa(banco(), {{"NUMERO", 300}, {"DESCRICAO", "GRANDE"}}).ok());
    ASSERT_TRUE(gravarDiaFaixa(banco(), 2, diaCom(1, {"13:00", "13:20"})).ok());
    novoFuncionario("BRUNO", "00020", 253);
    novoFuncionario("ANA", "00010", 1);
    novoFuncionario("CARLA", "00030", 0);
    novoFuncionario("DANI", "00040", 300);

    dialogo.responder(true);
    EXPECT_TRUE(enviarControleAcesso(relogio, 3, banco(), dialogo));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Pergunta),
              QStringList({"Enviar lista de controle de acesso\n\nDeseja realizar esta operação?"}));
    EXPECT_EQ(relogio.listaAcessos().left(9).toHex(' '), bytes({10, 0, 0, 20, 0, 253, 0, 0, 0}).toHex(' '));
    ASSERT_EQ(relogio.faixasRecebidas().size(), 2);
    EXPECT_EQ(relogio.faixasRecebidas()[0].left(4).toHex(' '), bytes({0, 95, 95, 95}).toHex(' '));
    EXPECT_EQ(relogio.faixasRecebidas()[1].left(4).toHex(' '), bytes({1, 13, 0, 20}).toHex(' '));
    // One list transfer comes first, then one transfer per sent band, each preceded by the same
    // opening exchange.
    EXPECT_EQ(relogio.historico(), QStringList({"230/0", "122/2", "230/0", "123/2", "230/0", "123/2"}));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList({"Funcionários não enviados ao relógio (faixa acima de 250 ou matrícula acima de "
                           "65535): 00040",
                           "Faixas acima de 250 não cabem no relógio e não foram enviadas: 300"}));
}

// The only employee is on the blocked list (254), so no band is in use. Both bands go out as the
// empty record, even band 2, which has Monday times.
TEST_F(ComunicacaoVorlen, semFuncionarioComFaixaCadaFaixaVaiVazia) {
    ASSERT_TRUE(incluirFaixa(banco(), {{"NUMERO", 1}, {"DESCRICAO", "MANHA"}}).ok());
    ASSERT_TRUE(incluirFaixa(banco(), {{"NUMERO", 2}, {"DESCRICAO", "TARDE"}}).ok());
    ASSERT_TRUE(gravarDiaFaixa(banco(), 2, diaCom(1, {"13:00", "13:20"})).ok());
    novoFuncionario("BRUNO", "00020", 254);
    dialogo.responder(true);
    EXPECT_TRUE(enviarControleAcesso(relogio, 3, banco(), dialogo));
    EXPECT_EQ(relogio.faixasRecebidas(), QList<QByteArray>({registroFaixaVazio(), registroFaixaVazio()}));
}

// Four chimes share the same number and flags. The "--:--" one has no time, is not sent and is
// counted in the warning, so the list holds 07:30, 12:00 and 18:00 in that order, followed by
// 95,95,0,0 filler.
TEST_F(ComunicacaoVorlen, enviaListaDeSirene) {
    for (const char* hora : {"07:30", "12:00", "--:--", "18:00"})
        ASSERT_TRUE(adicionarToque(banco(), montarToque(hora, 5, {true, false, true}).valor()).ok());
    dialogo.responder(true);
    EXPECT_TRUE(enviarListaSirene(relogio, 3, banco(), dialogo));
    const QByteArray s = relogio.listaSirene();
    ASSERT_EQ(s.size(), 1000);
    EXPECT_EQ(s.left(16).toHex(' '), bytes({7, 30, 5, 5, 12, 0, 5, 5, 18, 0, 5, 5, 95, 95, 0, 0}).toHex(' '));
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso),
              QStringList({"Toques sem horário não foram enviados: 1"}));
}

// With no communication library, transferir fails and reports this inside the usual connection
// message for port 1.
TEST(RelogioCartaoAusente, informaQueABibliotecaNaoExiste) {
    RelogioCartaoAusente relogio;
    DialogoRoteiro dialogo;
    EXPECT_FALSE(transferir(relogio, 1, comando::coletarBatidas, {}, 1, dialogo).ok());
    EXPECT_EQ(dialogo.erros(), QStringList({"Não foi possível comunicar com o relógio na porta COM 1.\n\n"
                                            "Biblioteca de comunicação com o relógio não encontrada."}));
}

// lerPortaRelogio accepts "COM n" for n from 1 to 8, ignoring case, surrounding blanks and the
// inner space. It also accepts any absolute path, cleaned of doubled slashes, and puts a bare
// device name under /dev. COM 9, COM0, blank text and relative paths are refused.
TEST(PortaRelogio, CampoDaPortaLidoComoPortaNumeradaOuDispositivo) {
    const struct {
        const char* regra;
        const char* texto;
        int numero;              ///< 0 when the text names a device or is refused
        const char* dispositivo; ///< nullptr when refused
    } casos[] = {
        {"COM 1 da lista", "COM 1", 1, ""},
        {"COM 8 sem espaço e em minúsculas", " com8 ", 8, ""},
        {"caminho de um adaptador USB", "/dev/ttyUSB0", 0, "/dev/ttyUSB0"},
        {"terminal de um simulador", "/dev/pts/5", 0, "/dev/pts/5"},
        {"caminho com barras repetidas é limpo", "/dev//ttyACM0", 0, "/dev/ttyACM0"},
        {"nome de dispositivo vai para /dev", "ttyUSB1", 0, "/dev/ttyUSB1"},
        {"COM 9 não existe na janela", "COM 9", 0, nullptr},
        {"COM 0 não existe", "COM0", 0, nullptr},
        {"campo vazio", "   ", 0, nullptr},
        {"caminho relativo", "dev/ttyS0", 0, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const auto porta = lerPortaRelogio(QString::fromUtf8(c.texto));
        ASSERT_EQ(porta.ok(), c.dispositivo != nullptr) << (porta ? "" : porta.erro().toStdString());
        if (!porta) {
            // A refusal is checked only for its opening, which quotes the trimmed input, and for
            // mentioning /dev/ttyUSB0.
            EXPECT_TRUE(porta.erro().startsWith(QStringLiteral("Porta do relógio inválida: \"%1\".")
                                                    .arg(QString::fromUtf8(c.texto).trimmed())))
                << porta.erro().toStdString();
            EXPECT_TRUE(porta.erro().contains(QStringLiteral("/dev/ttyUSB0")));
            continue;
        }
        EXPECT_EQ(porta->dispositivo, QString::fromUtf8(c.dispositivo));
        // The number is compared only for COM entries; for device paths the 0 in the table is not
        // checked.
        if (c.numero > 0) {
            EXPECT_EQ(porta->numero, c.numero);
        }
    }
}

// guardarPortaRelogio and gravarRelogioCartao write the PORTA key in section KOVRANUVO. A COM port
// is stored as its index (COM 3 → "2", COM 1 → "0"), a path or unparsable text is stored verbatim,
// and an empty field keeps the previous value. Each case reloads the INI through a new
// Configuracao to see what the window would show.
TEST(PortaRelogio, EscolhaGuardadaNaChavePortaComoAntes) {
    teste::EmpresaTemporaria empresa;
    ASSERT_TRUE(empresa.valido());
    Configuracao& config = empresa.sessao().configuracao();
    const auto relida = [&empresa] {
        return Configuracao(empresa.programa().arquivoIni(), empresa.programa().pasta()).relogioCartao();
    };
    const auto chave = [&config] {
        return config.ini().lerTexto(QStringLiteral("KOVRANUVO"), QStringLiteral("PORTA"));
    };
    const struct {
        const char* regra;
        const char* campo;
        const char* gravado;  ///< PORTA in CRONVEL.INI afterwards
        const char* mostrado; ///< the field when the window opens again
    } casos[] = {
        {"porta numerada fica como índice", "COM 3", "2", "COM 3"},
        {"caminho digitado fica como digitado", "/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"de volta a uma porta numerada", "COM 1", "0", "COM 1"},
        {"texto que ainda não é porta não se perde", "COM 9", "COM 9", "COM 9"},
        {"campo vazio mantém o que havia", "", "COM 9", "COM 9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        ConfigRelogioCartao atual = config.relogioCartao();
        // Each case starts from the stored settings, so the empty-field case sees what the
        // previous case wrote.
        guardarPortaRelogio(atual, QString::fromUtf8(c.campo));
        config.gravarRelogioCartao(atual);
        EXPECT_EQ(chave(), QString::fromUtf8(c.gravado));
        EXPECT_EQ(textoPortaRelogio(relida()), QString::fromUtf8(c.mostrado));
    }
    // A file written before device paths existed reads exactly as before.
    config.ini().escreverTexto(QStringLiteral("KOVRANUVO"), QStringLiteral("PORTA"), QStringLiteral("4"));
    EXPECT_EQ(relida().porta, 4);
    EXPECT_TRUE(relida().dispositivo.isEmpty());
    EXPECT_EQ(textoPortaRelogio(relida()), QStringLiteral("COM 5"));
}

// The message says "porta COM n" for a numbered port and "dispositivo" with the path otherwise,
// then the given reason after a blank line.
TEST(PortaRelogio, FalhaDeConexaoNomeiaAPortaOuODispositivo) {
    EXPECT_EQ(mensagemFalhaConexao(PortaRelogio(2), QStringLiteral("ocupada")),
              QStringLiteral("Não foi possível comunicar com o relógio na porta COM 2.\n\nocupada"));
    EXPECT_EQ(
        mensagemFalhaConexao(PortaRelogio::doDispositivo(QStringLiteral("/dev/ttyUSB3")),
                             QStringLiteral("ocupada")),
        QStringLiteral("Não foi possível comunicar com o relógio no dispositivo /dev/ttyUSB3.\n\nocupada"));
    // The simulated clock hangs on a numbered port: a named device is another line.
    sim::RelogioVorlen relogio(1);
    EXPECT_TRUE(relogio.conectar(PortaRelogio(1)).ok());
    EXPECT_FALSE(relogio.conectar(PortaRelogio::doDispositivo(QStringLiteral("/dev/ttyS0"))).ok());
}
