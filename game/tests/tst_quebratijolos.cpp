/*
 * Exercises the brick breaker only through its public members: each scene is built with
 * definirTijolos, posicionarRaquete and posicionarBola, stepped with avancar, and checked by
 * state, events, velocity signs and speed. Because posicionarBola puts a waiting game in play,
 * scenes need no serve. A second, far brick is often added so that breaking the first does not
 * finish the level, which would refill the bricks and send the ball back to the paddle.
 */
#include "game/quebratijolos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace cronvel::jogo;

namespace {

using Q = QuebraTijolos;

/// A game in play with no bricks (or the given ones) and the paddle parked at the left end.
QuebraTijolos cena(QList<Tijolo> tijolos = {}) {
    // Replacing the bricks drops the 40 of level 1; with an empty list no hit can happen, so the
    // level cannot end in such a scene.
    QuebraTijolos jogo;
    jogo.definirTijolos(std::move(tijolos));
    // At the left end the paddle spans x 0 to 72, away from the balls most scenes drop at larger
    // x.
    jogo.posicionarRaquete(0);
    return jogo;
}

Tijolo tijolo(double x, double y, int resistencia = 1, int pontos = 30) {
    // Forty by fourteen, as tall as the level's own bricks; the default 30 points are what the
    // brick scenes expect to score.
    return {{x, y, 40, 14}, resistencia, pontos};
}

/// Runs whole steps until `condicao` holds or `limite` steps went by; the events of every step.
template <typename F> QList<Evento> passos(QuebraTijolos& jogo, int limite, F condicao) {
    QList<Evento> todos;
    // The condition is checked before every step, so nothing runs when it already holds; the
    // tolerance in avancar makes each call with exactly passo take one step.
    for (int i = 0; i < limite && !condicao(); ++i)
        todos << jogo.avancar(Q::passo);
    return todos;
}

double rapidez(Vetor v) {
    // Speed is compared on its own because the paddle and the serve set the vector's length, while
    // walls and bricks only flip signs.
    return std::hypot(v.x, v.y);
}

} // namespace

TEST(QuebraTijolos, comecaComABolaNaRaqueteEsperandoOSaque) {
    QuebraTijolos jogo;
    EXPECT_EQ(jogo.estado(), Estado::Aguardando);
    EXPECT_EQ(jogo.vidas(), 3);
    EXPECT_EQ(jogo.pontos(), 0);
    EXPECT_EQ(jogo.nivel(), 1);
    EXPECT_EQ(jogo.tijolos().size(), 40);
    EXPECT_DOUBLE_EQ(jogo.bola().x, jogo.raquete().centroX());
    EXPECT_DOUBLE_EQ(jogo.bola().y, jogo.raquete().y - Q::raioBola);

    // While waiting the ball rides on the paddle.
    jogo.moverDireita(true);
    // 0.1 seconds is 12 steps of 3 units at 360 a second, so the paddle goes from 204 to 240.
    jogo.avancar(0.1);
    jogo.moverDireita(false);
    EXPECT_NEAR(jogo.raquete().x, (Q::larguraCampo - Q::larguraRaquete) / 2 + 36, 1e-6);
    EXPECT_DOUBLE_EQ(jogo.bola().x, jogo.raquete().centroX());

    jogo.lancar();
    EXPECT_EQ(jogo.estado(), Estado::Jogando);
    EXPECT_LT(jogo.velocidade().y, 0);
    // The serve leaves 30 degrees from the vertical, but at the full level-1 speed of 240.
    EXPECT_NEAR(rapidez(jogo.velocidade()), Q::velocidadeInicialBola, 1e-9);
}

TEST(QuebraTijolos, raqueteNaoSaiDoCampo) {
    QuebraTijolos jogo;
    jogo.moverEsquerda(true);
    for (int i = 0; i < 4; ++i)
        jogo.avancar(0.25);
    // One second at 360 a second would carry the paddle from 204 far past 0; the clamp stops it
    // there.
    EXPECT_DOUBLE_EQ(jogo.raquete().x, 0);
    jogo.moverEsquerda(false);
    jogo.moverDireita(true);
    for (int i = 0; i < 8; ++i)
        jogo.avancar(0.25);
    // Two seconds would carry it 720 units, clamped so its right edge sits at 480.
    EXPECT_DOUBLE_EQ(jogo.raquete().direita(), Q::larguraCampo);
}

