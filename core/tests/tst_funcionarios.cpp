/*
 * Tests the employee rules: checking and zero-padding the matrícula when the field is left, the
 * decision taken before an employee record is saved, defaults for a new employee, messages for
 * save errors, deleting an employee with or without their entries, the list of employees to
 * verify, matrícula uniqueness and report selection marks. Pure functions are driven by case
 * tables, with SCOPED_TRACE naming the rule behind each row. Database tests build a throwaway
 * company through EmpresaTemporaria and insert rows straight into tables such as ARQUIVO, PONTOS
 * and OBSS. They then check the row counts that each call leaves behind.
 */
#include "core/funcionarios.h"
#include "testsupport/empresatemporaria.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::EmpresaTemporaria;

// Padding works on characters, not on the numeric value: "42" becomes "00042", and "-5" becomes
// "000-5". The accepted range is 1 to 65279, so "65279" passes, while "65280" and the padded zero
// fail. Without the digit limit, letters and six digits are kept as typed, but empty text is still
// padded to "00000". Outside edit mode, nothing is padded.
TEST(Matricula, ChecagemEPreenchimentoAoSairDoCampo) {
    const struct {
        const char* regra;
        const char* digitado;
        bool limitaCasas;
        bool emEdicao;
        bool valida;
        const char* guardado;
    } casos[] = {
        {"42 vira 00042", "42", true, true, true, "00042"},
        {"123 vira 00123", "123", true, true, true, "00123"},
        {"maior permitido", "65279", true, true, true, "65279"},
        {"acima do limite", "65280", true, true, false, "65280"},
        {"zero vira 00000 e é recusado", "0", true, true, false, "00000"},
        {"vazio vira 00000 e é recusado", "", true, true, false, "00000"},
        {"letras", "ABCDE", true, true, false, "ABCDE"},
        {"negativo", "-5", true, true, false, "000-5"},
        {"letras sem limite ficam como estão", "ABCDE", false, true, true, "ABCDE"},
        {"seis dígitos sem limite ficam como estão", "123456", false, true, true, "123456"},
        {"vazio sem limite vira 00000", "", false, true, true, "00000"},
        {"fora de edição não preenche", "42", true, false, true, "42"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const SaidaMatricula s = sairDaMatricula(c.digitado, c.limitaCasas, c.emEdicao);
        EXPECT_EQ(s.valida, c.valida);
        EXPECT_EQ(s.valor, c.guardado);
        // The message quotes the text as typed, not the padded value, so an empty entry yields a
        // message with "" while "00000" is stored.
        if (!c.valida) {
            EXPECT_EQ(s.mensagem, QString("\"%1\" não é válido como matrícula! Deve estar entre 1 e 65279!")
                                      .arg(c.digitado));
        }
    }
}

// Each of the three limited invalid rows is abandoned. Only the letters row carries a message,
// while the out-of-range numbers 00000 and 65280 are dropped with an empty message.
TEST(Matricula, AntesDeGravarAbandonaMatriculaInvalida) {
    const struct {
        const char* regra;
        const char* matricula;
        bool limitaCasas;
        DecisaoGravacao::Acao acao;
        bool comMensagem;
    } casos[] = {{"zero preenchido é abandonado em silêncio", "00000", true, DecisaoGravacao::Abandonar, false},
                 {"acima do limite é abandonado em silêncio", "65280", true, DecisaoGravacao::Abandonar, false},
                 {"letras mostram a mensagem", "ABCDE", true, DecisaoGravacao::Abandonar, true},
                 {"válida grava", "00042", true, DecisaoGravacao::Gravar, false},
                 {"letras sem limite gravam", "ABCDE", false, DecisaoGravacao::Gravar, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        storage::Registro f{{"DES_DOCTO", c.matricula}, {"NOM_USER", "X"}};
        // The arguments are the digit limit, true for the tab flag, and an empty previous
        // schedule.
        const DecisaoGravacao d = antesDeGravarFuncionario(f, c.limitaCasas, true, {});
        EXPECT_EQ(d.acao, c.acao);
        EXPECT_EQ(!d.mensagem.isEmpty(), c.comMensagem);
    }
}

// STATUS becomes "Ok" only when FAIXAHORARIO differs from the previous value and the change came
// through the tab. Changing ENDERECO alone, or changing the schedule elsewhere, leaves it empty.
TEST(Funcionario, StatusSoMudaQuandoOHorarioMudaNaAba) {
    const struct {
        const char* regra;
        const char* horarioAntes;
        const char* horarioAgora;
        bool naAba;
        const char* status;
    } casos[] = {{"só o endereço mudou: STATUS continua vazio", "001", "001", true, ""},
                 {"horário trocado na aba: Ok", "001", "002", true, "Ok"},
                 {"horário trocado fora da aba: continua vazio", "001", "002", false, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        storage::Registro f{{"DES_DOCTO", "00001"}, {"FAIXAHORARIO", c.horarioAgora}, {"STATUS", ""},
                            {"ENDERECO", "RUA NOVA, 10"}};
        ASSERT_EQ(antesDeGravarFuncionario(f, true, c.naAba, c.horarioAntes).acao, DecisaoGravacao::Gravar);
        EXPECT_EQ(f.texto("STATUS"), c.status);
    }
}

// PISCPF keeps only its digits, so punctuation disappears wherever it sits, and " - " is stored as
// an empty string.
TEST(Funcionario, PisCpfGuardadoSoComDigitos) {
    const struct {
        const char* digitado;
        const char* gravado;
    } casos[] = {{"529.982.247-25", "52998224725"}, {"120.56412.54-5", "12056412545"}, {"", ""}, {" - ", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        storage::Registro f{{"DES_DOCTO", "00001"}, {"PISCPF", c.digitado}};
        ASSERT_EQ(antesDeGravarFuncionario(f, true, true, {}).acao, DecisaoGravacao::Gravar);
        EXPECT_EQ(f.texto("PISCPF"), c.gravado);
    }
}

// With the third argument false and no rows in PARAMETR or HORATRAB, only ATIVO and ACESSO are
// set. After one row with code 001 is added to each table, a call with true fills PARAMETRO and
// FAIXAHORARIO with "001" and sets STATUS to "Ok".
TEST(Funcionario, PadroesDoNovoFuncionario) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    storage::Registro vazio;
    prepararNovoFuncionario(vazio, *e.banco(), false);
    EXPECT_TRUE(vazio.flag("ATIVO"));
    EXPECT_TRUE(vazio.flag("ACESSO"));
    EXPECT_TRUE(vazio.texto("PARAMETRO").isEmpty());
    EXPECT_TRUE(vazio.texto("FAIXAHORARIO").isEmpty());
    EXPECT_TRUE(vazio.texto("STATUS").isEmpty());

    ASSERT_TRUE(e.banco()->inserir("PARAMETR", {{"CODIGO", "001"}}).ok());
    ASSERT_TRUE(e.banco()->inserir("HORATRAB", {{"CODIGO", "001"}}).ok());
    storage::Registro completo;
    prepararNovoFuncionario(completo, *e.banco(), true);
    EXPECT_EQ(completo.texto("PARAMETRO"), "001");
    EXPECT_EQ(completo.texto("FAIXAHORARIO"), "001");
    EXPECT_EQ(completo.texto("STATUS"), "Ok");
}

// The first JOAO row makes the second insert collide on NOM_USER. An insert without DES_DOCTO is
// refused as a missing required field. A default Gravacao counts as success and maps to an empty
// message.
TEST(Funcionario, MensagensDosErrosDeGravacao) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    ASSERT_TRUE(e.banco()->inserir("ARQUIVO", {{"NOM_USER", "JOAO"}, {"DES_DOCTO", "00001"}}).ok());
    EXPECT_EQ(mensagemErroGravacaoFuncionario(e.banco()->inserir("ARQUIVO", {{"NOM_USER", "JOAO"}})),
              "Nome do funcionário já cadastrado!");
    EXPECT_EQ(mensagemErroGravacaoFuncionario(e.banco()->inserir("ARQUIVO", {{"DES_DOCTO", "00002"}})),
              "Campo obrigatório não preenchido!");
    // Any other refusal names its cause instead of passing in silence.
    EXPECT_EQ(mensagemErroGravacaoFuncionario(storage::Gravacao::falha("disco cheio")),
              "Erro no banco de dados:\n\ndisco cheio");
    // An empty string here means no message is shown at all.
    EXPECT_TRUE(mensagemErroGravacaoFuncionario(storage::Gravacao{}).isEmpty());
}

// The count message uses the singular for both 0 and 1 and the plural from 2 on. caminhoFoto
// returns an empty path for an empty file name instead of returning the bare folder.
TEST(Funcionario, MensagensDeContagemEPerguntas) {
    EXPECT_EQ(mensagemContagemFuncionarios(0), "0 funcionário cadastrado!");
    EXPECT_EQ(mensagemContagemFuncionarios(1), "1 funcionário cadastrado!");
    EXPECT_EQ(mensagemContagemFuncionarios(2), "2 funcionários cadastrados!");
    EXPECT_EQ(perguntaExclusaoLancamentos("00042", "ANA"), "Deseja apagar os lancamentos para o funcionário\n\n00042 ANA?");
    EXPECT_EQ(perguntaFuncionarioEmEdicao(), "Funcionário em edição!\n\nSalvar alteração?");
    EXPECT_EQ(imagemDoArquivo("/home/fotos/ana.jpg"), "ana.jpg");
    EXPECT_EQ(caminhoFoto("/fotos", "ana.jpg"), "/fotos/ana.jpg");
    EXPECT_TRUE(caminhoFoto("/fotos", "").isEmpty());
}

// The fixture holds two employees, ANA (00042, rowid kept in ana) and BIA (00043). Each has one
// row in PONTOS, OBSS, GRUPOF and TURNOS, so movimentos returns 4 for an untouched matrícula.
class ExclusaoFuncionario : public ::testing::Test {
protected:
    EmpresaTemporaria e;
    qint64 ana = 0;

    void SetUp() override {
        ASSERT_TRUE(e.valido());
        auto& b = *e.banco();
        ana = b.inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00042"}}).rowid;
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "BIA"}, {"DES_DOCTO", "00043"}}).ok());
        for (const char* m : {"00042", "00043"}) {
            ASSERT_TRUE(b.inserir("PONTOS", {{"MATRICULA", m}, {"DIA", QDate(2025, 3, 3)}, {"HORABATIDA", "08:00"}}).ok());
            ASSERT_TRUE(b.inserir("OBSS", {{"MATRICULA", m}, {"DIA", QDate(2025, 3, 3)}, {"OBS", "ATESTADO"}}).ok());
            ASSERT_TRUE(b.inserir("GRUPOF", {{"DES_DOCTO", m}, {"FAIXA", "001"}}).ok());
            ASSERT_TRUE(b.inserir("TURNOS", {{"MATRICULA", m}, {"DATA", "2025/03/03"}}).ok());
        }
    }
    // The table and column names are placed into the SQL text, and only the matrícula is bound. A
    // failed query returns -1, so a missing table shows up as -1 instead of 0.
    int contar(const QString& tabela, const QString& campo, const QString& matricula) {
        const auto r = e.banco()->consulta(tabela, QString("SELECT * FROM %1 WHERE %2 = :m").arg(tabela, campo),
                                           {{"m", matricula}});
        return r ? int(r.valor().size()) : -1;
    }
    int movimentos(const QString& matricula) {
        return contar("PONTOS", "MATRICULA", matricula) + contar("OBSS", "MATRICULA", matricula) +
               contar("GRUPOF", "DES_DOCTO", matricula) + contar("TURNOS", "MATRICULA", matricula);
    }
};

