/*
 * Tests for EditorPeriodo, the grid that shows one employee's period with one row per day. The
 * tests cover the checks made before loading, how a day's punches, observation and abono fill a
 * row, which typed hours are accepted or completed, saving, refusing to overwrite a period that
 * changed after it was loaded, keeping punches beyond the fourth, and the question about unsaved
 * changes. Each test loads the period with `carregar` and then edits rows by index. Saving reads
 * its confirmation and the typed reason from the scripted dialog, so each test queues those
 * answers before it calls a save.
 */
#include "empresateste.h"
#include "intake/editorperiodo.h"

using namespace cronvel;
using namespace cronvel::intake;

namespace {

class Editor : public teste::EmpresaTeste {
protected:
    void SetUp() override {
        EmpresaTeste::SetUp();
        funcionario(QStringLiteral("ANA"), QStringLiteral("00123"));
        // The occurrence AT gives abono with HORAS 04:00 and FALTAS 00:30. The save test checks
        // that choosing it copies FALTAS into OBSS.
        ASSERT_TRUE(banco().inserir("OCORRE", {{"CODIGO", "AT"}, {"DESCRICAO", "ATESTADO"}, {"ABONA", true},
                                               {"HORAS", "04:00"}, {"FALTAS", "00:30"}}).ok());
        editor = std::make_unique<EditorPeriodo>(sessao->bancoEmpresa(), sessao->bancoTemp(), dialogo,
                                                 Autor{"Supervisor", "ana", "estacao1"});
    }
    std::unique_ptr<EditorPeriodo> editor;
    // 4 March 2024 is a Monday, which is why the first loaded row's day name is "Segunda".
    const QDate dia{2024, 3, 4};
};

// Each refusal must show exactly one message and leave nothing loaded. The blank mask "  /  /    "
// counts as incomplete, like an empty date, and the day 35 gets its own message.
TEST_F(Editor, PeriodoRecusadoNaoCarrega) {
    const struct {
        const char *inicio, *fim, *matricula, *mensagem;
    } casos[] = {
        {"  /  /    ", "05/03/2024", "00123", "Período inicial incompleto!"},
        {"04/03/2024", "", "00123", "Período final incompleto!"},
        {"06/03/2024", "05/03/2024", "00123", "Período inicial superior ao final!"},
        {"04/03/2024", "05/03/2024", "", "Selecione um funcionário!"},
        {"04/03/2024", "35/03/2024", "00123", "35/03/2024 não é uma data válida!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Cleared each time so the count of messages covers only the current case.
        dialogo.limpar();
        EXPECT_FALSE(editor->carregar(c.matricula, c.inicio, c.fim).ok());
        ASSERT_EQ(dialogo.mensagens().size(), 1);
        EXPECT_EQ(dialogo.mensagens().first().texto, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(editor->carregado());
    }
}

// The punches go in out of order and 08:00 twice. The row shows 08:00 then 12:00 with the third
// column empty, so the identical punches fill one column.
TEST_F(Editor, CarregaUmaLinhaPorDiaComQuatroBatidasEObservacao) {
    ponto("00123", dia, "12:00");
    ponto("00123", dia, "08:00", "*");
    ponto("00123", dia, "08:00", "*");
    ASSERT_TRUE(banco().inserir("OBSS", {{"MATRICULA", "00123"}, {"DIA", dia}, {"OBS", "ATESTADO"},
                                         {"ABONA", true}, {"HORAS", "04:00"}}).ok());
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "06/03/2024").ok());
    ASSERT_EQ(editor->dias().size(), 3);
    const DiaPeriodo& d = editor->dias().first();
    EXPECT_EQ(d.dia, "Segunda");
    EXPECT_EQ(d.pontos[0], "08:00");
    EXPECT_EQ(d.altera[0], "*");
    EXPECT_EQ(d.pontos[1], "12:00");
    EXPECT_TRUE(d.pontos[2].isEmpty());
    EXPECT_EQ(d.obs, "ATESTADO");
    EXPECT_TRUE(d.abono);
    EXPECT_EQ(editor->dias().at(2).dia, "Quarta");
    // The temporary table holds one row per day of the three-day period, including the two days
    // with no punch.
    EXPECT_EQ(sessao->bancoTemp()->consulta("TEMP", "SELECT * FROM TEMP").valor().size(), 3);
    // Loading by itself is not a change, so closing right after it asks nothing.
    EXPECT_FALSE(editor->alterado());
}

TEST_F(Editor, HorasDigitadasSoComoHoraDoDia) {
    ponto("00123", dia, "08:00");
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "04/03/2024").ok());
    enum Coluna { Batida, Horas, Faltas };
    // All cases edit day 0: punch column 0, the abono hours or the cancelled hours.
    auto definir = [this](Coluna coluna, const QString& texto) {
        return coluna == Batida ? editor->definirPonto(0, 0, texto)
               : coluna == Horas ? editor->definirHoras(0, texto)
                                 : editor->definirFaltas(0, texto);
    };
    auto valor = [this](Coluna coluna) {
        const DiaPeriodo& d = editor->dias().first();
        return coluna == Batida ? d.pontos[0] : coluna == Horas ? d.horas : d.faltas;
    };
    const struct {
        const char* regra;
        Coluna coluna;
        const char* texto;
        bool aceito;
    } casos[] = {
        {"ultimo minuto do dia", Batida, "23:59", true},
        {"hora 24 nao existe", Batida, "24:00", false},
        {"minuto 60 nao existe", Batida, "07:60", false},
        {"sem o zero da hora", Batida, "7:05", false},
        {"mascara pela metade", Batida, "07:5 ", false},
        {"letras", Batida, "ab:cd", false},
        {"vazio apaga a batida", Batida, "", true},
        {"horas a abonar", Horas, "04:00", true},
        {"horas a abonar erradas", Horas, "25:00", false},
        {"horas a anular", Faltas, "00:30", true},
        {"horas a anular erradas", Faltas, "00:3x", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        dialogo.limpar();
        // Taken before each case because accepted cases change the value the later ones start
        // from; for example "" clears the 23:59 that the first case stored.
        const QString antes = valor(c.coluna);
        const Status s = definir(c.coluna, QString::fromLatin1(c.texto));
        EXPECT_EQ(s.ok(), c.aceito);
        // A refused text leaves the field exactly as it was.
        EXPECT_EQ(valor(c.coluna), c.aceito ? QString::fromLatin1(c.texto) : antes);
        const QString aviso = QLatin1Char('"') + QString::fromLatin1(c.texto) + "\" não é uma hora correta!";
        EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso), c.aceito ? QStringList{} : QStringList{aviso});
    }
}

