/*
 * Exercises the storage layer through its public pieces: Banco opens a company database, Cursor
 * walks and searches a table in one index order, InsercaoLote writes many rows through one
 * prepared statement, Transacao groups writes, and copiarTabelas moves whole tables between two
 * databases. Each fixture test builds a fresh model with modelo::garantir in its own temporary
 * folder and opens it with Banco::abrir, so no rows carry over between tests. Several tests go
 * past the API with raw QSqlQuery calls on banco->conexao() to fake tables, indices or files left
 * by older programs, then check that completarCatalogo brings them back in line with the catalog.
 * Tests whose outcome depends on the engine check motor() and return early or skip.
 */
#include "core/storage/banco.h"
#include "core/storage/copia.h"
#include "core/storage/cursor.h"
#include "core/storage/modelo.h"
#include "testsupport/baseteste.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cronvel;
using namespace cronvel::storage;

namespace {

// Members are built in declaration order and destroyed in reverse, so the temporary folder exists
// before base and banco use its path, and banco is released before the folder is removed.
class Armazenamento : public ::testing::Test {
protected:
    // Each step is an ASSERT, so a folder, test base or model that cannot be prepared stops the
    // test before any check runs; a failed open streams the storage layer's own message.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(base.valida());
        ASSERT_TRUE(modelo::garantir(dir.path()).ok());
        auto aberto = Banco::abrir(modelo::pasta(dir.path()), Lugar::Empresa);
        ASSERT_TRUE(aberto.ok()) << aberto.erro().toStdString();
        banco = aberto.valor();
    }

    // Inserts an active employee into ARQUIVO with the given name and matrícula, and returns the
    // Gravacao so tests can inspect erro and campo; tests that only need the row present ignore
    // the result.
    Gravacao funcionario(const QString& nome, const QString& matricula) {
        return banco->inserir("ARQUIVO", {{"NOM_USER", nome}, {"DES_DOCTO", matricula}, {"ATIVO", true}});
    }

    QTemporaryDir dir;
    teste::BaseDeTeste base{dir.path()};
    std::shared_ptr<Banco> banco;
};

QStringList colunas(Banco& banco, const QString& tabela) { return banco.colunas(tabela); }

// Keeps the catalog's declaration order, so comparing against colunas() checks the order of the
// columns as well as their names.
QStringList nomesDosCampos(const Tabela& def) {
    QStringList nomes;
    for (const Campo& c : def.campos)
        nomes << c.nome;
    return nomes;
}

} // namespace

// Every company table in the catalog must exist with exactly its catalog columns in order; PONTOS
// is also compared with a literal list, which pins its four columns apart from whatever the
// catalog says.
TEST_F(Armazenamento, ModeloTemTodasAsTabelasDaEmpresaComOsCamposDoCatalogo) {
    const QList<Tabela> tabelas = tabelasDe(Lugar::Empresa);
    ASSERT_FALSE(tabelas.isEmpty());
    for (const Tabela& def : tabelas) {
        SCOPED_TRACE(def.nome.toStdString());
        ASSERT_TRUE(banco->existeTabela(def.nome));
        EXPECT_EQ(colunas(*banco, def.nome), nomesDosCampos(def));
    }
    EXPECT_EQ(colunas(*banco, "PONTOS"), QStringList({"MATRICULA", "DIA", "HORABATIDA", "CONTROLE"}));
}

// A second ANA breaks the unique name key, while an empty name fails the required-field check
// before any key is tried, and that failure names the field. Only the two good rows are stored,
// which the cursor count confirms.
TEST_F(Armazenamento, ChaveDuplicadaECampoObrigatorioSaoErrosDistintos) {
    EXPECT_TRUE(funcionario("ANA", "00001").ok());
    EXPECT_TRUE(funcionario("BRUNO", "00002").ok());

    const Gravacao repetido = funcionario("ANA", "00009");
    EXPECT_EQ(repetido.erro, ErroGravacao::ChaveDuplicada);

    const Gravacao semNome = funcionario("", "00003");
    EXPECT_EQ(semNome.erro, ErroGravacao::CampoObrigatorio);
    EXPECT_EQ(semNome.campo, "NOM_USER");

    Cursor c(banco, "ARQUIVO");
    ASSERT_TRUE(c.abrir().ok());
    EXPECT_EQ(c.quantidade(), 2);
    // Positions on the row whose value in the cursor's default order, here the name, equals BRUNO;
    // the refused edits that follow go through the same two checks as inserts and leave that row
    // unchanged.
    ASSERT_TRUE(c.localizar({"BRUNO"}));
    EXPECT_EQ(c.editar({{"NOM_USER", "ANA"}}).erro, ErroGravacao::ChaveDuplicada);
    EXPECT_EQ(c.editar({{"NOM_USER", QVariant()}}).erro, ErroGravacao::CampoObrigatorio);
    EXPECT_EQ(c.atual().texto("NOM_USER"), "BRUNO");
}