// With true, the ARQUIVO row and all four entry rows for 00042 go, while BIA keeps her 4.
TEST_F(ExclusaoFuncionario, SimApagaOsLancamentosSoDoFuncionario) {
    ASSERT_TRUE(excluirFuncionario(*e.banco(), ana, true).ok());
    EXPECT_EQ(contar("ARQUIVO", "DES_DOCTO", "00042"), 0);
    EXPECT_EQ(movimentos("00042"), 0);
    EXPECT_EQ(movimentos("00043"), 4);
}

// With false, only the ARQUIVO row is removed, and all four entry rows for 00042 remain.
TEST_F(ExclusaoFuncionario, NaoMantemPontosEObservacoes) {
    ASSERT_TRUE(excluirFuncionario(*e.banco(), ana, false).ok());
    EXPECT_EQ(contar("ARQUIVO", "DES_DOCTO", "00042"), 0);
    EXPECT_EQ(movimentos("00042"), 4);
}

// The hour-bank tables DIABANCO, BHORAS and EXTRAUTO are cleared for 00042 along with the entries.
// The single row for 00043 in each table survives.
TEST_F(ExclusaoFuncionario, BancoDeHorasVaiComOsLancamentos) {
    auto& b = *e.banco();
    for (const char* m : {"00042", "00043"}) {
        ASSERT_TRUE(b.inserir("DIABANCO", {{"MATRICULA", m}, {"DATA", QDate(2025, 3, 3)}, {"CREDITO", 60}}).ok());
        ASSERT_TRUE(b.inserir("BHORAS", {{"MATRICULA", m}, {"PERIODO", "2025/03"}, {"SALDOFINAL", 60}}).ok());
        ASSERT_TRUE(b.inserir("EXTRAUTO", {{"MATRICULA", m}, {"DATA", QDate(2025, 3, 3)}, {"HORAS", "01:00"}}).ok());
    }
    ASSERT_TRUE(excluirFuncionario(b, ana, true).ok());
    for (const char* tabela : {"DIABANCO", "BHORAS", "EXTRAUTO"}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(contar(tabela, "MATRICULA", "00042"), 0);
        EXPECT_EQ(contar(tabela, "MATRICULA", "00043"), 1);
    }
}

