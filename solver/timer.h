#pragma once
// The 100 ms timer's work, the same in the window (Workbench::Timer1Timer)
// and the report tool: when an edit or a state rule left resolve_pending
// set, one pass (Simulation::doing) and the redraw after it; then the sound
// (bell_tick): a bell carrying its ringing current rings, else all is silent.
#include <functional>

#include "solver/pass.h"
#include "solver/response.h"

namespace ampelora {

// `after_pass` gets the outcome of the pass the tick ran (valid until the
// next pass) and does the full redraw that follows it; the redraw applies
// the state rules and may set resolve_pending again.
void timer_tick(Circuit& c, Simulation& sim, SoundOutput& sound,
                const std::function<void(const PassOutcome&)>& after_pass);

}  // namespace ampelora