// PONTOS has no unique key, so the same punch is stored twice. The query uses lowercase named
// parameters whose names differ from the columns; DIA comes back as a QDate and CONTROLE, never
// written, reads as empty text.
TEST_F(Armazenamento, PontoRepetidoEGravadoDuasVezes) {
    const Registro batida{{"MATRICULA", "00123"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", "08:00"}};
    EXPECT_TRUE(banco->inserir("PONTOS", batida).ok());
    EXPECT_TRUE(banco->inserir("PONTOS", batida).ok());
    const auto linhas = banco->consulta(
        "PONTOS", "SELECT * FROM PONTOS WHERE matricula = :des_docto AND dia = :diaponto",
        {{"des_docto", "00123"}, {"diaponto", QDate(2026, 3, 2)}});
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas.valor().size(), 2);
    EXPECT_EQ(linhas.valor()[0].data("DIA"), QDate(2026, 3, 2));
    EXPECT_EQ(linhas.valor()[0].texto("CONTROLE"), "");
}

// Exact search in the DES_DOCTO order compares text, so leading zeros matter: "123" finds nothing
// while "00123" lands on ANA's row.
TEST_F(Armazenamento, BuscaExataComparaMatriculaComoTexto) {
    funcionario("ANA", "00123");
    Cursor c(banco, "ARQUIVO", "DES_DOCTO");
    ASSERT_TRUE(c.abrir().ok());
    EXPECT_FALSE(c.localizar({"123"}));
    EXPECT_TRUE(c.localizar({"00123"}));
    EXPECT_EQ(c.atual().texto("NOM_USER"), "ANA");
}

// Names are inserted out of order and the default order sorts them; after the loop fim() is true
// yet atual() still returns the last row.
TEST_F(Armazenamento, CursorNavegaETrocaDeOrdemNaMesmaLinha) {
    funcionario("CARLA", "00001");
    funcionario("ANA", "00003");
    funcionario("BRUNO", "00002");
    Cursor c(banco, "ARQUIVO");
    ASSERT_TRUE(c.abrir().ok());
    QStringList nomes;
    for (c.primeiro(); !c.fim(); c.proximo())
        nomes << c.atual().texto("NOM_USER");
    EXPECT_EQ(nomes, QStringList({"ANA", "BRUNO", "CARLA"}));
    EXPECT_EQ(c.atual().texto("NOM_USER"), "CARLA"); // stays on the last row at the end

    // Starting on CARLA, two steps back reach BRUNO then ANA with inicio() still false; only the
    // third step, which tries to go before the first row, sets inicio() and stays on ANA.
    c.anterior();
    c.anterior();
    EXPECT_FALSE(c.inicio());
    c.anterior();
    EXPECT_TRUE(c.inicio());
    EXPECT_EQ(c.atual().texto("NOM_USER"), "ANA");

    // Changing the order keeps the current row: ANA stays current, and since her matrícula 00003
    // is the greatest, one step forward reaches the end; an unknown order name fails and keeps the
    // cursor usable.
    ASSERT_TRUE(c.definirOrdem("DES_DOCTO").ok());
    EXPECT_EQ(c.atual().texto("NOM_USER"), "ANA");
    c.proximo();
    EXPECT_TRUE(c.fim()); // ANA holds the greatest matrícula
    c.primeiro();
    EXPECT_EQ(c.atual().texto("DES_DOCTO"), "00001");
    EXPECT_FALSE(c.definirOrdem("NAO_EXISTE").ok());

    // On a table with no rows both ends are reported at once and atual() returns an empty record
    // instead of failing.
    Cursor vazio(banco, "CARGOS");
    ASSERT_TRUE(vazio.abrir().ok());
    EXPECT_TRUE(vazio.fim());
    EXPECT_TRUE(vazio.inicio());
    EXPECT_TRUE(vazio.atual().vazio());
}

// Approximate search stops on the first key equal to or greater than the typed text: "B" gives
// BETA ahead of BETINA, "C" skips to GAMA, empty text gives the first row, and "ZZZ", past every
// name, leaves the cursor on the last row, GAMA. Matrículas are 1 to 4 from the counter.
TEST_F(Armazenamento, BuscaAproximadaParaNoPrimeiroIgualOuSeguinte) {
    int matricula = 0;
    for (const char* nome : {"ALFA", "BETA", "BETINA", "GAMA"})
        funcionario(nome, QString::number(++matricula));
    Cursor c(banco, "ARQUIVO");
    ASSERT_TRUE(c.abrir().ok());
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {{"B", "BETA"}, {"BETI", "BETINA"}, {"C", "GAMA"}, {"", "ALFA"}, {"ZZZ", "GAMA"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        c.localizarProximo(QString(caso.digitado));
        EXPECT_EQ(c.atual().texto("NOM_USER"), caso.esperado);
    }
}

// The DESCRICAO order ignores case, so lowercase "atestado" sorts ahead of "BANCO" and is the
// first row, "B" finds code 02, and an exact search for "ATESTADO" matches the lowercase text.
TEST_F(Armazenamento, OrdemSemCaixaIgnoraMaiusculas) {
    banco->inserir("OCORRE", {{"CODIGO", "01"}, {"DESCRICAO", "atestado"}});
    banco->inserir("OCORRE", {{"CODIGO", "02"}, {"DESCRICAO", "BANCO"}});
    Cursor c(banco, "OCORRE", "DESCRICAO");
    ASSERT_TRUE(c.abrir().ok());
    EXPECT_EQ(c.atual().texto("DESCRICAO"), "atestado");
    c.localizarProximo(QString("B"));
    EXPECT_EQ(c.atual().texto("CODIGO"), "02");
    EXPECT_TRUE(c.localizar({"ATESTADO"}));
}

// A 50-character name is cut to the column's 40, and each value reads back with its own type
// through the typed getters.
TEST_F(Armazenamento, TextoECortadoNaLarguraEValoresVoltamComSeuTipo) {
    const Gravacao g = banco->inserir(
        "ARQUIVO", {{"NOM_USER", QString(50, 'X')}, {"DTA_CADASTRO", QDate(2025, 1, 31)}, {"ATIVO", true},
                    {"RELOGIO", 3}, {"CODIGOHORARIOACESSO", 253.0}});
    ASSERT_TRUE(g.ok());
    const Registro r = banco->ler("ARQUIVO", g.rowid);
    EXPECT_EQ(r.texto("NOM_USER").size(), 40);
    EXPECT_EQ(r.valor("DTA_CADASTRO").metaType().id(), QMetaType::QDate);
    EXPECT_EQ(r.data("DTA_CADASTRO"), QDate(2025, 1, 31));
    EXPECT_EQ(r.valor("ATIVO").metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(r.flag("ATIVO"));
    EXPECT_EQ(r.inteiro("RELOGIO"), 3);
    EXPECT_DOUBLE_EQ(r.numero("CODIGOHORARIOACESSO"), 253.0);

    // A raw query shows the stored form, which the typed reads hide: the date as ISO text and the
    // flag as the integer 1.
    QSqlQuery q(banco->conexao());
    q.exec("SELECT DTA_CADASTRO, ATIVO FROM ARQUIVO");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "2025-01-31");
    EXPECT_EQ(q.value(1).toInt(), 1);
}

// Flags are stored as integers, so a literal ATIVO = 1 in SQL selects only ANA, who was inserted
// active.
TEST_F(Armazenamento, ConsultasParametrizadasComFlagsEDatas) {
    funcionario("ANA", "00001");
    banco->inserir("ARQUIVO", {{"NOM_USER", "BIA"}, {"DES_DOCTO", "00002"}, {"ATIVO", false}});
    const auto ativos = banco->consulta("ARQUIVO", "SELECT * FROM ARQUIVO WHERE ATIVO = 1");
    ASSERT_TRUE(ativos.ok());
    ASSERT_EQ(ativos.valor().size(), 1);
    EXPECT_EQ(ativos.valor()[0].texto("NOM_USER"), "ANA");

    // Days 1 to 5 are inserted and the delete takes those up to day 3, so executa reports 3 rows
    // in linhas; a query on a missing table fails with a non-empty message.
    for (int dia = 1; dia <= 5; ++dia)
        banco->inserir("PONTOS", {{"MATRICULA", "00001"}, {"DIA", QDate(2026, 1, dia)}, {"HORABATIDA", "08:00"}});
    const Gravacao apagados =
        banco->executa("PONTOS", "DELETE FROM PONTOS WHERE DIA <= :PERIODO", {{"PERIODO", QDate(2026, 1, 3)}});
    ASSERT_TRUE(apagados.ok());
    EXPECT_EQ(apagados.linhas, 3);

    const auto mal = banco->consulta("PONTOS", "SELECT * FROM NAO_EXISTE");
    EXPECT_FALSE(mal.ok());
    EXPECT_FALSE(mal.erro().isEmpty());
}

// A query that selects rowid explicitly gives records whose rowid() can be passed to editar and
// ler; only the named fields change and MATRICULA keeps its value.
TEST_F(Armazenamento, ConsultaVivaEditaAsLinhasPeloRowid) {
    banco->inserir("PONTOS", {{"MATRICULA", "00001"}, {"DIA", QDate(2026, 1, 2)}, {"HORABATIDA", "08:00"}});
    auto linhas = banco->consulta("PONTOS", "SELECT rowid, * FROM PONTOS");
    ASSERT_TRUE(linhas.ok());
    ASSERT_EQ(linhas.valor().size(), 1);
    ASSERT_TRUE(banco->editar("PONTOS", linhas.valor()[0].rowid(), {{"HORABATIDA", "08:05"}, {"CONTROLE", "*"}}).ok());
    const Registro r = banco->ler("PONTOS", linhas.valor()[0].rowid());
    EXPECT_EQ(r.texto("HORABATIDA"), "08:05");
    EXPECT_EQ(r.texto("CONTROLE"), "*");
    EXPECT_EQ(r.texto("MATRICULA"), "00001");
}

// editar with an earlier reading refuses the write if the stored row no longer matches that
// reading. The first edit passes because rewriting ANA with ANA and nulls never written are not
// changes.
TEST_F(Armazenamento, EdicaoDeLinhaAlteradaEmOutraEstacaoERecusada) {
    ASSERT_TRUE(funcionario("ANA", "00001").ok());
    // A second connection to the same database stands for another workstation.
    const auto outra = Banco::abrir(banco->pasta(), Lugar::Empresa, Abertura::Existente);
    ASSERT_TRUE(outra.ok()) << outra.erro().toStdString();
    // The rowid is taken from a query because the fixture helper's Gravacao is not kept here.
    const qint64 id = banco->consulta("ARQUIVO", "SELECT rowid FROM ARQUIVO").valor().first().rowid();
    const Registro aqui = banco->ler("ARQUIVO", id);
    const Registro la = outra.valor()->ler("ARQUIVO", id);
    // Fields never written (nulls) and a field written again with its own value do not count as changes.
    ASSERT_TRUE(banco->editar("ARQUIVO", id, {{"NOM_USER", "ANA"}}, aqui).ok());

    // The second connection changes CARGO, so the stale reading aqui no longer matches: the edit
    // is refused with the fixed message and neither the name nor the other station's CARGO is
    // touched.
    ASSERT_TRUE(outra.valor()->editar("ARQUIVO", id, {{"CARGO", "007"}}, la).ok());
    const Gravacao recusada = banco->editar("ARQUIVO", id, {{"NOM_USER", "ANA MARIA"}}, aqui);
    EXPECT_FALSE(recusada.ok());
    EXPECT_EQ(recusada.mensagem, Banco::mensagemAlteradoEmOutraEstacao());
    EXPECT_EQ(banco->ler("ARQUIVO", id).texto("NOM_USER"), "ANA");
    EXPECT_EQ(banco->ler("ARQUIVO", id).texto("CARGO"), "007");

    // Read anew, the same change goes through and keeps the other station's.
    ASSERT_TRUE(banco->editar("ARQUIVO", id, {{"NOM_USER", "ANA MARIA"}}, banco->ler("ARQUIVO", id)).ok());
    EXPECT_EQ(banco->ler("ARQUIVO", id).texto("CARGO"), "007");
    // Once the row is deleted, editing it with the old reading gives the not-found message instead
    // of the changed-elsewhere one.
    ASSERT_TRUE(banco->excluir("ARQUIVO", id).ok());
    EXPECT_EQ(banco->editar("ARQUIVO", id, {{"NOM_USER", "X"}}, aqui).mensagem, "Registro não encontrado em ARQUIVO.");
}

// The rows carry a non-ASCII name, a false flag, a date and a fractional number, so the round trip
// checks text encoding and each type. Opening a new empty folder yields a SQLite file whatever
// engine the fixture's database runs on.
TEST_F(Armazenamento, CopiaDeTabelasLevaAsLinhasAoOutroMotorEDeVolta) {
    ASSERT_TRUE(funcionario("JOÃO", "00001").ok());
    ASSERT_TRUE(banco->inserir("ARQUIVO", {{"NOM_USER", "BIA"}, {"DES_DOCTO", "00002"}, {"ATIVO", false},
                                           {"DTA_CADASTRO", QDate(2025, 1, 31)}, {"CODIGOHORARIOACESSO", 2.5}})
                    .ok());
    for (int dia = 1; dia <= 3; ++dia)
        ASSERT_TRUE(banco->inserir("PONTOS", {{"MATRICULA", "00001"}, {"DIA", QDate(2026, 1, dia)}, {"HORABATIDA", "08:00"}})
                        .ok());
    // The copy is a file in a folder of its own, whatever engine this run's company is on.
    QTemporaryDir pastaCopia;
    auto arquivo = Banco::abrir(pastaCopia.path(), Lugar::Empresa);
    ASSERT_TRUE(arquivo.ok());
    ASSERT_EQ(arquivo.valor()->motor(), TipoMotor::SQLite);
    // contarLinhas on both sides must agree after the copy; the source is then emptied so that the
    // copy back alone must restore every row.
    ASSERT_TRUE(copiarTabelas(*banco, *arquivo.valor()).ok());
    EXPECT_EQ(contarLinhas(*arquivo.valor()).valor(), contarLinhas(*banco).valor());

    ASSERT_TRUE(banco->executa("ARQUIVO", "DELETE FROM ARQUIVO").ok());
    ASSERT_TRUE(banco->executa("PONTOS", "DELETE FROM PONTOS").ok());
    const Status devolvida = copiarTabelas(*arquivo.valor(), *banco);
    ASSERT_TRUE(devolvida.ok()) << devolvida.erro().toStdString();
    // The restored values keep their types, the accented name comes back intact, all three punches
    // return, and a new employee with matrícula 00001 is refused, so the unique keys were rebuilt
    // along with the rows.
    const auto bia = banco->consulta("ARQUIVO", "SELECT * FROM ARQUIVO WHERE DES_DOCTO = '00002'").valor();
    ASSERT_EQ(bia.size(), 1);
    EXPECT_FALSE(bia.first().flag("ATIVO"));
    EXPECT_EQ(bia.first().data("DTA_CADASTRO"), QDate(2025, 1, 31));
    EXPECT_DOUBLE_EQ(bia.first().numero("CODIGOHORARIOACESSO"), 2.5);
    EXPECT_EQ(banco->consulta("ARQUIVO", "SELECT NOM_USER FROM ARQUIVO WHERE DES_DOCTO = '00001'").valor().first().texto("NOM_USER"),
              "JOÃO");
    EXPECT_EQ(banco->consulta("PONTOS", "SELECT * FROM PONTOS").valor().size(), 3);
    EXPECT_EQ(funcionario("OUTRA", "00001").erro, ErroGravacao::ChaveDuplicada); // the keys came back too
}

TEST_F(Armazenamento, LoteDeInsercoesEVistoAntesDaConfirmacaoETudoOuNada) {
    // More rows than a batch statement carries, and not a multiple of it.
    Transacao t(*banco);
    {
        // The 1234 rows repeat matrículas i % 7 padded to five digits, days 1 to 28 and minutes 0
        // to 59; one more row after the count gives 1235 once the transaction is confirmed.
        InsercaoLote lote(*banco, "PONTOS", {"MATRICULA", "DIA", "HORABATIDA"});
        for (int i = 0; i < 1234; ++i)
            ASSERT_TRUE(lote.inserir({QStringLiteral("%1").arg(i % 7, 5, 10, QLatin1Char('0')), QDate(2026, 1, 1 + i % 28),
                                      QStringLiteral("08:%1").arg(i % 60, 2, 10, QLatin1Char('0'))})
                            .ok());
        // Whatever reads the table meanwhile sees every row written so far.
        EXPECT_EQ(banco->consulta("PONTOS", "SELECT COUNT(*) AS N FROM PONTOS").valor().first().inteiro("N"), 1234);
        ASSERT_TRUE(lote.inserir({"00099", QDate(2026, 2, 1), "09:00"}).ok());
    }
    ASSERT_TRUE(t.confirmar());
    EXPECT_EQ(banco->consulta("PONTOS", "SELECT COUNT(*) AS N FROM PONTOS").valor().first().inteiro("N"), 1235);
    EXPECT_EQ(banco->consulta("PONTOS", "SELECT HORABATIDA FROM PONTOS WHERE MATRICULA = '00099'").valor().first().texto("HORABATIDA"),
              "09:00");

    // The rest of the test runs only on a server engine.
    if (banco->motor() == TipoMotor::SQLite)
        return; // a file takes any text as a day: what follows needs a server that refuses one
    // A row the server refuses in a batch makes the whole transaction fail: nothing of it is kept.
    Transacao falha(*banco);
    {
        InsercaoLote lote(*banco, "PONTOS", {"MATRICULA", "DIA", "HORABATIDA"});
        ASSERT_TRUE(lote.inserir({"00100", QDate(2026, 3, 1), "08:00"}).ok());
        lote.inserir({"00100", QStringLiteral("2026-02-30"), "08:00"});
    }
    EXPECT_FALSE(falha.confirmar());
    EXPECT_EQ(banco->consulta("PONTOS", "SELECT COUNT(*) AS N FROM PONTOS").valor().first().inteiro("N"), 1235);
}

TEST_F(Armazenamento, CriaRenomeiaEExcluiTabelas) {
    // A copy of the catalog's PONTOS with no required field; criarTabela on an existing table
    // replaces it, so the row inserted just before vanishes and an insert with only MATRICULA
    // succeeds.
    Tabela pontos = *tabela("PONTOS", Lugar::Empresa);
    for (Campo& c : pontos.campos)
        c.obrigatorio = false;
    banco->inserir("PONTOS", {{"MATRICULA", "1"}, {"DIA", QDate(2026, 1, 2)}, {"HORABATIDA", "08:00"}});
    ASSERT_TRUE(banco->criarTabela(pontos).ok());
    EXPECT_TRUE(banco->consulta("PONTOS", "SELECT * FROM PONTOS").valor().isEmpty());
    EXPECT_TRUE(banco->inserir("PONTOS", {{"MATRICULA", "1"}}).ok()); // re-created with nothing required

    // After renaming and dropping, no PONTOS table is left, and completarCatalogo creates the
    // missing catalog table again.
    ASSERT_TRUE(banco->renomearTabela("PONTOS", "PONTOS_VELHO").ok());
    EXPECT_FALSE(banco->existeTabela("PONTOS"));
    EXPECT_TRUE(banco->existeTabela("PONTOS_VELHO"));
    EXPECT_EQ(banco->consulta("PONTOS_VELHO", "SELECT * FROM PONTOS_VELHO").valor().size(), 1);
    ASSERT_TRUE(banco->excluirTabela("PONTOS_VELHO").ok());
    EXPECT_FALSE(banco->existeTabela("PONTOS_VELHO"));
    { const Status completado = banco->completarCatalogo(); ASSERT_TRUE(completado.ok()) << completado.erro().toStdString(); }
    EXPECT_TRUE(banco->existeTabela("PONTOS"));
}

// While a Cursor holds ARQUIVO open, compacting, reindexing and dropping the table are all
// refused; once the cursor leaves scope they succeed.
TEST_F(Armazenamento, CompactacaoEReindexacaoExigemUsoExclusivo) {
    funcionario("ANA", "1");
    {
        Cursor c(banco, "ARQUIVO");
        ASSERT_TRUE(c.abrir().ok());
        EXPECT_FALSE(banco->compactar().ok());
        EXPECT_FALSE(banco->reindexar("ARQUIVO").ok());
        EXPECT_FALSE(banco->excluirTabela("ARQUIVO").ok());
    }
    EXPECT_TRUE(banco->compactar().ok());
    ASSERT_TRUE(banco->reindexar("ARQUIVO").ok());
    // After the rebuild a second ANA is still refused, so the unique name index was recreated.
    EXPECT_EQ(funcionario("ANA", "2").erro, ErroGravacao::ChaveDuplicada); // the key survives the rebuild
}

// A repeated matrícula names DES_DOCTO as the broken key and a repeated name names NOM_USER, so
// callers can tell the two keys apart through campo.
TEST_F(Armazenamento, MatriculaRepetidaRecusadaComoChaveDaMatricula) {
    ASSERT_TRUE(funcionario("ANA", "00001").ok());
    const Gravacao repetida = funcionario("BIA", "00001");
    EXPECT_EQ(repetida.erro, ErroGravacao::ChaveDuplicada);
    EXPECT_EQ(repetida.campo, "DES_DOCTO");
    EXPECT_EQ(funcionario("ANA", "00002").campo, "NOM_USER"); // the name key tells itself apart
    // Employees with no matrícula at all (NULL) are not repeats of each other.
    EXPECT_TRUE(banco->inserir("ARQUIVO", {{"NOM_USER", "CAIO"}}).ok());
    EXPECT_TRUE(banco->inserir("ARQUIVO", {{"NOM_USER", "DUDA"}}).ok());
}

// The unique matrícula index is swapped for the plain one and two employees share 00001, so a
// unique index cannot be built. Neither completarCatalogo on a fresh connection nor reindexar may
// fail or force it: the plain index stays.
TEST_F(Armazenamento, TabelaComMatriculasRepetidasAbreSemIndiceUnicoAteSerCorrigida) {
    // A table written before the matrícula was unique: the plain index of that time, two repeats.
    QSqlQuery q(banco->conexao());
    ASSERT_TRUE(q.exec("DROP INDEX ARQUIVO_DES_DOCTO_UNICA"));
    ASSERT_TRUE(q.exec("CREATE INDEX ARQUIVO_DES_DOCTO ON ARQUIVO (DES_DOCTO)"));
    ASSERT_TRUE(funcionario("ANA", "00001").ok());
    ASSERT_TRUE(funcionario("BIA", "00001").ok());
    // The filter keeps only the DES_DOCTO indices, so the name key and other indices do not enter
    // the comparisons.
    auto indices = [this] { return banco->indices("ARQUIVO").filter(QRegularExpression("^ARQUIVO_DES_DOCTO")); };
    const auto reaberto = Banco::abrir(banco->pasta(), Lugar::Empresa);
    ASSERT_TRUE(reaberto.ok());
    { const Status completado = reaberto.valor()->completarCatalogo(); ASSERT_TRUE(completado.ok()) << completado.erro().toStdString(); }
    EXPECT_EQ(indices(), QStringList{"ARQUIVO_DES_DOCTO"});
    ASSERT_TRUE(banco->reindexar("ARQUIVO").ok());
    EXPECT_EQ(indices(), QStringList{"ARQUIVO_DES_DOCTO"});

    // Once the repeat is fixed by hand, completarCatalogo replaces the plain index with the unique
    // one, and a new 00002 is refused naming DES_DOCTO.
    ASSERT_TRUE(q.exec("UPDATE ARQUIVO SET DES_DOCTO = '00002' WHERE NOM_USER = 'BIA'"));
    { const Status completado = banco->completarCatalogo(); ASSERT_TRUE(completado.ok()) << completado.erro().toStdString(); }
    EXPECT_EQ(indices(), QStringList{"ARQUIVO_DES_DOCTO_UNICA"});
    EXPECT_EQ(funcionario("CAIO", "00002").campo, "DES_DOCTO");
}

// Names sort with accents and case ignored: ÁLVARO comes before ana and BRUNO, and JOÃO reads as
// JOAO, which comes before JOAQUIM because O sorts before Q, then JOSÉ. The literals hold UTF-8
// bytes, hence fromUtf8.
TEST_F(Armazenamento, NomesEmOrdemBrasileira) {
    int matricula = 0;
    for (const char* nome : {"JOSÉ", "JOÃO", "JOAQUIM", "ÁLVARO", "BRUNO", "ana"})
        ASSERT_TRUE(funcionario(QString::fromUtf8(nome), QString::number(++matricula)).ok());
    const QStringList esperada{"ÁLVARO", "ana", "BRUNO", "JOÃO", "JOAQUIM", "JOSÉ"};
    Cursor c(banco, "ARQUIVO");
    ASSERT_TRUE(c.abrir().ok());
    QStringList nomes;
    for (c.primeiro(); !c.fim(); c.proximo())
        nomes << c.atual().texto("NOM_USER");
    EXPECT_EQ(nomes, esperada);
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {{"JOA", "JOÃO"}, {"JOS", "JOSÉ"}, {"B", "BRUNO"}, {"AN", "ana"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado);
        // The same rule applies to approximate search: "JOA" lands on JOÃO, the first name not
        // below it, and "AN" finds lowercase ana.
        c.localizarProximo(QString::fromUtf8(caso.digitado));
        EXPECT_EQ(c.atual().texto("NOM_USER"), QString::fromUtf8(caso.esperado));
    }
    // Reports order names by the same rule.
    const auto lidos = banco->consulta(
        "ARQUIVO", "SELECT NOM_USER FROM ARQUIVO ORDER BY " + ordenadoComoNome("NOM_USER") + ", DES_DOCTO");
    ASSERT_TRUE(lidos.ok());
    QStringList relatorio;
    for (const Registro& r : lidos.valor())
        relatorio << r.texto("NOM_USER");
    EXPECT_EQ(relatorio, esperada);
}

TEST_F(Armazenamento, TransacaoDesfeitaNaoDeixaNada) {
    {
        // The inner Transacao leaves scope without confirming, which makes the outer confirmar
        // return false and undoes both inserts, ANA's included.
        Transacao t(*banco);
        funcionario("ANA", "1");
        {
            Transacao interna(*banco);
            funcionario("BIA", "2");
            // leaves without confirming: the whole batch must go
        }
        EXPECT_FALSE(t.confirmar());
    }
    EXPECT_TRUE(banco->consulta("ARQUIVO", "SELECT * FROM ARQUIVO").valor().isEmpty());
    {
        Transacao t(*banco);
        funcionario("ANA", "1");
        funcionario("BIA", "2");
        EXPECT_TRUE(t.confirmar());
    }
    EXPECT_EQ(banco->consulta("ARQUIVO", "SELECT * FROM ARQUIVO").valor().size(), 2);
}

TEST_F(Armazenamento, InsercaoEmLoteConverteCortaERecusaObrigatorioVazio) {
    // Rows that fail a check are refused one by one and do not stop the batch: the time is cut to
    // its width (07:58:59 becomes 07:58), while an empty required time or an invalid QDate gives
    // CampoObrigatorio and is not stored.
    InsercaoLote lote(*banco, "PONTOS", {"MATRICULA", "DIA", "HORABATIDA", "CONTROLE"});
    ASSERT_TRUE(lote.preparacao().ok());
    EXPECT_TRUE(lote.inserir({"00123", QDate(2024, 3, 5), "07:58:59", ""}).ok());
    const Gravacao semHora = lote.inserir({"00123", QDate(2024, 3, 5), "", ""});
    EXPECT_EQ(semHora.erro, ErroGravacao::CampoObrigatorio);
    EXPECT_EQ(semHora.campo, "HORABATIDA");
    EXPECT_EQ(lote.inserir({"00123", QDate(), "08:00", ""}).erro, ErroGravacao::CampoObrigatorio);
    const auto linhas = banco->consulta("PONTOS", "SELECT * FROM PONTOS").valor();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].data("DIA"), QDate(2024, 3, 5));
    EXPECT_EQ(linhas[0].texto("HORABATIDA"), "07:58");
    // A column the table does not have makes preparacao fail instead of the first inserir.
    EXPECT_FALSE(InsercaoLote(*banco, "PONTOS", {"NAOEXISTE"}).preparacao().ok());
}

