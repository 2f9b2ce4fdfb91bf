#pragma once

#include <QList>
#include <QString>

namespace cronvel::jogo {

/// A point or a velocity on the playing field, in field units (the field is 480 by 360, y grows down).
struct Vetor {
    double x = 0;
    double y = 0;
};

/// An upright rectangle on the field: top-left corner and size.
struct Retangulo {
    double x = 0;
    double y = 0;
    double largura = 0;
    double altura = 0;

    double direita() const { return x + largura; }
    double base() const { return y + altura; }
    double centroX() const { return x + largura / 2; }
};

/// One brick: where it is, the hits it still takes and the points it gives when it breaks.
struct Tijolo {
    Retangulo area;
    int resistencia = 1;
    int pontos = 10;
};

/// What a step of the game brought about, for sounds, effects and the high score.
enum class Evento { Parede, Raquete, TijoloAtingido, TijoloQuebrado, VidaPerdida, NivelConcluido, FimDeJogo };

/// Where a game stands: the ball waits on the paddle for the serve, is in play, the game is paused,
/// or every life is gone.
enum class Estado { Aguardando, Jogando, Pausado, FimDeJogo };

/// The hidden brick breaker: paddle, ball, bricks, score, lives and levels, with no drawing at all.
/// Time advances in fixed steps whatever the caller's frame rate, so the game runs alike on every
/// machine; the window only forwards keys, calls `avancar` on its timer and paints what it reads here.
class QuebraTijolos {
public:
    static constexpr double larguraCampo = 480;
    static constexpr double alturaCampo = 360;
    /// Length of one step of the simulation, in seconds.
    static constexpr double passo = 1.0 / 120;
    static constexpr int vidasIniciais = 3;
    static constexpr double raioBola = 5;
    static constexpr double larguraRaquete = 72;
    static constexpr double alturaRaquete = 10;
    static constexpr double topoRaquete = alturaCampo - 24;
    /// Paddle speed, in field units per second.
    static constexpr double velocidadeRaquete = 360;
    /// Ball speed on the first level, in field units per second; each level adds a tenth, up to twice it.
    static constexpr double velocidadeInicialBola = 240;
    /// Bonus for clearing a level, times the level's number.
    static constexpr int bonusNivel = 100;

    QuebraTijolos();

    /// Starts over: level 1, no points, every life, the ball on the paddle.
    void novoJogo();

    /// The left or right arrow went down (true) or up (false).
    void moverEsquerda(bool pressionada);
    void moverDireita(bool pressionada);
    /// Serves the ball from the paddle; after the game is over, starts a new game.
    void lancar();
    /// Pauses a running game or resumes a paused one.
    void alternarPausa();

    /// Lets `segundos` of play go by, in whole steps (the remainder waits for the next call; at most a
    /// quarter of a second is taken at once, so a stalled window does not make the ball jump).
    QList<Evento> avancar(double segundos);

    Estado estado() const { return m_estado; }
    int pontos() const { return m_pontos; }
    int vidas() const { return m_vidas; }
    int nivel() const { return m_nivel; }
    const Retangulo& raquete() const { return m_raquete; }
    Vetor bola() const { return m_bola; }
    Vetor velocidade() const { return m_velocidade; }
    const QList<Tijolo>& tijolos() const { return m_tijolos; }
    /// Ball speed of the current level.
    double velocidadeDoNivel() const;

    /// Sets up a scene: the ball at `posicao` moving at `velocidade`, in play. Used to serve from a
    /// chosen place and by the tests of each collision.
    void posicionarBola(Vetor posicao, Vetor velocidade);
    /// Moves the paddle so that its left edge is at `x` (kept inside the field).
    void posicionarRaquete(double x);
    /// Replaces the bricks of the level.
    void definirTijolos(QList<Tijolo> tijolos);

    /// The bricks of level `nivel` (the drawings repeat after the last one).
    static QList<Tijolo> tijolosDoNivel(int nivel);

private:
    void darPasso(QList<Evento>& eventos);
    void moverBola(double dt, QList<Evento>& eventos);
    bool colidirComTijolo(QList<Evento>& eventos);
    void bolaNaRaquete();
    void perderVida(QList<Evento>& eventos);
    void concluirNivel(QList<Evento>& eventos);

    Estado m_estado = Estado::Aguardando;
    int m_pontos = 0;
    int m_vidas = vidasIniciais;
    int m_nivel = 1;
    Retangulo m_raquete;
    Vetor m_bola;
    Vetor m_velocidade;
    QList<Tijolo> m_tijolos;
    bool m_esquerda = false;
    bool m_direita = false;
    double m_acumulado = 0;
};

} // namespace cronvel::jogo