// Deletion still succeeds when BHORAS has been dropped, and the remaining entries are removed.
TEST_F(ExclusaoFuncionario, TabelaAusenteEhPulada) {
    ASSERT_TRUE(e.banco()->excluirTabela("BHORAS").ok());
    ASSERT_TRUE(excluirFuncionario(*e.banco(), ana, true).ok());
    EXPECT_EQ(movimentos("00042"), 0);
}

// A trigger makes every delete on OBSS fail. SQLite can raise the error inside the trigger body,
// while PostgreSQL needs a plpgsql function and a row trigger that calls it. The expected counts
// show that the ARQUIVO row and rows from tables cleared before OBSS are restored, so the whole
// deletion is undone.
TEST_F(ExclusaoFuncionario, FalhaNoMeioDesfazTudo) {
    // A table that refuses deletions stands for a failing disk or a locked table.
    QSqlQuery trava(e.banco()->conexao());
    if (e.banco()->motor() == storage::TipoMotor::SQLite) {
        ASSERT_TRUE(trava.exec("CREATE TRIGGER trava BEFORE DELETE ON OBSS BEGIN SELECT RAISE(ABORT, 'travada'); END"));
    } else {
        ASSERT_TRUE(trava.exec("CREATE FUNCTION trava() RETURNS trigger LANGUAGE plpgsql AS "
                               "'BEGIN RAISE EXCEPTION ''travada''; END'"));
        ASSERT_TRUE(trava.exec("CREATE TRIGGER trava BEFORE DELETE ON OBSS FOR EACH ROW EXECUTE FUNCTION trava()"));
    }
    const storage::Gravacao g = excluirFuncionario(*e.banco(), ana, true);
    EXPECT_FALSE(g.ok());
    EXPECT_EQ(contar("ARQUIVO", "DES_DOCTO", "00042"), 1);
    EXPECT_EQ(movimentos("00042"), 4);
}