/// Consecutive rows repeat, clear and bring back values: each row is stored with exactly its own values,
/// and stored dates read back whatever their form.
TEST_F(Armazenamento, InsercaoEmLoteGravaCadaLinhaComSeusValores) {
    // Each stored row is compared with its own input, so a value left over from the row before
    // would show up; a null CONTROLE reads back as empty text, matching QVariant().toString().
    InsercaoLote lote(*banco, "PONTOS", {"MATRICULA", "DIA", "HORABATIDA", "CONTROLE"});
    ASSERT_TRUE(lote.preparacao().ok());
    const QList<QVariantList> linhas{
        {"00001", QDate(2024, 3, 5), "08:00", "A"},
        {"00001", QDate(2024, 3, 5), "12:00", "A"},  // only the time changes
        {"00001", QDate(2024, 3, 5), "13:00", QVariant()}, // the mark is cleared
        {"00002", QDate(2024, 12, 31), "13:00", "A"}, // and comes back
        {"00002", QDate(2024, 12, 31), "13:00", "A"}, // a repeated row is a row too
    };
    for (const QVariantList& l : linhas)
        ASSERT_TRUE(lote.inserir(l).ok());
    const auto lidas = banco->consulta("PONTOS", "SELECT * FROM PONTOS ORDER BY rowid").valor();
    ASSERT_EQ(lidas.size(), linhas.size());
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lidas[i].texto("MATRICULA"), linhas[i][0].toString());
        EXPECT_EQ(lidas[i].data("DIA"), linhas[i][1].toDate());
        EXPECT_EQ(lidas[i].texto("HORABATIDA"), linhas[i][2].toString());
        EXPECT_EQ(lidas[i].texto("CONTROLE"), linhas[i][3].toString());
    }
    // The rest runs only on SQLite, where raw updates can store a date without zero padding and an
    // impossible day; both must read back as invalid dates instead of being guessed.
    if (banco->motor() != TipoMotor::SQLite)
        return; // a server's date column holds no text: what follows is the reading of a file's bad dates
    ASSERT_TRUE(banco->executa("PONTOS", "UPDATE PONTOS SET DIA = '2024-3-5' WHERE MATRICULA = '00001'").ok());
    ASSERT_TRUE(banco->executa("PONTOS", "UPDATE PONTOS SET DIA = '2024-02-30' WHERE MATRICULA = '00002'").ok());
    const auto fora = banco->consulta("PONTOS", "SELECT DIA FROM PONTOS ORDER BY rowid").valor();
    EXPECT_FALSE(fora.first().data("DIA").isValid()); // not the stored form: not a date
    EXPECT_FALSE(fora.last().data("DIA").isValid());  // no such day
}

