#pragma once
// The 100 ms timer's work: a pending pass, then the bell or silence.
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
