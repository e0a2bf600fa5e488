/*
 * Chains the solver stages over buffers the object owns, so each pass overwrites the branch list,
 * the equations and the outcome of the one before. Both kinds of pass share one routine, which
 * adds temporary wires before the equations are formed and takes them out again whether or not the
 * circuit was refused.
 */
#include "solver/pass.h"

#include "solver/branch_list.h"
#include "solver/isolated_parts.h"
#include "solver/linear/linear_solver.h"
#include "solver/network_equations.h"
#include "solver/readout.h"

namespace ampelora {

Simulation::Simulation()
    : branch_list_(std::make_unique<BranchList>()),
      eq_(std::make_unique<EquationSystem>()),
      isolated_(std::make_unique<IsolatedParts>()),
      equations_(std::make_unique<NetworkEquations>()),
      linear_(std::make_unique<LinearSolver>()) {
    outcome_.warnings.reserve(kTwoObjCapacity);
}

Simulation::~Simulation() = default;

const PassOutcome& Simulation::doing(Circuit& c) {
    // Cleared before the run, so a 1 found later was set after this pass began.
    resolve_pending = 0;
    return run(c, true);
}

const PassOutcome& Simulation::drag_pass(Circuit& c) { return run(c, false); }

const PassOutcome& Simulation::run(Circuit& c, bool classify) {
    PassOutcome& out = outcome_;
    out.too_complex = false;
    out.exact = false;
    out.warnings.clear();
    const bool complete = build_branch_list(c, *branch_list_);
    isolated_->tie(c, *branch_list_);
    if (equations_->form(c, *branch_list_, complete, *eq_) != 0) {
        out.too_complex = true;
    } else {
        EquationSystem& eq = *eq_;
        eq.eq_cols = eq.eq_rows;
        out.exact = linear_->solve(eq, classify);
        read_out(c, *branch_list_, eq, out.warnings);
    }
    IsolatedParts::untie(c);
    return out;
}

}  // namespace ampelora
