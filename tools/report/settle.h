#pragma once
// Opens an experiment the way the program does and lets the timer run until
// nothing is pending, as a student would see it after a moment.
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
    std::vector<int> lamp_pictures;  // per two_obj index; 0 for other kinds
};

// The circuit must have been loaded already; runs the loader's pass and the
// timer's passes.
SettledExperiment settle(Circuit& c, Simulation& sim, SoundOutput& sound);

}  // namespace ampelora
