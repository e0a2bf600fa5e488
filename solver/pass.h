#pragma once
// One simulation pass over the circuit: branch list, tying of isolated
// parts, the network equations, their solution, read-out, untying. The
// caller redraws afterwards, which applies the state rules.
#include <memory>
#include <string>
#include <vector>

#include "model/tables.h"
#include "solver/branches.h"
#include "solver/linear/equations.h"

namespace ampelora {

inline constexpr char kTooComplexMessage[] =
    "对不起！您的电路太复杂了，您的电脑没有足够的资源来处理这样的电路.";

class IsolatedParts;
class LinearSolver;
class NetworkEquations;

struct PassOutcome {
    bool too_complex = false;           // the circuit was refused; results kept
    bool exact = false;                 // the exact solution was taken
    // Short-circuit texts in the order raised (static strings; the list
    // keeps its room between passes, so a pass allocates nothing for it).
    std::vector<const char*> warnings;
};

class Simulation {
public:
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // 1 = another pass is wanted. Set by wiring, switch throws and the
    // state rules; cleared by `doing`.
    int resolve_pending = 0;

    // The pass of the timer and the editing commands (steps 1 to 9). The
    // outcome stays valid until the next pass.
    const PassOutcome& doing(Circuit& c);

    // The slider-drag pass: the same steps, but resolve_pending is left
    // alone and the reduced rows are not classified.
    const PassOutcome& drag_pass(Circuit& c);

    const BranchList& branch_list() const { return *branch_list_; }
    const EquationSystem& equations() const { return *eq_; }

private:
    const PassOutcome& run(Circuit& c, bool classify);

    std::unique_ptr<BranchList> branch_list_;
    std::unique_ptr<EquationSystem> eq_;
    std::unique_ptr<IsolatedParts> isolated_;
    std::unique_ptr<NetworkEquations> equations_;
    std::unique_ptr<LinearSolver> linear_;
    PassOutcome outcome_;
};

}  // namespace ampelora
