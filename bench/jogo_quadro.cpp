// Cost of the hidden game's simulation per frame, with the fullest wall of bricks (level 4) in play.
// The window asks for 60 frames a second, so a frame has 16.7 ms; target: a frame's simulation (two
// steps of 1/120 s) under 50 microseconds, under 0.3 % of the frame, so painting has the frame to itself
// and the rate stays steady.
#include "game/quebratijolos.h"

#include <benchmark/benchmark.h>

using cronvel::jogo::QuebraTijolos;

namespace {

void quadroDeJogo(benchmark::State& estado) {
    QuebraTijolos jogo;
    jogo.definirTijolos(QuebraTijolos::tijolosDoNivel(4));
    jogo.posicionarBola({240, 300}, {170, -170});
    for (auto _ : estado) {
        // The paddle follows the ball, so the game goes on for as long as the benchmark runs.
        jogo.posicionarRaquete(jogo.bola().x - QuebraTijolos::larguraRaquete / 2);
        benchmark::DoNotOptimize(jogo.avancar(1.0 / 60));
        if (jogo.estado() != cronvel::jogo::Estado::Jogando || jogo.tijolos().isEmpty()) {
            estado.PauseTiming();
            jogo.novoJogo();
            jogo.definirTijolos(QuebraTijolos::tijolosDoNivel(4));
            jogo.posicionarBola({240, 300}, {170, -170});
            estado.ResumeTiming();
        }
    }
    estado.SetItemsProcessed(estado.iterations());
}
BENCHMARK(quadroDeJogo);

} // namespace

BENCHMARK_MAIN();