TEST(QuebraTijolos, paredesDevolvemABola) {
    const struct {
        const char* regra;
        Vetor posicao;
        Vetor velocidade;
        Vetor sinalDepois; ///< expected signs of the velocity after the bounce
    } casos[] = {
        {"parede esquerda", {6, 200}, {-200, -100}, {1, -1}},
        {"parede direita", {Q::larguraCampo - 6, 200}, {200, -100}, {-1, -1}},
        {"teto", {240, 6}, {100, -200}, {1, 1}},
        {"canto de cima", {6, 6}, {-200, -200}, {1, 1}},
    };
    // Each ball starts 6 units from a wall, one beyond its radius; a step at 200 a second moves it
    // about 1.67, so it crosses and is pushed back and turned. The corner case crosses two walls
    // in one sub-move and flips both components.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        QuebraTijolos jogo = cena();
        jogo.posicionarBola(c.posicao, c.velocidade);
        const QList<Evento> eventos = jogo.avancar(Q::passo);
        EXPECT_TRUE(eventos.contains(Evento::Parede));
        EXPECT_EQ(std::signbit(jogo.velocidade().x), c.sinalDepois.x < 0);
        EXPECT_EQ(std::signbit(jogo.velocidade().y), c.sinalDepois.y < 0);
        EXPECT_NEAR(rapidez(jogo.velocidade()), rapidez(c.velocidade), 1e-9);
        EXPECT_GE(jogo.bola().x, Q::raioBola);
        EXPECT_LE(jogo.bola().x, Q::larguraCampo - Q::raioBola);
        EXPECT_GE(jogo.bola().y, Q::raioBola);
    }
}

