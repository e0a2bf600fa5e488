#pragma once
// Opens an experiment the way the program does and lets the timer run until
// nothing is pending, as a student would see it after a moment.
#include <functional>
#include <string>
#include <vector>

#include "model/tables.h"
#include "solver/pass.h"
#include "solver/response.h"

namespace ampelora {

inline constexpr int kMaxReportPasses = 100;

struct SettledExperiment {
    int passes = 0;
    bool settled = false;
    bool too_complex = false;
    std::vector<std::string> warnings;
    // The picture each lamp shows, per two_obj index; 0 for other kinds and
    // while the lamp slot is empty.
    std::vector<int> lamp_pictures = std::vector<int>(kTwoObjCapacity, 0);
};

// The full redraw after a pass: applies the state rules in drawing order and
// returns the lamp picture of every two_obj record (0 for other kinds).
using ReportRedraw = std::function<std::vector<int>()>;

// The circuit must have been loaded already; runs the loader's pass and the
// timer's passes, each followed by `redraw`.
SettledExperiment settle(Circuit& c, Simulation& sim, SoundOutput& sound, const ReportRedraw& redraw);

// The same with the redraw of the text reports, which draws nothing.
SettledExperiment settle(Circuit& c, Simulation& sim, SoundOutput& sound);

}  // namespace ampelora