TEST_F(Editor, HoraDigitadaSemDoisPontosGuardadaComoHora) {
    ponto("00123", dia, "08:00");
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "04/03/2024").ok());
    const struct {
        const char* digitada;
        const char* guardada;
    } casos[] = {{"1800", "18:00"}, {"18:  ", "18:00"}, {"7", "07:00"}, {"", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitada);
        ASSERT_TRUE(editor->definirPonto(0, 1, QString::fromLatin1(c.digitada)).ok());
        EXPECT_EQ(editor->dias().first().pontos[1], QString::fromLatin1(c.guardada));
        ASSERT_TRUE(editor->definirHoras(0, QString::fromLatin1(c.digitada)).ok());
        EXPECT_EQ(editor->dias().first().horas, QString::fromLatin1(c.guardada));
    }
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Aviso).isEmpty());
}

// One date uses the singular "O dia ... tem". More dates use the plural, joined by ", ".
TEST(EditorPeriodoTextos, DiasComMaisDeQuatroBatidasNoSingularENoPlural) {
    const QString resto = "Somente as quatro primeiras são mostradas; as demais serão mantidas ao gravar.";
    EXPECT_EQ(mensagemDiasComMaisDeQuatro({"16/11/2026"}), "O dia 16/11/2026 tem mais de quatro batidas. " + resto);
    EXPECT_EQ(mensagemDiasComMaisDeQuatro({"16/11/2026", "17/11/2026"}),
              "Os dias 16/11/2026, 17/11/2026 têm mais de quatro batidas. " + resto);
}

TEST_F(Editor, GravaOPeriodoComoNaGrade) {
    ponto("00123", dia, "08:00");
    ponto("00123", dia.addDays(1), "09:00");
    // The 9th is outside the period, so saving must leave it untouched.
    ponto("00123", dia.addDays(5), "10:00"); // outside the period
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "06/03/2024").ok());
    editor->definirPonto(0, 1, "17:30");
    editor->definirPonto(1, 0, ""); // the only punch of the 5th is emptied
    editor->escolherOcorrencia(2, "AT - ATESTADO");
    // Free text that is not one of the occurrence options leaves no observation.
    editor->escolherOcorrencia(0, "texto livre");
    EXPECT_EQ(editor->dias().at(0).obs, QString());
    // Toggling abono sets the hours to 00:00.
    editor->alternarAbono(1); // Abono without Obs writes no observation
    EXPECT_EQ(editor->dias().at(1).horas, "00:00");
    EXPECT_TRUE(editor->alterado());
    // The confirmation is answered yes and then the reason is typed; `gravarConfirmando` consumes
    // both.
    dialogo.responder(true);
    dialogo.digitar(QStringLiteral("Ajuste do período"));
    ASSERT_TRUE(editor->gravarConfirmando().ok());
    EXPECT_FALSE(editor->alterado());
    // The 9th's row now comes first in rowid order, so the period's rows were written again rather
    // than updated in place. Only the new 17:30 carries "*", and the emptied punch of the 5th is
    // gone.
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-09 10:00", "00123 2024-03-04 08:00", "00123 2024-03-04 17:30 *"}));
    const auto obs = banco().consulta("OBSS", "SELECT * FROM OBSS").valor();
    ASSERT_EQ(obs.size(), 1);
    // Only day 2 has an OBSS row, because the abono on day 1 came without an observation.
    EXPECT_EQ(obs.first().data("DIA"), dia.addDays(2));
    EXPECT_EQ(obs.first().texto("FALTAS"), "00:30");
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Informacao), QStringList{"Processo concluído!"});
    // Reloading shows what was saved.
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "06/03/2024").ok());
    EXPECT_EQ(editor->dias().at(0).pontos[1], "17:30");
    // After a reload the occurrence code is empty and only its description comes back as the
    // observation.
    EXPECT_EQ(editor->dias().at(2).codobs, QString());
    EXPECT_EQ(editor->dias().at(2).obs, "ATESTADO");
}

