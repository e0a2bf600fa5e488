/*
 * Makes equation systems by three routes: random branch-and-wire circuits written straight into
 * the matrix, dense matrices of awkward values, and model circuits passed through the solver's own
 * branch list, tying and equation forming. The circuit shapes only fill a Tableau, which
 * form_tableau turns into rows and columns. Both direct writers clear the old system first.
 * Randomness comes from the caller's generator, so the order of draws decides what a seed yields.
 */
#include "random_systems.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>

#include "solver/branch_list.h"
#include "solver/isolated_parts.h"
#include "solver/network_equations.h"

namespace ampelora {

namespace {

constexpr double kWire = 1e-80;

int uniform(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool chance(std::mt19937_64& rng, double p) { return std::bernoulli_distribution(p)(rng); }

// About 80% are 0, 14% come from the table, which holds both signed zeros, and 6% lie between -100
// and 100.
double draw_emf(std::mt19937_64& rng) {
    static constexpr std::array<double, 6> kEmf{0.0, -0.0, 1.5, 9.0, -2.0, 12.5};
    if (chance(rng, 0.8)) return 0.0;
    if (chance(rng, 0.7)) return kEmf[uniform(rng, 0, 5)];
    return std::uniform_real_distribution<double>(-100, 100)(rng);
}

// Halves the path on the way up, so a lookup also rewrites parent.
int find_root(std::vector<int>& parent, int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
}

}  // namespace

// The system is square: nb branch rows, one row per wire and 2 nb balances match three unknowns
// per branch plus one current per wire. With 2 branches and 2 wires that is 8: rows 1-2, 3-4 and
// 5-8, with the wire currents in columns 7 and 8.
void form_tableau(const Tableau& t, EquationSystem& sys) {
    const int nb = static_cast<int>(t.branches.size());
    const int u = t.unknowns();
    std::fill(sys.eq_matrix.begin(), sys.eq_matrix.end(), 0.0);
    sys.eq_rhs.fill(0.0);
    sys.eq_solution.fill(0.0);
    sys.pivot_list.fill(0);

    // Unknown 3b+1 and 3b+2 are the potentials of branch b's ends; a wire
    // end finds the first of them carrying its id.
    const auto unknown_of = [&](int id) {
        for (int b = 0; b < nb; ++b) {
            if (t.branches[b].node_a == id) return 3 * b + 1;
            if (t.branches[b].node_b == id) return 3 * b + 2;
        }
        // A dangling end has no column, so its wire row goes without that term.
        return 0;
    };
    int r = 0;
    for (int b = 0; b < nb; ++b) {
        ++r;
        sys.a(r, 3 * b + 1) = 1;
        sys.a(r, 3 * b + 2) = -1;
        sys.a(r, 3 * b + 3) = -t.branches[b].r;
        sys.eq_rhs[r] = t.branches[b].e;
    }
    for (int w = 0; w < static_cast<int>(t.wires.size()); ++w) {
        ++r;
        if (const int ua = unknown_of(t.wires[w].end_a)) sys.a(r, ua) = 1;
        if (const int ub = unknown_of(t.wires[w].end_b)) sys.a(r, ub) = -1;
        sys.a(r, 3 * nb + 1 + w) = -kWire;
    }
    // Currents leaving the node count as positive: a wire's at its end_a, a branch's at its
    // node_a. Hence own is 1 for first ends and -1 for second ones.
    const auto balance = [&](int node, int col_i, double own) {
        ++r;
        for (int w = 0; w < static_cast<int>(t.wires.size()); ++w) {
            if (t.wires[w].end_a == node) {
                sys.a(r, 3 * nb + 1 + w) = 1;
            } else if (t.wires[w].end_b == node) {
                sys.a(r, 3 * nb + 1 + w) = -1;
            }
        }
        sys.a(r, col_i) = own;
    };
    for (int b = 0; b < nb; ++b) balance(t.branches[b].node_a, 3 * b + 3, 1.0);
    for (int b = 0; b < nb; ++b) balance(t.branches[b].node_b, 3 * b + 3, -1.0);
    if (r > 0) {
        // Where every wire runs between two branch ends with ids of their own, the balances add up
        // to zero and the last says nothing new, while the potentials need one fixed value. The
        // right-hand side here is still 0 from the fill.
        for (int c = 2; c <= r; ++c) sys.a(r, c) = 0;
        sys.a(r, 1) = 1;
    }
    sys.eq_rows = u;
    sys.eq_cols = u;
    sys.branch_rows = nb;
    sys.first_balance_row = nb + static_cast<int>(t.wires.size()) + 1;
    // Written here, not by forming: forming over it clears every row.
    sys.clean_size = -1;
}

double draw_resistance(std::mt19937_64& rng) {
    static constexpr std::array<double, 13> kTable{0.0,  1e-80, 1e-50,  1e-8, 4e-8, 0.5,  1.0,
                                                   10.0, 999999, 1e20, 4e20, 1e50, 1e75};
    if (chance(rng, 0.75)) return kTable[uniform(rng, 0, 12)];
    // Spreads the remaining quarter evenly over the exponents, from 0.001 to 1e7.
    const double exponent = std::uniform_real_distribution<double>(-3, 7)(rng);
    return std::pow(10.0, exponent);
}

// n counts branches, so the loop has 4n unknowns. For n = 3 the wires are 2-3, 4-5 and 6-1.
Tableau series_loop(int n, std::mt19937_64& rng) {
    Tableau t;
    for (int b = 0; b < n; ++b) {
        const bool source = b == 0;
        t.branches.push_back({2 * b + 1, 2 * b + 2, source ? 0.5 : draw_resistance(rng), source ? 1.5 : 0.0});
    }
    for (int b = 0; b < n; ++b) t.wires.push_back({2 * b + 2, 2 * ((b + 1) % n) + 1});
    return t;
}

// n must be at least 2, because the first wire of each rail names an end of branch 1. For n = 3
// the wires are 2-3, 3-5, 1-4 and 4-6.
Tableau parallel_bank(int n, std::mt19937_64& rng) {
    Tableau t;
    for (int b = 0; b < n; ++b) {
        const bool source = b == 0;
        t.branches.push_back({2 * b + 1, 2 * b + 2, source ? 0.5 : draw_resistance(rng), source ? 1.5 : 0.0});
    }
    // The source's rails run the other way round: its node_b feeds every node_a.
    t.wires.push_back({2, 3});
    for (int b = 1; b + 1 < n; ++b) t.wires.push_back({2 * b + 1, 2 * b + 3});
    t.wires.push_back({1, 4});
    for (int b = 1; b + 1 < n; ++b) t.wires.push_back({2 * b + 2, 2 * b + 4});
    return t;
}

// Edges run right and down from the grid nodes, the first one being the source. A 2 by 2 mesh has
// 4 branches and 4 wires, so 16 unknowns.
Tableau mesh(int p, int q, std::mt19937_64& rng) {
    Tableau t;
    // Ends at each grid node, joined in a chain by wires.
    std::vector<std::vector<int>> ends(static_cast<std::size_t>(p) * q);
    const auto add_edge = [&](int from, int to) {
        const int b = static_cast<int>(t.branches.size());
        const bool source = b == 0;
        t.branches.push_back({2 * b + 1, 2 * b + 2, source ? 0.5 : draw_resistance(rng), source ? 6.0 : 0.0});
        ends[from].push_back(2 * b + 1);
        ends[to].push_back(2 * b + 2);
    };
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < q; ++j) {
            if (j + 1 < q) add_edge(i * q + j, i * q + j + 1);
            if (i + 1 < p) add_edge(i * q + j, (i + 1) * q + j);
        }
    }
    for (const auto& node : ends) {
        for (std::size_t k = 1; k < node.size(); ++k) t.wires.push_back({node[k - 1], node[k]});
    }
    return t;
}

