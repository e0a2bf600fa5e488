#pragma once
// Tableau-shaped equation systems for the exact solver's tests and benchmark,
// formed the way the network equations are: branch rows, wire rows, current
// balances at both ends of every branch, the last one replaced by the
// reference unknown 1 = 0.
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <gmpxx.h>

#include "solver/linear/equations.h"

namespace ampelora {

struct TableauBranch {
    double r = 0;
    double e = 0;  // v_a - v_b - r * i = e
};

// Branch n has node_a id 3n+1, node_b id 3n+2 and current id 3n+3; a wire
// joins two such node ids (or any other id, which then names no unknown).
struct TableauWire {
    int end_a = 0;
    int end_b = 0;
};

struct TableauCircuit {
    std::vector<TableauBranch> branches;
    std::vector<TableauWire> wires;

    int add_branch(double r, double e = 0);  // returns the branch index
    static int node_a(int branch) { return 3 * branch + 1; }
    static int node_b(int branch) { return 3 * branch + 2; }
    void wire(int end_a, int end_b) { wires.push_back({end_a, end_b}); }
    // Wires each branch's second end to the next one's first, the last to
    // the first's, in that order.
    void loop(const std::vector<int>& in_turn);
    int unknowns() const { return static_cast<int>(3 * branches.size() + wires.size()); }
    // Ties every part that no chain of wires joins to branch 0 to its node_a.
    void tie_isolated_parts();
    int untied_parts() const;
    // Per branch, a representative branch of its part (joined by wires).
    std::vector<int> parts() const;
};

// Fills rows and columns 1..unknowns() of sys, its right-hand side and its
// structure lists; eq_cols = eq_rows.
void form_tableau(const TableauCircuit& c, EquationSystem& sys);

// Circuits of the shapes the pass meets, sized to about `unknowns` unknowns.
TableauCircuit series_loop(int unknowns);
TableauCircuit parallel_bank(int unknowns);
TableauCircuit resistor_mesh(int unknowns);
TableauCircuit meter_circuit(int unknowns);
TableauCircuit rheostat_switch_chain(int unknowns);
TableauCircuit random_circuit(std::mt19937_64& rng, int unknowns);

// Resistances the circuits draw from: wire, switch, meter and open values.
const std::vector<double>& sample_resistances();

// The straightforward reference: dense Gauss elimination over the rationals.
// Empty when the system is singular; otherwise entries 1..eq_rows.
std::optional<std::vector<mpq_class>> dense_rational_solution(const EquationSystem& sys);

// True when d is the double nearest to q (ties to even, overflow to inf).
bool is_nearest_double(const mpq_class& q, double d);

}  // namespace ampelora
