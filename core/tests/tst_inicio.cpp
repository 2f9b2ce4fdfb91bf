/*
 * Tests the start-up sequence in iniciar: password login, choosing a company, opening the session,
 * running an installer once, reading the reseller file, failing when the engine cannot open, and
 * keeping the remembered period. It also tests the single-instance guard, the main menu table, and
 * closing and restoring open tables. JanelasRoteiro answers the start-up windows from a script and
 * records what was shown, so iniciar runs with no real windows. The fixture gives a program folder
 * in which company 001 is created before each test.
 */
#include "core/dialogoroteiro.h"
#include "core/guardainstancia.h"
#include "core/inicio.h"
#include "core/menuprincipal.h"
#include "core/tabelasabertas.h"
#include "testsupport/programatemporario.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;

namespace {

/// Start-up windows answered from a script: password entries typed in order (running out is Cancelar)
/// and the company chosen by code (empty: the list is closed).
class JanelasRoteiro : public JanelasInicio {
public:
    JanelasRoteiro(Dialogo& d) : dialogo(d) {}
    void mostrarStatus(const QString& texto) override { status << texto; }
    // Entries are tried in order, and TenteNovamente moves on to the next one. Running out of
    // entries, or having none, counts as a cancelled login.
    NivelOperador pedirSenha(const Senhas& senhas) override {
        ConferenciaSenha conferencia(senhas, dialogo);
        for (const QString& entrada : entradas) {
            switch (conferencia.tentar(entrada)) {
            case ConferenciaSenha::Passo::Supervisor:
                return NivelOperador::Supervisor;
            case ConferenciaSenha::Passo::Operador:
                return NivelOperador::Operador;
            case ConferenciaSenha::Passo::Cancelado:
                return NivelOperador::Cancelado;
            case ConferenciaSenha::Passo::TenteNovamente:
                break;
            }
        }
        return NivelOperador::Cancelado;
    }
    // listasAbertas is counted before anything else, so a test can tell whether the company list
    // was reached. An empty code returns no company, as when the list is closed.
    std::optional<Empresa> escolherEmpresa(Sessao& sessao) override {
        ++listasAbertas;
        Empresas empresas(sessao.bancoPrograma(), sessao.pastaPrograma());
        return codigo.isEmpty() ? std::nullopt : empresas.buscar(codigo);
    }
    // The path is only recorded, and success is reported without starting anything.
    bool iniciarPrograma(const QString& caminho) override {
        iniciados << caminho;
        return true;
    }

    Dialogo& dialogo;
    // The single empty entry lets the default login succeed with the empty operator password.
    QStringList entradas{""};
    QString codigo = "001";
    QStringList status, iniciados;
    int listasAbertas = 0;
};

class Inicio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(p.valido());
        ASSERT_EQ(p.criarEmpresa("EMPRESA DEMONSTRAÇÃO LTDA"), "001");
    }
    ProgramaTemporario p;
    DialogoRoteiro dialogo;
    JanelasRoteiro janelas{dialogo};
};

} // namespace

// The first entry "" already matches the operator, so the session opens at Operador level and
// "chefe" is never tried. The only status shown is the database message, and the remembered period
// ends today by default.
TEST_F(Inicio, LoginEEscolhaDaEmpresaAbremASessao) {
    Senhas(p.bancoPrograma()).trocarSupervisor("CHEFE");
    janelas.entradas = {"", "chefe"}; // empty is the (empty) operator password
    auto sessao = iniciar(p.caminhos(), janelas, dialogo);
    ASSERT_NE(sessao, nullptr);
    EXPECT_EQ(sessao->nivel(), NivelOperador::Operador);
    EXPECT_EQ(textoNivel(sessao->nivel()), "Operador");
    EXPECT_EQ(sessao->codigoEmpresa(), "001");
    EXPECT_EQ(sessao->cabecalho().razao, "EMPRESA DEMONSTRAÇÃO LTDA");
    EXPECT_TRUE(sessao->pastaEmpresa().endsWith("/DADOS/E001"));
    EXPECT_EQ(sessao->pastaFotos(), p.pasta() + "/FOTOS/");
    EXPECT_EQ(sessao->contarFuncionarios(), 0);
    EXPECT_EQ(janelas.status, QStringList({"Abrindo banco de dados..."}));
    EXPECT_EQ(sessao->periodoLembrado().fim, QDate::currentDate());
}