/// The values every row of a batch shares go into the statement once; a null text stays apart from an
/// empty one even when rows alternate between them.
TEST_F(Armazenamento, InsercaoEmLoteGravaOsValoresFixosENaoConfundeVazioComNulo) {
    // The fixed values are given once for the whole batch; the file name carries a quote and a
    // semicolon, which must reach the column unchanged.
    const QDateTime importado(QDate(2026, 3, 2), QTime(14, 5, 9));
    InsercaoLote lote(*banco, "ORIGINAIS", {"MATRICULA", "DIA", "HORABATIDA", "RELOGIO"},
                      {{"ORIGEM", "dalvex"}, {"ARQUIVO", "coleta d'água; 1.txt"}, {"IMPORTADO", importado}});
    ASSERT_TRUE(lote.preparacao().ok()) << lote.preparacao().erro().toStdString();
    // QString("") is empty but not null while QString() is null; the list alternates them so each
    // row's NULO flag, computed in SQL, shows whether that distinction reached storage.
    const QList<QVariant> relogios{QString(""), QString(), QString(""), QString(), QStringLiteral("00001")};
    for (int i = 0; i < relogios.size(); ++i)
        ASSERT_TRUE(lote.inserir({"00001", QDate(2026, 3, 2), QStringLiteral("08:0%1").arg(i), relogios[i]}).ok());
    // Ordering by HORABATIDA, which runs from 08:00 to 08:04, brings the rows back in the order of
    // relogios.
    const auto lidas = banco->consulta("ORIGINAIS", "SELECT ORIGEM, ARQUIVO, IMPORTADO, RELOGIO, "
                                                    "CASE WHEN RELOGIO IS NULL THEN 1 ELSE 0 END AS NULO "
                                                    "FROM ORIGINAIS ORDER BY HORABATIDA");
    ASSERT_TRUE(lidas.ok()) << lidas.erro().toStdString();
    ASSERT_EQ(lidas.valor().size(), relogios.size());
    for (int i = 0; i < relogios.size(); ++i) {
        SCOPED_TRACE(i);
        const Registro& r = lidas.valor()[i];
        EXPECT_EQ(r.texto("ORIGEM"), "dalvex");
        EXPECT_EQ(r.texto("ARQUIVO"), "coleta d'água; 1.txt");
        EXPECT_EQ(r.dataHora("IMPORTADO"), importado);
        EXPECT_EQ(r.inteiro("NULO"), relogios[i].toString().isNull() ? 1 : 0);
        EXPECT_EQ(r.texto("RELOGIO"), relogios[i].toString());
    }
    // A required field cannot be fixed empty.
    EXPECT_FALSE(InsercaoLote(*banco, "ORIGINAIS", {"MATRICULA", "DIA"}, {{"HORABATIDA", ""}}).preparacao().ok());
}