// Only rows whose STATUS is not "Ok" are listed, including a row with no STATUS, and they come
// back ordered by DES_DOCTO. Here 00001 comes before 00005, and 00009 is left out.
TEST(Verificar, ListaQuemNaoEstaOkPorMatricula) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    auto& b = *e.banco();
    ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "A"}, {"DES_DOCTO", "00009"}, {"STATUS", "Ok"}}).ok());
    ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "B"}, {"DES_DOCTO", "00005"}, {"STATUS", "Novo"}}).ok());
    ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "C"}, {"DES_DOCTO", "00001"}}).ok());
    QStringList nomes;
    for (const storage::Registro& r : funcionariosAVerificar(b))
        nomes << r.texto("DES_DOCTO");
    EXPECT_EQ(nomes, QStringList({"00001", "00005"}));
}

// The third argument is the rowid of the record being edited, or 0 for a new one. Skipping the
// record's own row lets an edit keep its matrícula. Every refusal carries the ChaveDuplicada
// error.
TEST(MatriculaUnica, SegundoFuncionarioComAMesmaMatriculaRecusado) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    auto& b = *e.banco();
    const qint64 ana = b.inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00042"}}).rowid;
    const qint64 bia = b.inserir("ARQUIVO", {{"NOM_USER", "BIA"}, {"DES_DOCTO", "00043"}}).rowid;
    const struct {
        const char* regra;
        const char* matricula;
        qint64 proprio;
        bool aceita;
    } casos[] = {
        {"nova com matrícula livre", "00044", 0, true},
        {"nova com a matrícula de outro", "00042", 0, false},
        {"alteração mantendo a própria", "00043", bia, true},
        {"alteração tomando a de outro", "00042", bia, false},
        {"alteração para uma livre", "00050", ana, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        const storage::Gravacao g = conferirMatriculaUnica(b, c.matricula, c.proprio);
        EXPECT_EQ(g.ok(), c.aceita);
        if (!c.aceita) {
            EXPECT_EQ(g.erro, storage::ErroGravacao::ChaveDuplicada);
            EXPECT_EQ(mensagemErroGravacaoFuncionario(g), "Matrícula já cadastrada para outro funcionário!");
        }
    }
    // The engine's own refusal, for a writer that skipped the check, gives the same message.
    const storage::Gravacao doBanco = b.inserir("ARQUIVO", {{"NOM_USER", "CAIO"}, {"DES_DOCTO", "00042"}});
    EXPECT_EQ(mensagemErroGravacaoFuncionario(doBanco), "Matrícula já cadastrada para outro funcionário!");
    const storage::Gravacao nome = b.inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00099"}});
    EXPECT_EQ(mensagemErroGravacaoFuncionario(nome), "Nome do funcionário já cadastrado!");
}

