#pragma once
// Systems shaped like the network tableau (Ohm's-law rows 1, -1, -r; wire
// rows 1, -1, -1e-80; balances of +-1; the last row replaced by
// "unknown 1 = 0"), built straight from a list of branches and wires, plus
// fully random small systems, for the elimination tests and benchmarks.
#include <random>
#include <vector>

#include "model/tables.h"
#include "solver/linear/equations.h"

namespace ampelora {

struct RandomTableauBranch {
    int node_a = 0;
    int node_b = 0;
    double r = 0;
    double e = 0;
};

// A wire end naming an id that no branch carries contributes no coefficient.
struct RandomTableauWire {
    int end_a = 0;
    int end_b = 0;
};

struct Tableau {
    std::vector<RandomTableauBranch> branches;
    std::vector<RandomTableauWire> wires;
    int unknowns() const { return 3 * static_cast<int>(branches.size()) + static_cast<int>(wires.size()); }
};

// Clears the system and writes the tableau's rows (at most 499 unknowns).
void form_tableau(const Tableau& t, EquationSystem& sys);

// One of the resistances that matter to the elimination: exact zero, the
// wire's 1e-80, open contacts up to 1e75, ordinary values, or a random double.
double draw_resistance(std::mt19937_64& rng);

// A source and n - 1 resistors in one ring: 4n unknowns.
Tableau series_loop(int n, std::mt19937_64& rng);
// A source and n - 1 resistors all between the same two rails: 5n - 2 unknowns.
Tableau parallel_bank(int n, std::mt19937_64& rng);
// Resistors on the edges of a p x q grid of nodes, one of them a source;
// each node joins its branch ends by a chain of wires: 5E - V unknowns.
Tableau mesh(int p, int q, std::mt19937_64& rng);

// Random branches and wires with at most max_unknowns unknowns: shared
// nodes, dangling and looped wires, and, when `tie` is set, one extra wire
// from every part not reaching branch 0's node_a, as the pass does.
Tableau random_circuit(std::mt19937_64& rng, int max_unknowns, bool tie);

// An n x n system of zeros, signed zeros, small integers (ties), values
// over the whole double range and, with `non_finite`, some inf and NaN.
void random_dense_system(std::mt19937_64& rng, int n, bool non_finite, EquationSystem& sys);

// The system the pass forms for a circuit: branch list, tying of isolated
// parts (untied again afterwards), network equations, eq_cols = eq_rows.
// False when the circuit is too large.
bool form_circuit_system(Circuit& c, EquationSystem& sys);

}  // namespace ampelora