// Without the fixture: opening a folder that does not exist fails with a message saying the folder
// was not found.
TEST(ArmazenamentoPasta, PastaInexistenteEFalhaClara) {
    const auto banco = Banco::abrir("/nao/existe/cronvel", Lugar::Empresa);
    ASSERT_FALSE(banco.ok());
    EXPECT_TRUE(banco.erro().contains("não encontrada"));
}

// The catalog gives PONTOS one index; dropping it by hand and running completarCatalogo brings it
// back, and since it is not unique the same punch is still stored twice.
TEST_F(Armazenamento, TabelaAntigaGanhaOsIndicesDoCatalogo) {
    auto indices = [this] { return banco->indices("PONTOS"); };
    ASSERT_EQ(indices(), QStringList({"PONTOS_MATRICULA_DIA"}));
    QSqlQuery(banco->conexao()).exec("DROP INDEX PONTOS_MATRICULA_DIA");
    ASSERT_TRUE(indices().isEmpty());
    { const Status completado = banco->completarCatalogo(); ASSERT_TRUE(completado.ok()) << completado.erro().toStdString(); }
    EXPECT_EQ(indices(), QStringList({"PONTOS_MATRICULA_DIA"}));
    // Not a key: the same punch is still stored twice.
    const Registro batida{{"MATRICULA", "1"}, {"DIA", QDate(2026, 3, 2)}, {"HORABATIDA", "08:00"}};
    EXPECT_TRUE(banco->inserir("PONTOS", batida).ok());
    EXPECT_TRUE(banco->inserir("PONTOS", batida).ok());
}

