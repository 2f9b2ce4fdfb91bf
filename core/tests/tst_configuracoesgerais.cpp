/*
 * Tests ConfiguracoesGerais::carregar and gravar against a temporary program installation.
 * carregar resolves the unit, images folder and images drive from Configuracao. When a stored
 * folder or drive cannot be reached, it falls back to the program folder or its volume and fills
 * the matching message. gravar writes the three values back.
 */
#include "core/configuracoesgerais.h"
#include "core/pastaprograma.h"
#include "testsupport/programatemporario.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace cronvel;
using cronvel::teste::ProgramaTemporario;

TEST(ConfiguracoesGerais, PadroesDeUmaInstalacaoNova) {
    ProgramaTemporario p;
    Configuracao config(p.arquivoIni(), p.pasta());
    const auto c = ConfiguracoesGerais::carregar(config, p.pasta());
    EXPECT_EQ(c.unidade, p.pasta()); // the drive letter "C" stands for the program folder
    EXPECT_EQ(c.imagens, pasta::fotos(p.pasta()));
    EXPECT_EQ(c.driveImagens, volumeDe(p.pasta()));
    EXPECT_TRUE(c.avisoDrive.isEmpty());
    EXPECT_TRUE(c.erroPasta.isEmpty());
    EXPECT_TRUE(existeBaseDeDados(c.unidade));
}

TEST(ConfiguracoesGerais, DriveEPastaIlegiveisCaemNoPadraoComAsMensagens) {
    ProgramaTemporario p;
    Configuracao config(p.arquivoIni(), p.pasta());
    // Arguments go in the order unit, images drive, images folder, and all three point at paths
    // that do not exist.
    config.gravarBase("/nao/existe", "/volume/inexistente", "/nao/existe/fotos");
    const auto c = ConfiguracoesGerais::carregar(config, p.pasta());
    EXPECT_EQ(c.imagens, pasta::fotos(p.pasta()));
    EXPECT_EQ(c.erroPasta, "Erro ao acessar diretório: \n\n/nao/existe/fotos\n\nUtilizando diretório padrão.");
    EXPECT_EQ(c.driveImagens, volumeDe(p.pasta()));
    EXPECT_EQ(c.avisoDrive, QString("Atenção!\n\nErro acessar drive: \"/volume/inexistente\".\n\n"
                                    "Utilizando drive padrão: \"%1\"").arg(volumeDe(p.pasta())));
    // No database is found at the resulting unit.
    EXPECT_FALSE(existeBaseDeDados(c.unidade));
    EXPECT_EQ(mensagemSemBaseDeDados, "Não existe base de dados nesta unidade!");
}

TEST(ConfiguracoesGerais, GravaAsTresChaves) {
    ProgramaTemporario p;
    Configuracao config(p.arquivoIni(), p.pasta());
    // Fields in order: unit, images drive, images folder, then the two messages left empty.
    ConfiguracoesGerais c{p.pasta(), "/", p.pasta(), {}, {}};
    c.gravar(config);
    Configuracao relida(p.arquivoIni(), p.pasta());
    EXPECT_EQ(relida.unidade(), p.pasta());
    EXPECT_EQ(relida.driveImagens(), "/");
    EXPECT_EQ(relida.imagens(), p.pasta());
}
