#include "quebratijolos.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cronvel::jogo {

namespace {

constexpr int colunas = 10;
constexpr double margemLateral = 16;
constexpr double vao = 4;
constexpr double alturaTijolo = 14;
constexpr double topoTijolos = 40;
/// Largest angle from the vertical that the paddle gives the ball, at its very ends.
constexpr double anguloMaximo = 60 * std::numbers::pi / 180;
/// Angle from the vertical of a serve.
constexpr double anguloSaque = 30 * std::numbers::pi / 180;

/// The drawings of the levels, top row first: a digit is a brick taking that many hits, a dot a gap.
const QList<QStringList>& desenhos() {
    static const QList<QStringList> niveis = {
        {"1111111111", "1111111111", "1111111111", "1111111111"},
        {"2222222222", "1111111111", "1111111111", "1111111111", "1111111111"},
        {"3.3.3.3.3.", ".2.2.2.2.2", "1111111111", "2222222222", "1111111111"},
        {"..333333..", ".22222222.", "1111111111", "1111111111", ".22222222.", "..333333.."},
    };
    return niveis;
}

} // namespace

QuebraTijolos::QuebraTijolos() {
    novoJogo();
}

QList<Tijolo> QuebraTijolos::tijolosDoNivel(int nivel) {
    const QStringList& desenho = desenhos().at((std::max(nivel, 1) - 1) % desenhos().size());
    const double largura = (larguraCampo - 2 * margemLateral - (colunas - 1) * vao) / colunas;
    const int linhas = int(desenho.size());
    QList<Tijolo> tijolos;
    for (int linha = 0; linha < linhas; ++linha) {
        for (int coluna = 0; coluna < colunas && coluna < desenho[linha].size(); ++coluna) {
            const int resistencia = desenho[linha][coluna].digitValue();
            if (resistencia <= 0)
                continue;
            Tijolo t;
            t.area = {margemLateral + coluna * (largura + vao), topoTijolos + linha * (alturaTijolo + vao),
                      largura, alturaTijolo};
            t.resistencia = resistencia;
            // Higher rows and tougher bricks are worth more.
            t.pontos = 10 * (linhas - linha) + 20 * (resistencia - 1);
            tijolos << t;
        }
    }
    return tijolos;
}

void QuebraTijolos::novoJogo() {
    m_pontos = 0;
    m_vidas = vidasIniciais;
    m_nivel = 1;
    m_tijolos = tijolosDoNivel(1);
    m_raquete = {(larguraCampo - larguraRaquete) / 2, topoRaquete, larguraRaquete, alturaRaquete};
    m_estado = Estado::Aguardando;
    m_acumulado = 0;
    bolaNaRaquete();
}

double QuebraTijolos::velocidadeDoNivel() const {
    return velocidadeInicialBola * std::min(2.0, 1.0 + 0.1 * (m_nivel - 1));
}

void QuebraTijolos::moverEsquerda(bool pressionada) {
    m_esquerda = pressionada;
}
void QuebraTijolos::moverDireita(bool pressionada) {
    m_direita = pressionada;
}

void QuebraTijolos::lancar() {
    if (m_estado == Estado::FimDeJogo) {
        novoJogo();
        return;
    }
    if (m_estado != Estado::Aguardando)
        return;
    // The serve goes the way the paddle is moving, to the right when it stands still.
    const double lado = m_esquerda && !m_direita ? -1 : 1;
    const double v = velocidadeDoNivel();
    m_velocidade = {lado * v * std::sin(anguloSaque), -v * std::cos(anguloSaque)};
    m_estado = Estado::Jogando;
}

void QuebraTijolos::alternarPausa() {
    if (m_estado == Estado::Jogando)
        m_estado = Estado::Pausado;
    else if (m_estado == Estado::Pausado)
        m_estado = Estado::Jogando;
}

void QuebraTijolos::posicionarBola(Vetor posicao, Vetor velocidade) {
    m_bola = posicao;
    m_velocidade = velocidade;
    if (m_estado != Estado::FimDeJogo)
        m_estado = Estado::Jogando;
}

void QuebraTijolos::posicionarRaquete(double x) {
    m_raquete.x = std::clamp(x, 0.0, larguraCampo - m_raquete.largura);
}

void QuebraTijolos::definirTijolos(QList<Tijolo> tijolos) {
    m_tijolos = std::move(tijolos);
}

QList<Evento> QuebraTijolos::avancar(double segundos) {
    QList<Evento> eventos;
    if (m_estado == Estado::Pausado || m_estado == Estado::FimDeJogo) {
        m_acumulado = 0;
        return eventos;
    }
    m_acumulado += std::clamp(segundos, 0.0, 0.25);
    // A hair of tolerance, so that a caller stepping by exactly `passo` gets one step per call.
    while (m_acumulado >= passo - 1e-9) {
        m_acumulado -= passo;
        darPasso(eventos);
        if (m_estado == Estado::FimDeJogo) {
            m_acumulado = 0;
            break;
        }
    }
    return eventos;
}