TEST_F(Armazenamento, IndiceQueOCatalogoNaoTemMaisEExcluido) {
    // The originals were once ordered by employee first; the order by day replaced it.
    ASSERT_TRUE(QSqlQuery(banco->conexao()).exec("CREATE INDEX ORIGINAIS_MATRICULA_DIA ON ORIGINAIS (MATRICULA, DIA)"));
    ASSERT_EQ(banco->indices("ORIGINAIS").size(), 2);
    { const Status completado = banco->completarCatalogo(); ASSERT_TRUE(completado.ok()) << completado.erro().toStdString(); }
    EXPECT_EQ(banco->indices("ORIGINAIS"), QStringList({"ORIGINAIS_DIA_MATRICULA"}));
    EXPECT_EQ(banco->indices("PONTOS"), QStringList({"PONTOS_MATRICULA_DIA"}));
}

TEST_F(Armazenamento, TabelaAntigaGanhaOsCamposDoCatalogo) {
    // ARQUIVO as an older program made it: two fields and one row.
    QSqlQuery q(banco->conexao());
    // ARQUIVO is replaced by a two-column table with one row; completarCatalogo must add every
    // missing catalog column while keeping that row, with the new PISCPF empty and the unique name
    // key in place.
    ASSERT_TRUE(q.exec("DROP TABLE ARQUIVO"));
    ASSERT_TRUE(q.exec("CREATE TABLE ARQUIVO (NOM_USER TEXT NOT NULL, DES_DOCTO TEXT)"));
    ASSERT_TRUE(q.exec("INSERT INTO ARQUIVO VALUES ('ANA', '00001')"));
    { const Status completado = banco->completarCatalogo(); ASSERT_TRUE(completado.ok()) << completado.erro().toStdString(); }

    const QStringList colunas = banco->colunas("ARQUIVO");
    for (const Campo& campo : tabela("ARQUIVO", Lugar::Empresa)->campos)
        EXPECT_TRUE(colunas.contains(campo.nome)) << campo.nome.toStdString();
    const auto linhas = banco->consulta("ARQUIVO", "SELECT NOM_USER, DES_DOCTO, PISCPF FROM ARQUIVO");
    ASSERT_TRUE(linhas.ok()) << linhas.erro().toStdString();
    ASSERT_EQ(linhas.valor().size(), 1);
    EXPECT_EQ(linhas.valor().first().texto("DES_DOCTO"), "00001");
    EXPECT_TRUE(linhas.valor().first().texto("PISCPF").isEmpty());
    EXPECT_EQ(funcionario("ANA", "2").erro, ErroGravacao::ChaveDuplicada); // the key came with it
}

