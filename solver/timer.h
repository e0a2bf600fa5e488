#pragma once
// The 100 ms timer's work: a pending pass, then the bell or silence.
#include <functional>

#include "solver/pass.h"
#include "solver/response.h"

namespace ampelora {

// `outcome` names the pass the tick ran (valid until the next pass), or is null.
struct TickResult {
    const PassOutcome* outcome = nullptr;
};

// `redraw` is the full redraw that follows a pass; it applies the state
// rules and may set resolve_pending again.
TickResult timer_tick(Circuit& c, Simulation& sim, SoundOutput& sound, const std::function<void()>& redraw);

}  // namespace ampelora