TEST(QuebraTijolos, raqueteDevolveABolaComAnguloPeloPontoDeContato) {
    const struct {
        const char* regra;
        double deslocamento; ///< ball centre from the paddle's centre, in half paddle widths
        double anguloGraus;  ///< expected angle from the vertical, to the right
    } casos[] = {
        {"meio: sobe reta", 0, 0},
        {"ponta direita: 60 graus para a direita", 1, 60},
        {"ponta esquerda: 60 graus para a esquerda", -1, -60},
        {"meio caminho: 30 graus", 0.5, 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        QuebraTijolos jogo = cena();
        jogo.posicionarRaquete(200);
        // With the paddle at 200 its centre is 236 and a half width is 36, so 0.5 puts the ball at
        // 254 and maps to 0.5 times 60, or 30 degrees.
        const double x = jogo.raquete().centroX() + c.deslocamento * Q::larguraRaquete / 2;
        jogo.posicionarBola({x, Q::topoRaquete - 20}, {0, 240});
        // Falling 2 units a step from 316, the ball meets the paddle top at 336 in about eight
        // steps; the loop stops on the first upward velocity.
        const QList<Evento> eventos = passos(jogo, 60, [&] { return jogo.velocidade().y < 0; });
        EXPECT_TRUE(eventos.contains(Evento::Raquete));
        // atan2 of x over minus y measures from straight up, positive to the right, as the game
        // sets the angle.
        const double angulo = std::atan2(jogo.velocidade().x, -jogo.velocidade().y) * 180 / std::numbers::pi;
        EXPECT_NEAR(angulo, c.anguloGraus, 0.5);
        EXPECT_NEAR(rapidez(jogo.velocidade()), jogo.velocidadeDoNivel(), 1e-9);
        EXPECT_LE(jogo.bola().y, Q::topoRaquete);
        EXPECT_EQ(jogo.vidas(), 3);
    }
}

TEST(QuebraTijolos, bolaAoLadoDaRaqueteCaiECustaUmaVida) {
    QuebraTijolos jogo = cena({tijolo(200, 40)});
    jogo.posicionarRaquete(0);
    // At x 300 the ball is clear of the paddle's 0 to 72 and drops past 360 plus its radius; the
    // loop stops once the state leaves Jogando.
    jogo.posicionarBola({300, Q::topoRaquete - 20}, {0, 240});
    const QList<Evento> eventos = passos(jogo, 240, [&] { return jogo.estado() != Estado::Jogando; });
    EXPECT_FALSE(eventos.contains(Evento::Raquete));
    EXPECT_EQ(eventos.count(Evento::VidaPerdida), 1);
    EXPECT_EQ(jogo.vidas(), 2);
    EXPECT_EQ(jogo.estado(), Estado::Aguardando);
    EXPECT_DOUBLE_EQ(jogo.bola().x, jogo.raquete().centroX());
    EXPECT_EQ(jogo.tijolos().size(), 1);
}

TEST(QuebraTijolos, tijoloDevolveABolaPeloLadoAtingido) {
    const struct {
        const char* regra;
        Vetor posicao;
        Vetor velocidade;
        Vetor sinalDepois;
    } casos[] = {
        {"por baixo volta a descer", {220, 80}, {30, -240}, {1, 1}},
        {"por cima volta a subir", {220, 20}, {30, 240}, {1, -1}},
        {"pela esquerda volta para a esquerda", {180, 47}, {240, 10}, {-1, 1}},
        {"pela direita volta para a direita", {260, 47}, {-240, 10}, {1, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.regra);
        // The first brick spans x 200 to 240 and y 40 to 54. Each start makes the ball meet one
        // face first: from (180, 47) moving right it touches the left face with almost no overlap
        // there, against 12 on top and bottom.
        QuebraTijolos jogo = cena({tijolo(200, 40), tijolo(400, 300)});
        jogo.posicionarBola(c.posicao, c.velocidade);
        const QList<Evento> eventos = passos(jogo, 60, [&] { return jogo.tijolos().size() < 2; });
        EXPECT_EQ(eventos.count(Evento::TijoloQuebrado), 1);
        ASSERT_EQ(jogo.tijolos().size(), 1);
        EXPECT_DOUBLE_EQ(jogo.tijolos().front().area.x, 400); // the other brick stays
        EXPECT_EQ(std::signbit(jogo.velocidade().x), c.sinalDepois.x < 0);
        EXPECT_EQ(std::signbit(jogo.velocidade().y), c.sinalDepois.y < 0);
        // Only the 30 of the broken brick is scored; without the second brick the level bonus
        // would be added too.
        EXPECT_EQ(jogo.pontos(), 30);
    }
}

TEST(QuebraTijolos, tijoloResistenteSoPontuaAoQuebrar) {
    QuebraTijolos jogo = cena({tijolo(200, 40, 2, 50), tijolo(400, 300)});
    jogo.posicionarBola({220, 80}, {0, -240});
    // The first hit lowers the toughness from 2 to 1 and sends the ball down; the loop stops on
    // that downward velocity.
    QList<Evento> eventos = passos(jogo, 60, [&] { return jogo.velocidade().y > 0; });
    EXPECT_TRUE(eventos.contains(Evento::TijoloAtingido));
    EXPECT_FALSE(eventos.contains(Evento::TijoloQuebrado));
    ASSERT_EQ(jogo.tijolos().size(), 2);
    EXPECT_EQ(jogo.tijolos().front().resistencia, 1);
    EXPECT_EQ(jogo.pontos(), 0);

    // Aiming the same shot again brings the second hit, which breaks the brick and pays its 50.
    jogo.posicionarBola({220, 80}, {0, -240});
    eventos = passos(jogo, 60, [&] { return jogo.velocidade().y > 0; });
    EXPECT_TRUE(eventos.contains(Evento::TijoloQuebrado));
    EXPECT_EQ(jogo.tijolos().size(), 1);
    EXPECT_EQ(jogo.pontos(), 50);
}

TEST(QuebraTijolos, bolaRapidaNaoAtravessaTijolo) {
    // At 3000 units a second the ball moves 25 units a step, more than a brick is tall.
    QuebraTijolos jogo = cena({tijolo(200, 40), tijolo(400, 300)});
    // 25 units a step are split into ceil(25 / 2.5) = 10 sub-moves of 2.5, so the ball cannot skip
    // the brick between y 40 and 54.
    jogo.posicionarBola({220, 120}, {0, -3000});
    const QList<Evento> eventos = passos(jogo, 10, [&] { return jogo.velocidade().y > 0; });
    EXPECT_TRUE(eventos.contains(Evento::TijoloQuebrado));
    EXPECT_EQ(jogo.tijolos().size(), 1);
}

TEST(QuebraTijolos, tijolosDoAltoValemMais) {
    const QList<Tijolo> nivel1 = Q::tijolosDoNivel(1);
    ASSERT_EQ(nivel1.size(), 40);
    // Four rows of ten: 40, 30, 20 and 10 points from the top.
    EXPECT_EQ(nivel1.front().pontos, 40);
    EXPECT_EQ(nivel1.back().pontos, 10);
    int total = 0;
    for (const Tijolo& t : nivel1) {
        total += t.pontos;
        EXPECT_GE(t.area.x, 0);
        EXPECT_LE(t.area.direita(), Q::larguraCampo);
        // The lowest row of level 1 ends at 40 + 3 * 18 + 14 = 108, well above 236.
        EXPECT_LT(t.area.base(), Q::topoRaquete - 100); // room to play under the wall
    }
    // Ten bricks each at 40, 30, 20 and 10 give 1000.
    EXPECT_EQ(total, 1000);
    // A brick of three hits on the top row of level 3 is worth its row and its toughness.
    const QList<Tijolo> nivel3 = Q::tijolosDoNivel(3);
    EXPECT_EQ(nivel3.front().resistencia, 3);
    // Level 3 has five rows, so the top row gives 10 * 5, and three hits add 20 * (3 - 1).
    EXPECT_EQ(nivel3.front().pontos, 10 * 5 + 40);
    // After the last drawing the levels come round again.
    EXPECT_EQ(Q::tijolosDoNivel(5).size(), nivel1.size());
}

TEST(QuebraTijolos, ultimoTijoloConcluiONivel) {
    QuebraTijolos jogo = cena({tijolo(200, 40, 1, 10)});
    jogo.posicionarBola({220, 80}, {0, -240});
    const QList<Evento> eventos = passos(jogo, 60, [&] { return jogo.nivel() > 1; });
    EXPECT_EQ(eventos.count(Evento::NivelConcluido), 1);
    EXPECT_EQ(jogo.nivel(), 2);
    // 10 for the brick plus the bonus of 100 times level 1.
    EXPECT_EQ(jogo.pontos(), 10 + Q::bonusNivel * 1);
    EXPECT_EQ(jogo.estado(), Estado::Aguardando);
    EXPECT_EQ(jogo.tijolos().size(), Q::tijolosDoNivel(2).size());
    EXPECT_EQ(jogo.vidas(), 3);
    // The next level is faster.
    jogo.lancar();
    // Level 2 runs at 240 * 1.1 = 264.
    EXPECT_NEAR(rapidez(jogo.velocidade()), Q::velocidadeInicialBola * 1.1, 1e-9);
}

TEST(QuebraTijolos, terceiraVidaPerdidaEncerraEEspacoRecomeca) {
    QuebraTijolos jogo = cena({tijolo(200, 40)});
    jogo.posicionarBola({220, 80}, {0, -240});
    // Breaking the lone brick ends level 1, so the score holds 30 plus 100 of bonus and the wall
    // of level 2 stands while the ball waits on the paddle.
    passos(jogo, 60, [&] { return jogo.tijolos().isEmpty() || jogo.nivel() > 1; });
    const int pontos = jogo.pontos();
    EXPECT_GT(pontos, 0);

    QList<Evento> eventos;
    for (int vida = 0; vida < 3; ++vida) {
        jogo.posicionarRaquete(0);
        // posicionarBola puts the waiting ball back in play each time; falling straight down from
        // (400, 300) it misses the paddle at 0 to 72 and meets no brick.
        jogo.posicionarBola({400, 300}, {0, 240});
        eventos << passos(jogo, 240, [&] { return jogo.estado() != Estado::Jogando; });
    }
    EXPECT_EQ(eventos.count(Evento::VidaPerdida), 3);
    EXPECT_EQ(eventos.count(Evento::FimDeJogo), 1);
    EXPECT_EQ(jogo.estado(), Estado::FimDeJogo);
    EXPECT_EQ(jogo.vidas(), 0);
    EXPECT_EQ(jogo.pontos(), pontos); // the score stays on show

    // Nothing moves after the end; a serve starts a new game.
    const Vetor parada = jogo.bola();
    // avancar returns at once for a finished game and clears the leftover time.
    EXPECT_TRUE(jogo.avancar(1).isEmpty());
    EXPECT_DOUBLE_EQ(jogo.bola().y, parada.y);
    jogo.lancar();
    EXPECT_EQ(jogo.estado(), Estado::Aguardando);
    EXPECT_EQ(jogo.vidas(), 3);
    EXPECT_EQ(jogo.pontos(), 0);
    EXPECT_EQ(jogo.nivel(), 1);
    EXPECT_EQ(jogo.tijolos().size(), 40);
}

TEST(QuebraTijolos, pausaCongelaBolaERaquete) {
    QuebraTijolos jogo = cena();
    jogo.posicionarBola({240, 200}, {100, -100});
    jogo.alternarPausa();
    EXPECT_EQ(jogo.estado(), Estado::Pausado);
    jogo.moverDireita(true);
    EXPECT_TRUE(jogo.avancar(0.2).isEmpty());
    EXPECT_DOUBLE_EQ(jogo.bola().x, 240);
    EXPECT_DOUBLE_EQ(jogo.bola().y, 200);
    EXPECT_DOUBLE_EQ(jogo.raquete().x, 0);
    // lancar acts only from Aguardando, or restarts after FimDeJogo.
    jogo.lancar(); // a serve does not resume a paused game
    EXPECT_EQ(jogo.estado(), Estado::Pausado);

    jogo.alternarPausa();
    EXPECT_EQ(jogo.estado(), Estado::Jogando);
    // The right arrow stayed down through the pause, so 12 steps now move the paddle 36 and the
    // ball 10 on each axis at 100 a second.
    jogo.avancar(0.1);
    EXPECT_NEAR(jogo.bola().x, 250, 1e-6);
    EXPECT_NEAR(jogo.bola().y, 190, 1e-6);
    EXPECT_NEAR(jogo.raquete().x, 36, 1e-6);
}

TEST(QuebraTijolos, tempoAvancaEmPassosFixos) {
    // Half steps add up to whole ones; a long stall counts as a quarter of a second only.
    QuebraTijolos meio = cena();
    meio.posicionarBola({240, 200}, {120, 0});
    // Half a step is under passo minus the tolerance, so it waits in the accumulator; the second
    // half completes one step of 1 unit at 120 a second.
    meio.avancar(Q::passo / 2);
    EXPECT_DOUBLE_EQ(meio.bola().x, 240);
    meio.avancar(Q::passo / 2);
    EXPECT_NEAR(meio.bola().x, 241, 1e-9);

    QuebraTijolos parado = cena();
    parado.posicionarBola({100, 200}, {120, 0});
    // Ten seconds are cut to 0.25, which is 30 steps, so the ball moves 30.
    parado.avancar(10);
    EXPECT_NEAR(parado.bola().x, 130, 1e-6);

    // The same time in many small calls or a few large ones puts the ball in the same place.
    QuebraTijolos a = cena();
    QuebraTijolos b = cena();
    a.posicionarBola({240, 300}, {170, -230});
    b.posicionarBola({240, 300}, {170, -230});
    // Both run 120 steps in total, 20 per call for b, and the path touches no wall, so the
    // positions agree to rounding.
    for (int i = 0; i < 120; ++i)
        a.avancar(1.0 / 120);
    for (int i = 0; i < 6; ++i)
        b.avancar(1.0 / 6);
    EXPECT_NEAR(a.bola().x, b.bola().x, 1e-6);
    EXPECT_NEAR(a.bola().y, b.bola().y, 1e-6);
}
