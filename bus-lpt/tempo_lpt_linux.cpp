#include "tempo_lpt.h"

#include <chrono>
#include <thread>

#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

namespace cronvel::cartucho {

namespace {

/// The monotonic clock in nanoseconds and the scheduler's first-in-first-out real-time class.
class TempoLinux : public TempoLpt {
public:
    // The clock edges are held some microseconds; the default slack of the timers would stretch
    // every such sleep by tens of them.
    TempoLinux() { ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL); }

    quint64 contador() override {
        timespec agora{};
        if (::clock_gettime(CLOCK_MONOTONIC_RAW, &agora) != 0)
            return 0;
        return quint64(agora.tv_sec) * 1'000'000'000u + quint64(agora.tv_nsec);
    }

    void dormir(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    void dormirMicrossegundos(int us) override {
        const timespec espera{us / 1'000'000, long(us % 1'000'000) * 1000};
        ::clock_nanosleep(CLOCK_MONOTONIC, 0, &espera, nullptr);
    }

    void elevarPrioridade() override {
        politica_ = ::sched_getscheduler(0);
        ::sched_getparam(0, &parametros_);
        sched_param maxima{};
        maxima.sched_priority = ::sched_get_priority_max(SCHED_FIFO);
        // Without the right to it the work goes on at the usual priority, only less punctual.
        elevada_ = ::sched_setscheduler(0, SCHED_FIFO, &maxima) == 0;
    }

    void restaurarPrioridade() override {
        if (elevada_ && politica_ >= 0)
            ::sched_setscheduler(0, politica_, &parametros_);
        elevada_ = false;
    }

private:
    int politica_ = -1;
    sched_param parametros_{};
    bool elevada_ = false;
};

} // namespace

std::unique_ptr<TempoLpt> criarTempoDoSistema() {
    return std::make_unique<TempoLinux>();
}

} // namespace cronvel::cartucho
