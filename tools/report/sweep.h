#pragma once
// --sweep NAME=FROM:TO:STEPS: one element's value stepped evenly, the
// circuit settled after each step, and every meter read as the notebook
// reads it.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"

namespace ampelora {

struct SweepRequest {
    std::string name;  // UTF-8
    double from = 0;
    double to = 0;
    int steps = 0;  // steps + 1 values
};

inline constexpr int kMaxSweepSteps = 9999;

// Nothing for text not of the form NAME=FROM:TO:STEPS.
std::optional<SweepRequest> parse_sweep(std::string_view text);

struct SweepOptions {
    SweepRequest request;
    std::vector<std::string> close;  // switches to close first (UTF-8 names)
    bool csv = false;
};

// The circuit has been loaded. Returns the exit status: 0, 1 when the
// circuit could not be solved, 2 for a name or a value that does not fit.
int run_sweep(Circuit& c, const SweepOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ampelora
