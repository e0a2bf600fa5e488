#include "settle.h"

#include "model/kinds.h"
#include "solver/timer.h"

namespace ampelora {

namespace {

// The redraw's share of the work: state rules in drawing order, and the
// lamp picture each lamp shows (slot 0 keeps the last one chosen).
struct Redraw {
    Circuit& c;
    Simulation& sim;
    SoundOutput& sound;
    int last_lamp_picture = 1;
    std::vector<int> pictures;

    void operator()() {
        apply_state_rules(c, sim.resolve_pending, sound);
        pictures.assign(kTwoObjCapacity, 0);
        for (int i = 0, n = first_free(c.two_obj); i < n; ++i) {
            if (c.two_obj[i].kind != kLamp) continue;
            last_lamp_picture = lamp_picture(c.two_obj[i], last_lamp_picture);
            pictures[i] = last_lamp_picture;
        }
    }
};

void record(SettledExperiment& s, const PassOutcome& o) {
    ++s.passes;
    s.too_complex = o.too_complex;
    s.warnings.insert(s.warnings.end(), o.warnings.begin(), o.warnings.end());
}

}  // namespace

SettledExperiment settle(Circuit& c, Simulation& sim, SoundOutput& sound) {
    SettledExperiment s;
    Redraw redraw{c, sim, sound, 1, {}};
    record(s, sim.doing(c));
    redraw();
    while (sim.resolve_pending == 1 && s.passes < kMaxReportPasses) {
        const TickResult t = timer_tick(c, sim, sound, [&] { redraw(); });
        if (t.outcome) record(s, *t.outcome);
    }
    s.settled = sim.resolve_pending == 0;
    s.lamp_pictures = redraw.pictures;
    return s;
}

}  // namespace ampelora
