#include "solver/timer.h"

namespace ampelora {

TickResult timer_tick(Circuit& c, Simulation& sim, SoundOutput& sound, const std::function<void()>& redraw) {
    TickResult result;
    if (sim.resolve_pending == 1) {
        result.outcome = &sim.doing(c);
        redraw();
    }
    bell_tick(c, sound);
    return result;
}

}  // namespace ampelora
