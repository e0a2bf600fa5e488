#include "settle.h"

#include "model/kinds.h"
#include "solver/timer.h"

namespace ampelora {

namespace {

void record(SettledExperiment& s, const PassOutcome& o) {
    ++s.passes;
    s.too_complex = o.too_complex;
    s.warnings.insert(s.warnings.end(), o.warnings.begin(), o.warnings.end());
}

}  // namespace

SettledExperiment settle(Circuit& c, Simulation& sim, SoundOutput& sound, const ReportRedraw& redraw) {
    SettledExperiment s;
    const auto after_pass = [&](const PassOutcome& o) {
        record(s, o);
        s.lamp_pictures = redraw();
    };
    after_pass(sim.doing(c));
    while (sim.resolve_pending == 1 && s.passes < kMaxReportPasses) timer_tick(c, sim, sound, after_pass);
    s.settled = sim.resolve_pending == 0;
    return s;
}

SettledExperiment settle(Circuit& c, Simulation& sim, SoundOutput& sound) {
    // The canvas's share of the work: state rules in drawing order, and the
    // picture each lamp shows from the one lamp slot.
    LampSlot lamp_slot;
    return settle(c, sim, sound, [&] {
        apply_state_rules(c, sim.resolve_pending, sound);
        std::vector<int> pictures(kTwoObjCapacity, 0);
        for (int i = 0, n = first_free(c.two_obj); i < n; ++i)
            if (c.two_obj[i].kind == kLamp) pictures[i] = lamp_slot.choose(c.two_obj[i]);
        return pictures;
    });
}

}  // namespace ampelora