void QuebraTijolos::darPasso(QList<Evento>& eventos) {
    const int direcao = (m_direita ? 1 : 0) - (m_esquerda ? 1 : 0);
    posicionarRaquete(m_raquete.x + direcao * velocidadeRaquete * passo);
    if (m_estado == Estado::Aguardando) {
        bolaNaRaquete();
        return;
    }
    // The ball never moves more than half its radius at once, so it cannot pass through a brick or
    // the paddle between two looks.
    const double deslocamento = std::hypot(m_velocidade.x, m_velocidade.y) * passo;
    const int partes = std::max(1, int(std::ceil(deslocamento / (raioBola / 2))));
    for (int i = 0; i < partes && m_estado == Estado::Jogando; ++i)
        moverBola(passo / partes, eventos);
}

void QuebraTijolos::moverBola(double dt, QList<Evento>& eventos) {
    m_bola.x += m_velocidade.x * dt;
    m_bola.y += m_velocidade.y * dt;
    const double r = raioBola;

    if (m_bola.x - r < 0) {
        m_bola.x = r;
        m_velocidade.x = std::abs(m_velocidade.x);
        eventos << Evento::Parede;
    } else if (m_bola.x + r > larguraCampo) {
        m_bola.x = larguraCampo - r;
        m_velocidade.x = -std::abs(m_velocidade.x);
        eventos << Evento::Parede;
    }
    if (m_bola.y - r < 0) {
        m_bola.y = r;
        m_velocidade.y = std::abs(m_velocidade.y);
        eventos << Evento::Parede;
    }

    // The paddle sends the ball back up at an angle set by where it hit: straight up in the middle,
    // steeper to the sides towards the ends. Only a ball coming down onto its top counts.
    const Retangulo& p = m_raquete;
    if (m_velocidade.y > 0 && m_bola.y + r >= p.y && m_bola.y <= p.y + p.altura / 2 && m_bola.x >= p.x - r &&
        m_bola.x <= p.direita() + r) {
        const double deslocamento = std::clamp((m_bola.x - p.centroX()) / (p.largura / 2), -1.0, 1.0);
        const double angulo = deslocamento * anguloMaximo;
        const double v = velocidadeDoNivel();
        m_bola.y = p.y - r;
        m_velocidade = {v * std::sin(angulo), -v * std::cos(angulo)};
        eventos << Evento::Raquete;
    }

    if (colidirComTijolo(eventos)) {
        if (m_tijolos.isEmpty())
            concluirNivel(eventos);
        return;
    }

    if (m_bola.y - r > alturaCampo)
        perderVida(eventos);
}

bool QuebraTijolos::colidirComTijolo(QList<Evento>& eventos) {
    const double r = raioBola;
    for (int i = 0; i < m_tijolos.size(); ++i) {
        const Retangulo& a = m_tijolos[i].area;
        const double dx = m_bola.x - std::clamp(m_bola.x, a.x, a.direita());
        const double dy = m_bola.y - std::clamp(m_bola.y, a.y, a.base());
        if (dx * dx + dy * dy > r * r)
            continue;
        // The ball leaves by the side it went in least: a side face turns it sideways, the top or the
        // bottom turns it up or down.
        const double esquerda = m_bola.x + r - a.x;
        const double direita = a.direita() - (m_bola.x - r);
        const double cima = m_bola.y + r - a.y;
        const double baixo = a.base() - (m_bola.y - r);
        if (std::min(esquerda, direita) < std::min(cima, baixo)) {
            if (esquerda < direita) {
                m_bola.x = a.x - r;
                m_velocidade.x = -std::abs(m_velocidade.x);
            } else {
                m_bola.x = a.direita() + r;
                m_velocidade.x = std::abs(m_velocidade.x);
            }
        } else if (cima < baixo) {
            m_bola.y = a.y - r;
            m_velocidade.y = -std::abs(m_velocidade.y);
        } else {
            m_bola.y = a.base() + r;
            m_velocidade.y = std::abs(m_velocidade.y);
        }
        if (--m_tijolos[i].resistencia > 0) {
            eventos << Evento::TijoloAtingido;
        } else {
            m_pontos += m_tijolos[i].pontos;
            m_tijolos.removeAt(i);
            eventos << Evento::TijoloQuebrado;
        }
        return true;
    }
    return false;
}

void QuebraTijolos::bolaNaRaquete() {
    m_bola = {m_raquete.centroX(), m_raquete.y - raioBola};
    m_velocidade = {0, 0};
}

void QuebraTijolos::perderVida(QList<Evento>& eventos) {
    m_vidas = std::max(0, m_vidas - 1);
    eventos << Evento::VidaPerdida;
    if (m_vidas == 0) {
        m_estado = Estado::FimDeJogo;
        eventos << Evento::FimDeJogo;
        return;
    }
    m_estado = Estado::Aguardando;
    bolaNaRaquete();
}

void QuebraTijolos::concluirNivel(QList<Evento>& eventos) {
    m_pontos += bonusNivel * m_nivel;
    ++m_nivel;
    m_tijolos = tijolosDoNivel(m_nivel);
    eventos << Evento::NivelConcluido;
    m_estado = Estado::Aguardando;
    bolaNaRaquete();
}

} // namespace cronvel::jogo