// No entries cancels without an error and without opening the list. Four wrong entries end the
// start-up after three errors are shown, and the list never opens. A right password with a closed
// list opens the list once and still returns null.
TEST_F(Inicio, CaminhosQueEncerramOPrograma) {
    Senhas(p.bancoPrograma()).trocarSupervisor("CHEFE");
    const struct {
        const char* regra;
        QStringList entradas;
        const char* codigo;
        int senhasInvalidas;
        int listas;
    } casos[] = {{"login cancelado", {}, "001", 0, 0},
                 {"quarta senha errada", {"A", "B", "C", "D"}, "001", 3, 0},
                 {"lista fechada sem empresa", {"CHEFE"}, "", 0, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.regra);
        DialogoRoteiro d;
        JanelasRoteiro j(d);
        j.entradas = caso.entradas;
        j.codigo = caso.codigo;
        EXPECT_EQ(iniciar(p.caminhos(), j, d), nullptr);
        EXPECT_EQ(d.erros().size(), caso.senhasInvalidas);
        EXPECT_EQ(j.listasAbertas, caso.listas);
    }
}

// An executable installer in the program folder is started on the first start-up only. Afterwards
// the ini no longer reports an installer, so the second call starts nothing.
TEST_F(Inicio, InstaladorRodaUmaVezQuandoExiste) {
    QFile instalador(caminhoInstalador(p.pasta()));
    ASSERT_TRUE(instalador.open(QIODevice::WriteOnly));
    instalador.write("#!/bin/sh\n");
    instalador.close();
    instalador.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    iniciar(p.caminhos(), janelas, dialogo);
    EXPECT_EQ(janelas.iniciados, QStringList({caminhoInstalador(p.pasta())}));
    iniciar(p.caminhos(), janelas, dialogo);
    EXPECT_EQ(janelas.iniciados.size(), 1);
    EXPECT_FALSE(Configuracao(p.arquivoIni(), p.pasta()).instalador());
}

// REPRE.TXT gives the reseller name on its first line and the address on its second, without the
// CRLF. A missing file yields an empty name.
TEST_F(Inicio, RevendedorDeREPRE) {
    QFile repre(p.pasta() + "/REPRE.TXT");
    ASSERT_TRUE(repre.open(QIODevice::WriteOnly));
    repre.write("Ponto Certo Revenda\r\nRua das Flores, 10 - Curitiba\r\n");
    repre.close();
    auto sessao = iniciar(p.caminhos(), janelas, dialogo);
    ASSERT_NE(sessao, nullptr);
    EXPECT_EQ(sessao->revendedor().nome, "Ponto Certo Revenda");
    EXPECT_EQ(sessao->revendedor().endereco, "Rua das Flores, 10 - Curitiba");
    EXPECT_EQ(Revendedor::ler(p.pasta() + "/NAO_EXISTE.TXT").nome, "");
}

// A plain file standing where a parent folder should be makes the engine fail to open. iniciar
// then returns null after exactly one error message.
TEST_F(Inicio, MotorQueNaoAbreEncerraComMensagem) {
    QFile arquivo(p.pasta() + "/arquivo");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Caminhos c = p.caminhos();
    c.pastaPrograma = p.pasta() + "/arquivo/programa"; // a file stands where the folder should be
    EXPECT_EQ(iniciar(c, janelas, dialogo), nullptr);
    EXPECT_EQ(dialogo.erros(), QStringList({"Problemas ao acessar DBEngine"}));
}

// lembrarPeriodo writes to the ini file, so a fresh Configuracao reads the same end date. The
// session returns the new start date.
TEST_F(Inicio, PeriodoLembradoVaiParaOIni) {
    auto sessao = iniciar(p.caminhos(), janelas, dialogo);
    ASSERT_NE(sessao, nullptr);
    sessao->lembrarPeriodo({QDate(2026, 2, 1), QDate(2026, 2, 28)});
    EXPECT_EQ(Configuracao(p.arquivoIni(), p.pasta()).periodoLembrado().fim, QDate(2026, 2, 28));
    EXPECT_EQ(sessao->periodoLembrado().inicio, QDate(2026, 2, 1));
}

