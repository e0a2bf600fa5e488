#pragma once
// The 100 ms timer's work: a pending pass, then the bell or silence.
#include <functional>

#include "solver/pass.h"
#include "solver/response.h"

namespace ampelora {

struct TickResult {
    bool ran_pass = false;
    PassOutcome outcome;
};

// `redraw` is the full redraw that follows a pass; it applies the state
// rules and may set resolve_pending again.
TickResult timer_tick(Circuit& c, Simulation& sim, SoundOutput& sound, const std::function<void()>& redraw);

}  // namespace ampelora