// The unique index is dropped so that two rows can share 00007, and then the company is reopened
// through the session. Verification must list both repeats with "Matrícula repetida", even though
// their STATUS is "Ok". DUDA is listed with no STATUS and an empty label, and CAIO is left out.
TEST(MatriculaUnica, EmpresaComMatriculasRepetidasAbreEListaAsRepetidasEmVerificar) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    {
        // Rows written before the matrícula was unique.
        QSqlQuery q(e.banco()->conexao());
        ASSERT_TRUE(q.exec("DROP INDEX ARQUIVO_DES_DOCTO_UNICA"));
        auto& b = *e.banco();
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "ANA"}, {"DES_DOCTO", "00007"}, {"STATUS", "Ok"}}).ok());
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "BIA"}, {"DES_DOCTO", "00007"}, {"STATUS", "Ok"}}).ok());
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "CAIO"}, {"DES_DOCTO", "00003"}, {"STATUS", "Ok"}}).ok());
        ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "DUDA"}, {"DES_DOCTO", "00001"}}).ok());
    }
    const auto empresa = e.programa().empresas().buscar(e.codigo());
    ASSERT_TRUE(empresa.has_value());
    // Reopening must succeed even though the table holds duplicates.
    const Status reaberta = e.sessao().abrirEmpresa(*empresa);
    ASSERT_TRUE(reaberta.ok()) << reaberta.erro().toStdString();
    auto& b = *e.banco();
    QStringList linhas;
    for (const storage::Registro& r : funcionariosAVerificar(b))
        linhas << r.texto("DES_DOCTO") + " " + r.texto("NOM_USER") + " " + statusAVerificar(r);
    EXPECT_EQ(linhas, QStringList({"00001 DUDA ", "00007 ANA Matrícula repetida", "00007 BIA Matrícula repetida"}));
    // Still refused while the table has no unique index; the repeated ones can still be edited.
    EXPECT_FALSE(conferirMatriculaUnica(b, "00003", 0).ok());
    const qint64 bia = b.consulta("ARQUIVO", "SELECT rowid FROM ARQUIVO WHERE NOM_USER = 'BIA'").valor().first().rowid();
    // BIA may keep 00007 although ANA also holds it, so a repeated record can still be saved
    // unchanged.
    EXPECT_TRUE(conferirMatriculaUnica(b, "00007", bia).ok());
}

// Marking all sets SELECIONADO on both rows and reports 2 lines. Toggling A then clears only its
// mark, leaving B as the one selected row.
TEST(Selecao, MarcarTodosEAlternarUm) {
    EmpresaTemporaria e;
    ASSERT_TRUE(e.valido());
    auto& b = *e.banco();
    const qint64 a = b.inserir("ARQUIVO", {{"NOM_USER", "A"}}).rowid;
    ASSERT_TRUE(b.inserir("ARQUIVO", {{"NOM_USER", "B"}}).ok());
    ASSERT_EQ(marcarTodosParaRelatorio(b, true).linhas, 2);
    ASSERT_TRUE(alternarMarcaRelatorio(b, a).ok());
    EXPECT_FALSE(b.ler("ARQUIVO", a).flag("SELECIONADO"));
    const auto marcados = b.consulta("ARQUIVO", "SELECT * FROM ARQUIVO WHERE SELECIONADO = 1");
    ASSERT_EQ(marcados.valor().size(), 1);
    EXPECT_EQ(marcados.valor().first().texto("NOM_USER"), "B");
}
