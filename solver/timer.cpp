/*
 * Runs a pending pass and its redraw first, so the bell follows fresh currents.
 */
#include "solver/timer.h"

namespace ampelora {

void timer_tick(Circuit& c, Simulation& sim, SoundOutput& sound,
                const std::function<void(const PassOutcome&)>& after_pass) {
    if (sim.resolve_pending == 1) after_pass(sim.doing(c));
    bell_tick(c, sound);
}

}  // namespace ampelora