namespace {

// Each abrirTrabalho call on the same folder gets its own file with TBTEMP already created, and
// rows written in one are not seen in the other.
TEST(BancoDeTrabalho, CadaExecucaoTemOSeuERemoveAoFechar) {
    QTemporaryDir dir;
    const QString temp = dir.filePath("TEMP");
    auto primeiro = Banco::abrirTrabalho(temp);
    auto segundo = Banco::abrirTrabalho(temp);
    ASSERT_TRUE(primeiro.ok() && segundo.ok()) << primeiro.erro().toStdString();
    EXPECT_NE(primeiro.valor()->arquivo(), segundo.valor()->arquivo());
    ASSERT_TRUE(primeiro.valor()->existeTabela("TBTEMP"));
    ASSERT_TRUE(primeiro.valor()->inserir("TBTEMP", {{"Matricula", "00001"}}).ok());
    EXPECT_TRUE(segundo.valor()->consulta("TBTEMP", "SELECT * FROM TBTEMP").valor().isEmpty());

    const QString pastaPrimeiro = primeiro.valor()->pasta();
    // Assigning a failure drops the Banco the result held; the test expects that run's folder to
    // be removed while the other run's file is kept.
    primeiro = Resultado<std::shared_ptr<Banco>>::falha({});
    EXPECT_FALSE(QFileInfo::exists(pastaPrimeiro));
    EXPECT_TRUE(QFileInfo::exists(segundo.valor()->arquivo()));
}

// A short-lived process supplies the id of a process that has ended; its folder follows the
// trabalho-<pid>-0 pattern, with a lock file holding that id, a name and this host, plus an empty
// database file.
TEST(BancoDeTrabalho, PastaDeExecucaoQueMorreuERemovida) {
    QTemporaryDir dir;
    const QString temp = dir.filePath("TEMP");
    // A run killed before removing its folder leaves it behind with the lock of a process now gone.
    QProcess morto;
    morto.start("true");
    ASSERT_TRUE(morto.waitForStarted());
    const qint64 pid = morto.processId();
    ASSERT_TRUE(morto.waitForFinished());
    const QString abandonada = temp + QStringLiteral("/trabalho-%1-0").arg(pid);
    ASSERT_TRUE(QDir().mkpath(abandonada));
    QFile lock(abandonada + "/em-uso.lck");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\ncronvel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile(abandonada + "/cronvel.db").open(QIODevice::WriteOnly);
    // A folder of a live run is left alone.
    auto vivo = Banco::abrirTrabalho(temp);
    ASSERT_TRUE(vivo.ok());
    // After a later call returns, the dead run's folder is gone while the live run's file remains.
    auto trabalho = Banco::abrirTrabalho(temp);
    ASSERT_TRUE(trabalho.ok());
    EXPECT_FALSE(QFileInfo::exists(abandonada));
    EXPECT_TRUE(QFileInfo::exists(vivo.valor()->arquivo()));
}

// Abertura::Existente must refuse a missing file, an empty one and one holding plain bytes, each
// with its own message fragment; the file's bytes, or "<ausente>" when absent, are compared before
// and after so the open creates or writes nothing.
TEST(BancoExistente, AusenteVazioOuQueNaoEBancoSaoRecusadosSemCriarNada) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("cronvel.db");
    const struct {
        const char* regra;
        std::function<void()> preparar;
        const char* trecho;
    } casos[] = {
        {"ausente", [] {}, "não existe"},
        {"vazio", [&] { QFile(arquivo).open(QIODevice::WriteOnly); }, "está vazio"},
        {"texto", [&] {
             QFile f(arquivo);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(5000, 'x'));
         }, "não é um banco de dados"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        QFile::remove(arquivo);
        caso.preparar();
        const QByteArray antes = QFile::exists(arquivo) ? [&] {
            QFile f(arquivo);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }() : QByteArray("<ausente>");
        const auto r = Banco::abrir(dir.path(), Lugar::Empresa, Abertura::Existente);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.erro().contains(QString::fromUtf8(caso.trecho))) << r.erro().toStdString();
        QFile f(arquivo);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>"), antes);
    }
}