// Each guard holds its lock while the object lives, so primeira keeps the folder locked for the
// rest of the test. A link to the folder is refused as the same folder, while a different folder
// locks on its own.
TEST(GuardaInstancia, SegundaCopiaNaMesmaPastaERecusada) {
    ProgramaTemporario p;
    GuardaInstancia primeira(p.pasta());
    ASSERT_TRUE(primeira.adquirir());
    GuardaInstancia segunda(p.pasta());
    EXPECT_FALSE(segunda.adquirir());
    EXPECT_TRUE(segunda.mensagemRecusa().contains("já está em execução")) << segunda.mensagemRecusa().toStdString();
    // The same folder through a link is the same folder.
    const QString atalho = p.pasta() + "-atalho";
    ASSERT_TRUE(QFile::link(p.pasta(), atalho));
    EXPECT_FALSE(GuardaInstancia(atalho).adquirir());
    QFile::remove(atalho);
    ProgramaTemporario outra;
    GuardaInstancia terceira(outra.pasta());
    EXPECT_TRUE(terceira.adquirir());
    // A folder given for the first time, not made yet, is guarded all the same.
    const QString nova = outra.pasta() + "/nova";
    GuardaInstancia quarta(nova);
    EXPECT_TRUE(quarta.adquirir());
    EXPECT_FALSE(GuardaInstancia(nova).adquirir());
}

// Each command id is checked for visibility, enabled state and shortcut. "ajuda.trocarempresa" is
// hidden and disabled yet still carries F2. The loop then counts the hidden entries under
// "&Relatórios".
TEST(MenuPrincipal, VisibilidadeDaEdicaoDistribuida) {
    const struct {
        const char* comando;
        bool visivel;
        bool habilitado;
        const char* atalho;
    } casos[] = {{"cadastro.cargos", true, true, ""},
                 {"cadastro.horarios", true, true, "Ctrl+H"},
                 {"cadastro.horariomovel", true, true, "Ctrl+M"},
                 {"cadastro.parametros", true, true, "Ctrl+P"},
                 {"cadastro.bancohoras", true, true, ""},
                 {"relatorio.bancoanalitico", true, true, ""},
                 {"relatorio.bancototal", true, true, ""},
                 {"cadastro.mensagens", false, true, ""},
                 {"cadastro.faixas", false, true, ""},
                 {"config.senhas", true, true, ""},
                 {"relatorio.espelho", true, true, "Ctrl+E"},
                 {"relatorio.espelho671", true, true, ""},
                 {"relatorio.cartao", false, true, ""},
                 {"relatorio.anormalidades", false, true, ""},
                 {"util.exclusaoanormalidades", false, true, ""},
                 {"util.importartmd", false, true, ""},
                 {"util.importarafd", true, true, ""},
                 {"cadastro.relogios", true, true, ""},
                 {"util.importarfuncionarios", true, true, ""},
                 {"ajuda.leis", false, true, ""},
                 {"ajuda.trocarempresa", false, false, "F2"},
                 {"ajuda.sobre", true, true, ""},
                 {"sair", true, true, ""}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comando);
        const EntradaMenu* e = entradaMenu(caso.comando);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->visivel, caso.visivel);
        EXPECT_EQ(e->habilitado, caso.habilitado);
        EXPECT_EQ(e->atalho, caso.atalho);
    }
    int ocultosRelatorios = 0;
    for (const EntradaMenu& e : menuPrincipal())
        ocultosRelatorios += e.menu == "&Relatórios" && !e.visivel;
    EXPECT_EQ(ocultosRelatorios, 14); // "Banco de horas" is shown since the hour bank exists
}

// fechar returns the open state of each table in the order the tables were added, here {true,
// false}. It closes every cursor, so the database reports none open and compactar can run.
// restaurar reopens only the cursors that were open, and the same cursor objects stay registered.
TEST(TabelasAbertas, ManutencaoFechaERestauraCadaTabelaComoEstava) {
    ProgramaTemporario p;
    p.criarEmpresa("A");
    auto banco = storage::Banco::abrir(pasta::empresa(p.pasta(), "001"), storage::Lugar::Empresa).valor();
    TabelasAbertas tabelas;
    auto* arquivo = tabelas.adicionar("ARQUIVO", std::make_unique<storage::Cursor>(banco, "ARQUIVO"));
    auto* cargos = tabelas.adicionar("CARGOS", std::make_unique<storage::Cursor>(banco, "CARGOS"));
    ASSERT_TRUE(arquivo->abrir().ok());
    ASSERT_FALSE(cargos->aberto());

    const QList<bool> estados = tabelas.fechar();
    EXPECT_EQ(estados, QList<bool>({true, false}));
    EXPECT_EQ(banco->cursoresAbertos(), 0);
    EXPECT_TRUE(banco->compactar().ok()); // the exclusive job can run now
    ASSERT_TRUE(tabelas.restaurar(estados).ok());
    EXPECT_TRUE(arquivo->aberto());
    EXPECT_FALSE(cargos->aberto());
    EXPECT_EQ(tabelas.cursor("CARGOS"), cargos);
}
