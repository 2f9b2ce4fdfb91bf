/*
 * Checks textoComQuebras, which adds a line break after each '.' and ',' and after every run of
 * three '!'. It also checks the two message sinks that never wait for a user: the silent one
 * answers Nenhuma, and the recorded one keeps every message and answers from its respostas list.
 */
#include "mostrar.h"

#include <gtest/gtest.h>

using namespace cronvel::coletor;

namespace {

TEST(Mostrar, quebraDeLinhaAposPontoVirgulaETresExclamacoes) {
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    // A period inside a word, as in "a.ldx", still breaks. In "!!!!" only the first three marks
    // count as a run, so the fourth starts the new line.
    const Caso casos[] = {
        {"OK. ", "OK.\n "},       {"Arquivo não existe: a.ldx", "Arquivo não existe: a.\nldx"},
        {"um,dois", "um,\ndois"}, {"Atenção!!! Fim!", "Atenção!!!\n Fim!"},
        {"!!!!", "!!!\n!"},       {"sem pontuação", "sem pontuação"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(textoComQuebras(QString::fromUtf8(c.texto)).toStdString(), c.esperado);
    }
}

TEST(Mostrar, silenciosoNaoRespondeEPerguntaValeNao) {
    MostrarSilencioso silencioso;
    EXPECT_EQ(silencioso.mostrar("Apagar?", TipoAviso::Pergunta), Resposta::Nenhuma);
}

TEST(Mostrar, gravadoGuardaOsAvisosERespondeDaLista) {
    MostrarGravado gravado;
    gravado.respostas = {Resposta::Sim};
    EXPECT_EQ(gravado.mostrar("Apagar?", TipoAviso::Pergunta), Resposta::Sim);
    EXPECT_EQ(gravado.mostrar("Feito", TipoAviso::Informacao), Resposta::Nenhuma);
    ASSERT_EQ(gravado.avisos.size(), 2);
    EXPECT_EQ(gravado.avisos[0].texto, "Apagar?");
    EXPECT_EQ(gravado.avisos[1].tipo, TipoAviso::Informacao);
}

} // namespace