// Only a SQLite file can be made to fill up; the page limit is set to one page beyond the current
// count, so the batch fails within at most 5000 rows.
TEST_F(Armazenamento, DiscoCheioDizACausaEmPortugues) {
    if (banco->motor() != TipoMotor::SQLite)
        GTEST_SKIP() << "the server's disk is not this test's to fill";
    // The file cannot grow: writing many rows fails as on a full disk.
    QSqlQuery q(banco->conexao());
    ASSERT_TRUE(q.exec("PRAGMA page_count"));
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(q.value(0).toInt() + 1)));
    Transacao t(*banco);
    InsercaoLote lote(*banco, "PONTOS", {"MATRICULA", "DIA", "HORABATIDA"});
    Gravacao falhou;
    // The loop stops at the first failed insert; that failure must carry the Portuguese full-disk
    // message, and desfazer then undoes every row written before it.
    for (int i = 0; i < 5000 && falhou.ok(); ++i)
        falhou = lote.inserir({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QDate(2024, 3, 5), "07:58"});
    ASSERT_FALSE(falhou.ok());
    EXPECT_TRUE(falhou.mensagem.startsWith("Não há espaço livre no disco")) << falhou.mensagem.toStdString();
    t.desfazer();
    EXPECT_TRUE(banco->consulta("PONTOS", "SELECT * FROM PONTOS").valor().isEmpty());
}

} // namespace