Tableau random_circuit(std::mt19937_64& rng, int max_unknowns, bool tie) {
    Tableau t;
    // Three unknowns for each of these branches leave about a quarter of the limit for wires.
    // max_unknowns must be at least 3, or spare turns negative and the wire count has no valid
    // range.
    const int nb = uniform(rng, 1, std::max(1, max_unknowns / 4));
    std::vector<int> nodes;
    for (int b = 0; b < nb; ++b) {
        RandomTableauBranch br{2 * b + 1, 2 * b + 2, draw_resistance(rng), draw_emf(rng)};
        // Now and then a branch starts where an earlier one ends, as the
        // segments of a rheostat do.
        if (b > 0 && chance(rng, 0.1)) br.node_a = nodes[uniform(rng, 0, static_cast<int>(nodes.size()) - 1)];
        nodes.push_back(br.node_a);
        nodes.push_back(br.node_b);
        t.branches.push_back(br);
    }
    const int spare = max_unknowns - 3 * nb;
    const int nw = uniform(rng, 0, std::min(spare, 2 * nb + 2));
    const auto any_node = [&] { return nodes[uniform(rng, 0, static_cast<int>(nodes.size()) - 1)]; };
    for (int w = 0; w < nw; ++w) {
        RandomTableauWire wire{any_node(), any_node()};
        if (chance(rng, 0.05)) wire.end_b = wire.end_a;
        if (chance(rng, 0.03)) wire.end_a = 1000000;  // an end left dangling
        t.wires.push_back(wire);
    }
    if (!tie) return t;

    // Join ids by branches and wires, then wire every other part to node 1.
    const int ids = 2 * nb + 2;
    std::vector<int> parent(ids);
    std::iota(parent.begin(), parent.end(), 0);
    const auto slot = [&](int id) { return id < ids ? id : ids - 1; };
    const auto join = [&](int x, int y) { parent[find_root(parent, slot(x))] = find_root(parent, slot(y)); };
    for (const auto& br : t.branches) join(br.node_a, br.node_b);
    for (const auto& w : t.wires) join(w.end_a, w.end_b);
    for (const int id : nodes) {
        // The limit wins over tying, so some parts may stay apart.
        if (t.unknowns() >= max_unknowns) break;
        if (find_root(parent, slot(id)) != find_root(parent, 1)) {
            t.wires.push_back({id, 1});
            // Lets the other ids of this part pass without a second wire.
            join(id, 1);
        }
    }
    return t;
}