// The period changed after it was loaded. Saving fails with the storage's "changed at another
// workstation" error and leaves PONTOS as the other writer left it. The grid edit is lost and must
// be redone after a reload.
TEST_F(Editor, PeriodoMudadoDepoisDeCarregadoNaoEGravadoPorCima) {
    ponto("00123", dia, "08:00");
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "06/03/2024").ok());
    editor->definirPonto(0, 1, "17:30");
    // An import (or another workstation) stores a punch of the period meanwhile.
    ponto("00123", dia.addDays(1), "07:58");
    dialogo.limpar();
    dialogo.digitar(QStringLiteral("Ajuste"));
    EXPECT_FALSE(editor->gravar().ok());
    EXPECT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Erro), QStringList{storage::Banco::mensagemAlteradoEmOutraEstacao()});
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-04 08:00", "00123 2024-03-05 07:58"}));
    // Loaded again, the period shows it and saves.
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "06/03/2024").ok());
    editor->definirPonto(0, 1, "17:30");
    dialogo.digitar(QStringLiteral("Ajuste"));
    ASSERT_TRUE(editor->gravar().ok());
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-04 08:00", "00123 2024-03-04 17:30 *", "00123 2024-03-05 07:58"}));
}

TEST_F(Editor, QuintaBatidaEAvisadaEMantida) {
    // Six punches on one day: loading warns once, naming the date.
    for (const char* h : {"08:00", "12:00", "13:00", "17:00", "19:00", "20:00"})
        ponto("00123", dia, h);
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "04/03/2024").ok());
    ASSERT_EQ(dialogo.textos(DialogoRoteiro::Tipo::Aviso).size(), 1);
    EXPECT_TRUE(dialogo.textos(DialogoRoteiro::Tipo::Aviso).first().contains("04/03/2024"));
    editor->definirPonto(0, 0, "07:55");
    dialogo.digitar(QStringLiteral("Ajuste"));
    ASSERT_TRUE(editor->gravar().ok());
    // Only the first punch was changed. The fifth and sixth, which the grid never showed, are
    // still saved.
    EXPECT_EQ(linhas(), (QStringList{"00123 2024-03-04 07:55 *", "00123 2024-03-04 12:00", "00123 2024-03-04 13:00",
                                     "00123 2024-03-04 17:00", "00123 2024-03-04 19:00", "00123 2024-03-04 20:00"}));
}

// The question appears only with something loaded and changed. Cancel returns false and keeps the
// change; "no" returns true and writes nothing; "yes" saves with the typed reason and returns
// true.
TEST_F(Editor, PerguntaDeNaoSalvoSoQuandoPreciso) {
    EXPECT_TRUE(editor->perguntarSalvar(true));
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
    ASSERT_TRUE(editor->carregar("00123", "04/03/2024", "04/03/2024").ok());
    EXPECT_TRUE(editor->perguntarSalvar(true));
    EXPECT_TRUE(dialogo.mensagens().isEmpty());
    editor->definirPonto(0, 0, "08:00");
    // Cancelar goes back to the grid: nothing written, the change still pending.
    dialogo.cancelar();
    EXPECT_FALSE(editor->perguntarSalvar(true));
    EXPECT_EQ(contar("PONTOS"), 0);
    EXPECT_TRUE(editor->alterado());
    EXPECT_EQ(editor->dias().first().pontos[0], "08:00");
    dialogo.responder(false);
    EXPECT_TRUE(editor->perguntarSalvar(true));
    EXPECT_EQ(dialogo.mensagens().last().texto,
              "Esse processo eliminará as informações não salvas.\n\nDeseja salvar agora?");
    EXPECT_EQ(contar("PONTOS"), 0);
    dialogo.responder(true);
    dialogo.digitar(QStringLiteral("Esquecimento"));
    EXPECT_TRUE(editor->perguntarSalvar(false));
    EXPECT_EQ(linhas(), QStringList{"00123 2024-03-04 08:00 *"});
    // The options start with "Nenhum", followed by each occurrence as "code - description".
    EXPECT_EQ(editor->opcoesOcorrencia(), (QStringList{"Nenhum", "AT - ATESTADO"}));
}

} // namespace
