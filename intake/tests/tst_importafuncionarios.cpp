/*
 * Tests importarFuncionarios, which reads a fixed-width employee file at the given coordinates
 * into ARQUIVO, and the helpers that read, save and check those coordinates. The cases cover known
 * names being skipped and a matrícula already in use being refused and listed. A bad line stops
 * the import but keeps the employees before it, and PIS and CPF are stored as digits only, with
 * the CPF chosen when both are given.
 */
#include "empresateste.h"
#include "intake/importafuncionarios.h"

using namespace cronvel;
using namespace cronvel::intake;

namespace {

// Name 1-20, matrícula 21-25, date 26-35, memory 36-47.
QList<Coordenada> coordenadasDoArquivo() {
    // Each Coordenada is {position, length}. Of the 14, only name (0), matrícula (1), date (8) and
    // memory (13) are set; the rest keep length 0.
    QList<Coordenada> c(14, Coordenada{0, 0});
    c[0] = {1, 20};
    c[1] = {21, 5};
    c[8] = {26, 10};
    c[13] = {36, 12};
    return c;
}

QString linha(const QString& nome, const QString& matricula, const QString& data, const QString& memoria) {
    // Padding each field to its width makes the next one start at its coordinate: the matrícula at
    // 21, the date at 26 and the memory at 36.
    return nome.leftJustified(20) + matricula.leftJustified(5) + data.leftJustified(10) + memoria;
}

class ImportaFuncionarios : public teste::EmpresaTeste {};

// ANA is skipped because the name exists, even with another matrícula, and the second CARLOS is
// skipped the same way. The blank line adds nothing, so only CARLOS and DÉBORA are added.
// "02/01/2023" is read day first. A 12-digit memory gives "123456", while "12345" gives an empty
// MEMORIA6D.
TEST_F(ImportaFuncionarios, PulaNomesConhecidosEPreencheMemoria6d) {
    funcionario("ANA", "00001");
    const QString arquivo = escrever("func.txt", {linha("ANA", "00009", "", "000000000009"),
                                                  linha("CARLOS", "00123", "02/01/2023", "000000123456"),
                                                  linha("CARLOS", "00124", "", ""), QString(),
                                                  linha("DÉBORA", "00125", "", "12345")});
    const auto r = importarFuncionarios(banco(), dialogo, coordenadasDoArquivo(), arquivo);
    EXPECT_FALSE(r.interrompida);
    EXPECT_EQ(r.cadastrados, 2);
    EXPECT_EQ(textoInformativo(r.cadastrados), "Funcionários cadastrados: 2");
    const auto lidos = banco().consulta("ARQUIVO", "SELECT * FROM ARQUIVO ORDER BY rowid").valor();
    ASSERT_EQ(lidos.size(), 3);
    const storage::Registro& carlos = lidos.at(1);
    EXPECT_EQ(carlos.texto("NOM_USER"), "CARLOS");
    EXPECT_EQ(carlos.texto("DES_DOCTO"), "00123");
    EXPECT_EQ(carlos.data("DTA_CADASTRO"), QDate(2023, 1, 2));
    EXPECT_EQ(carlos.texto("MEMORIA6D"), "123456");
    EXPECT_EQ(carlos.texto("FAIXAHORARIO"), "001");
    EXPECT_EQ(carlos.texto("PARAMETRO"), "001");
    EXPECT_TRUE(carlos.flag("ATIVO"));
    EXPECT_TRUE(carlos.flag("ACESSO"));
    EXPECT_EQ(lidos.at(2).texto("NOM_USER"), "DÉBORA");
    EXPECT_EQ(lidos.at(2).texto("MEMORIA6D"), "");
    // Every name known now: nothing more.
    EXPECT_EQ(importarFuncionarios(banco(), dialogo, coordenadasDoArquivo(), arquivo).cadastrados, 0);
}

TEST_F(ImportaFuncionarios, MatriculaJaCadastradaRecusadaEContada) {
    funcionario("ANA", "00001");
    const QString arquivo = escrever("func.txt", {linha("BRUNO", "00001", "", ""), linha("CARLA", "00002", "", ""),
                                                  linha("DIEGO", "00002", "", ""), linha("EDU", "00003", "", "")});
    const auto r = importarFuncionarios(banco(), dialogo, coordenadasDoArquivo(), arquivo);
    EXPECT_FALSE(r.interrompida);
    EXPECT_EQ(r.cadastrados, 2);
    EXPECT_EQ(r.recusados, QStringList({"Linha 1: BRUNO, matrícula \"00001\" já cadastrada para ANA",
                                        "Linha 3: DIEGO, matrícula \"00002\" já cadastrada para CARLA"}));
    EXPECT_EQ(textoInformativo(r), "Funcionários cadastrados: 2\nRecusados por matrícula já cadastrada: 2\n" +
                                       r.recusados.join('\n'));
    EXPECT_TRUE(dialogo.erros().isEmpty());
    const auto lidos = banco().consulta("ARQUIVO", "SELECT NOM_USER FROM ARQUIVO ORDER BY DES_DOCTO").valor();
    QStringList nomes;
    for (const auto& l : lidos)
        nomes << l.texto("NOM_USER");
    EXPECT_EQ(nomes, QStringList({"ANA", "CARLA", "EDU"}));
    // With no refusals, only the count line is printed.
    EXPECT_EQ(textoInformativo(ImportacaoFuncionarios{3, {}, false}), "Funcionários cadastrados: 3");
}

// FABIO's 31/02 stops the import with one error. EVA stays registered and GIL is never read. A
// line with a blank name also stops the import and adds nothing.
TEST_F(ImportaFuncionarios, LinhaRuimParaMantendoOsAnteriores) {
    const QString arquivo = escrever("func.txt", {linha("EVA", "00001", "", ""), linha("FABIO", "00002", "31/02/2023", ""),
                                                  linha("GIL", "00003", "", "")});
    const auto r = importarFuncionarios(banco(), dialogo, coordenadasDoArquivo(), arquivo);
    EXPECT_TRUE(r.interrompida);
    EXPECT_EQ(r.cadastrados, 1);
    EXPECT_EQ(dialogo.erros(), QStringList{"31/02/2023 não é uma data válida!"});
    EXPECT_EQ(contar("ARQUIVO"), 1);
    const QString semNome = escrever("sem.txt", {QString(20, ' ') + "00009"});
    EXPECT_TRUE(importarFuncionarios(banco(), dialogo, coordenadasDoArquivo(), semNome).interrompida);
    EXPECT_EQ(contar("ARQUIVO"), 1);
}

// The 32 texts are position and length pairs for 16 fields. Indices 18 and 19 are the address
// position and length, saved under POSEND. A new Configuracao rereads the saved values.
// Non-integer, empty, 256 and -1 values are each refused with their field's message.
TEST_F(ImportaFuncionarios, CoordenadasConferidasELembradas) {
    QStringList textos = lerCoordenadas(config());
    ASSERT_EQ(textos.size(), 32);
    EXPECT_EQ(textos.count("1"), 30);
    // PIS and CPF: absent (length 0) until their coordinates are given.
    EXPECT_EQ(textos.mid(28), QStringList({"1", "0", "1", "0"}));
    textos[18] = "40"; // address position
    textos[19] = "30";
    gravarCoordenadas(config(), textos);
    EXPECT_EQ(config().coordenada("POSEND"), "40");
    Configuracao relida(programa.arquivoIni(), programa.pasta());
    EXPECT_EQ(lerCoordenadas(relida), textos);
    EXPECT_TRUE(conferirCoordenadas(textos).ok());
    const struct {
        int indice;
        const char* valor;
        const char* mensagem;
    } casos[] = {{0, "a", "Posição do nome não é um valor inteiro válido!"},
                 {5, "", "Tamanho da carteir de trabalho não é um valor inteiro válido!"},
                 {26, "256", "Posição da Memória não é um valor inteiro válido!"},
                 {29, "x", "Tamanho do PIS não é um valor inteiro válido!"},
                 {30, "-1", "Posição do CPF não é um valor inteiro válido!"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        QStringList ruins = textos;
        ruins[c.indice] = c.valor;
        EXPECT_EQ(conferirCoordenadas(ruins).erro(), QString::fromUtf8(c.mensagem));
    }
}

TEST_F(ImportaFuncionarios, ListaDeCoordenadasAntigaLeOPisECpfComoAusentes) {
    // Only the first 28 texts are kept, leaving out the PIS and CPF pairs.
    QStringList antigas = lerCoordenadas(config()).mid(0, 28);
    const auto lidas = conferirCoordenadas(antigas);
    ASSERT_TRUE(lidas.ok()) << lidas.erro().toStdString();
    // 28 texts still give 16 coordinates, with PIS and CPF at length 0.
    ASSERT_EQ(lidas->size(), 16);
    EXPECT_EQ(lidas->at(14).tamanho, 0);
    EXPECT_EQ(lidas->at(15).tamanho, 0);
}

TEST_F(ImportaFuncionarios, PisECpfNasCoordenadasComoOCadastroGuarda) {
    // Name 1-20, matrícula 21-25, date 26-35, memory 36-47, PIS 48-61, CPF 62-75.
    QList<Coordenada> c = coordenadasDoArquivo();
    // The PIS is added as field 14 at 48 with length 14, and the CPF as field 15 at 62 with length
    // 14.
    c << Coordenada{48, 14} << Coordenada{62, 14};
    auto comDocumentos = [](const QString& nome, const QString& matricula, const QString& pis,
                            const QString& cpf) {
        // Padding to 47 makes the PIS start at position 48.
        return linha(nome, matricula, "", "").leftJustified(47) + pis.leftJustified(14) + cpf;
    };
    const QString arquivo = escrever(
        "func.txt", {comDocumentos("ANA", "00001", "", "529.982.247-25"),
                     comDocumentos("BRUNO", "00002", "120.56412.54-5", ""),
                     comDocumentos("CARLA", "00003", "12056412545", "52998224725"),
                     comDocumentos("DIEGO", "00004", "", ""), comDocumentos("EVA", "00005", "SEM PIS", "")});
    const auto r = importarFuncionarios(banco(), dialogo, c, arquivo);
    EXPECT_FALSE(r.interrompida);
    EXPECT_EQ(r.cadastrados, 5);
    const auto lidos =
        banco().consulta("ARQUIVO", "SELECT NOM_USER, PISCPF FROM ARQUIVO ORDER BY DES_DOCTO").valor();
    ASSERT_EQ(lidos.size(), 5);
    const struct {
        const char* regra;
        const char* pisCpf;
    } casos[] = {
        {"só o CPF, pontuação tirada como no cadastro", "52998224725"},
        {"só o PIS, pontuação tirada", "12056412545"},
        {"PIS e CPF: fica o CPF", "52998224725"},
        {"nenhum dos dois: campo vazio como antes", ""},
        {"texto sem dígitos: nada guardado", ""},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(casos[i].regra);
        // Rows are ordered by DES_DOCTO, so row i is the employee with matrícula 0000i+1, matching
        // casos[i].
        EXPECT_EQ(lidos[i].texto("PISCPF"), QString::fromLatin1(casos[i].pisCpf));
    }
    // Without PIS or CPF the field is left NULL, exactly as an import without these coordinates leaves it.
    const auto nulos =
        banco().consulta("ARQUIVO", "SELECT NOM_USER FROM ARQUIVO WHERE PISCPF IS NULL ORDER BY DES_DOCTO");
    ASSERT_TRUE(nulos.ok());
    ASSERT_EQ(nulos->size(), 2);
    EXPECT_EQ(nulos->at(0).texto("NOM_USER"), "DIEGO");
}

} // namespace