void random_dense_system(std::mt19937_64& rng, int n, bool non_finite, EquationSystem& sys) {
    std::fill(sys.eq_matrix.begin(), sys.eq_matrix.end(), 0.0);
    sys.eq_rhs.fill(0.0);
    sys.eq_solution.fill(0.0);
    sys.pivot_list.fill(0);
    const double density = std::uniform_real_distribution<double>(0.1, 1.0)(rng);
    const auto value = [&]() -> double {
        // Out of 100 draws, about 10 are negative zeros, 40 small integers that can cancel
        // exactly, 40 of widely varying magnitude, 5 scaled across the exponent range down to
        // subnormals, and 5 extreme.
        const int kind = uniform(rng, 0, 99);
        if (kind < 10) return -0.0;
        if (kind < 50) return static_cast<double>(uniform(rng, -3, 3));
        if (kind < 90) return std::uniform_real_distribution<double>(-1, 1)(rng) * std::pow(10.0, uniform(rng, -80, 75));
        if (kind < 95) return std::ldexp(static_cast<double>(uniform(rng, -3, 3)), uniform(rng, -1074, 1023));
        if (!non_finite) return 1e300;
        // 95 and 97 give plus infinity, 96 minus infinity, 98 and 99 NaN.
        return kind < 98 ? std::numeric_limits<double>::infinity() * (kind & 1 ? 1 : -1)
                         : std::numeric_limits<double>::quiet_NaN();
    };
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (chance(rng, density)) sys.a(r, c) = value();
        }
        sys.eq_rhs[r] = chance(rng, 0.3) ? (chance(rng, 0.5) ? -0.0 : 0.0) : value();
    }
    sys.eq_rows = n;
    sys.eq_cols = n;
    sys.clean_size = -1;
}

bool form_circuit_system(Circuit& c, EquationSystem& sys) {
    auto branches = std::make_unique<BranchList>();
    const bool complete = build_branch_list(c, *branches);
    auto parts = std::make_unique<IsolatedParts>();
    parts->tie(c, *branches);
    auto equations = std::make_unique<NetworkEquations>();
    const int refused = equations->form(c, *branches, complete, sys);
    // Has to come after form, which needs the temporary wires in the circuit.
    IsolatedParts::untie(c);
    sys.eq_cols = sys.eq_rows;
    return refused == 0;
}

}  // namespace ampelora
