/*
 * Generates circuits as branches and wires, writes them as linear systems and judges answers
 * exactly. A generator such as series_loop returns a TableauCircuit, form_tableau turns it into an
 * EquationSystem, dense_rational_solution solves that without rounding, and is_nearest_double
 * tells whether a double is the correct rounding of an exact value. The circuit has to be in one
 * part for a unique solution, which tie_isolated_parts sees to. The rational solution must be
 * taken before a solver overwrites the matrix in place.
 */
#include "exact_systems.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <numeric>

#include "solver/branches.h"

namespace ampelora {

int TableauCircuit::add_branch(double r, double e) {
    branches.push_back({r, e});
    return static_cast<int>(branches.size()) - 1;
}

void TableauCircuit::loop(const std::vector<int>& in_turn) {
    for (std::size_t k = 0; k < in_turn.size(); ++k)
        wire(node_b(in_turn[k]), node_a(in_turn[(k + 1) % in_turn.size()]));
}

namespace {

// Each step points x at its grandparent and moves there, which shortens later searches. With 0 ->
// 1 -> 2 -> 3, a search from 0 leaves 0 pointing at 2.
int find_root(std::vector<int>& parent, int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
}

// Index of the branch end carrying id, or -1 (ids 3n+1 and 3n+2 only).
int end_of(const TableauCircuit& c, int id) {
    // Multiples of 3 are branch currents, not ends. Ids 4 and 5 both give (id - 1) / 3 = 1, the
    // branch they belong to.
    if (id <= 0 || id % 3 == 0) return -1;
    const int n = (id - 1) / 3;
    return n < static_cast<int>(c.branches.size()) ? n : -1;
}

}  // namespace

// Union-find over branches: a branch joins its own two ends, so only wires can merge parts. The
// last loop replaces every entry by its root, so two branches are in one part exactly when their
// entries are equal.
std::vector<int> TableauCircuit::parts() const {
    const int b = static_cast<int>(branches.size());
    std::vector<int> parent(b);
    std::iota(parent.begin(), parent.end(), 0);
    for (const TableauWire& w : wires) {
        const int x = end_of(*this, w.end_a), y = end_of(*this, w.end_b);
        if (x >= 0 && y >= 0) parent[find_root(parent, x)] = find_root(parent, y);
    }
    for (int n = 0; n < b; ++n) parent[n] = find_root(parent, n);
    return parent;
}

// Counts the branches that are their own root, one per part, less one: the number of wires
// tie_isolated_parts would add.
int TableauCircuit::untied_parts() const {
    const std::vector<int> part = parts();
    int count = 0;
    for (std::size_t n = 0; n < part.size(); ++n) count += part[n] == static_cast<int>(n) ? 1 : 0;
    return count > 0 ? count - 1 : 0;
}

// The first branch found in each part other than that of branch 0 gets one wire to branch 0. With
// parts {0, 1}, {2} and {3, 4} that makes two wires, to branches 2 and 3.
void TableauCircuit::tie_isolated_parts() {
    const std::vector<int> part = parts();
    std::vector<char> tied(part.size(), 0);
    for (std::size_t n = 1; n < part.size(); ++n) {
        if (part[n] == part[0] || tied[part[n]]) continue;
        tied[part[n]] = 1;
        wire(node_a(0), node_a(static_cast<int>(n)));
    }
}

// Unknowns are three per branch, then one per wire. The rows are nb branch equations, nw wire
// equations and 2 * nb current balances, one for each branch end, so the system is square. Rows
// and columns count from 1.
void form_tableau(const TableauCircuit& c, EquationSystem& sys) {
    const int nb = static_cast<int>(c.branches.size());
    const int nw = static_cast<int>(c.wires.size());
    const int u = c.unknowns();
    for (int r = 0; r <= u; ++r) std::fill_n(sys.row(r), u + 1, 0.0);
    std::fill_n(sys.eq_rhs.begin(), u + 1, 0.0);
    std::fill_n(sys.eq_solution.begin(), u + 1, 0.0);
    for (int n = 0; n < nb; ++n) {
        sys.unknown_map[3 * n + 1] = {3 * n + 1, TableauCircuit::node_a(n)};
        sys.unknown_map[3 * n + 2] = {3 * n + 2, TableauCircuit::node_b(n)};
        sys.unknown_map[3 * n + 3] = {3 * n + 3, 3 * n + 3};
    }
    for (int w = 0; w < nw; ++w) sys.unknown_map[3 * nb + 1 + w] = {3 * nb + 1 + w, 1000000 + w};
    auto unknown_of = [&](int id) {
        for (int k = 1; k <= u; ++k)
            if (sys.unknown_map[k].id == id) return k;
        return 0;
    };
    std::vector<std::vector<int>> cols(u + 1);
    // The column is recorded even when the value is zero, as for a branch without resistance, so
    // the lists describe the structure and not the values.
    auto put = [&](int r, int col, double v) {
        sys.a(r, col) = v;
        cols[r].push_back(col);
    };
    int r = 0;
    for (int n = 0; n < nb; ++n) {
        ++r;
        // The equation is Va - Vb - r * I = e. For a cell with e = -1.5 and no current, Vb is 1.5
        // above Va: a negative e makes b the positive end.
        put(r, 3 * n + 1, 1);
        put(r, 3 * n + 2, -1);
        put(r, 3 * n + 3, -c.branches[n].r);
        sys.eq_rhs[r] = c.branches[n].e;
    }
    for (int w = 0; w < nw; ++w) {
        ++r;
        if (const int ua = unknown_of(c.wires[w].end_a)) put(r, ua, 1);
        if (const int ub = unknown_of(c.wires[w].end_b)) put(r, ub, -1);
        put(r, 3 * nb + 1 + w, -kWireResistance);
    }
    for (int side = 0; side < 2; ++side) {
        for (int n = 0; n < nb; ++n) {
            ++r;
            const int node = side == 0 ? TableauCircuit::node_a(n) : TableauCircuit::node_b(n);
            for (int w = 0; w < nw; ++w) {
                if (c.wires[w].end_a == node)
                    put(r, 3 * nb + 1 + w, 1);
                else if (c.wires[w].end_b == node)
                    put(r, 3 * nb + 1 + w, -1);
            }
            // Current runs through the branch from a to b, so it leaves node a with +1 and arrives
            // at node b with -1. Wires count the same way from end_a to end_b.
            put(r, 3 * n + 3, side == 0 ? 1 : -1);
        }
    }
    if (r > 0) {
        // A current between two different ends appears once with +1 and once with -1, so the
        // balances of a connected circuit add up to zero and one of them says nothing new. The
        // last one gives way to Va of branch 0 = 0, which fixes the level of the potentials. Each
        // further separate part would have a spare balance of its own.
        std::fill_n(sys.row(r) + 1, r, 0.0);
        sys.a(r, 1) = 1;
        cols[r].assign(1, 1);
    }
    sys.eq_rows = sys.eq_cols = r;
    sys.branch_rows = nb;
    sys.first_balance_row = nb + nw + 1;
    sys.clean_size = -1;
    int at = 0;
    for (int row = 1; row <= r; ++row) {
        // The columns of a row lie in nz_cols from nz_row_start[row] up to nz_row_start[row + 1],
        // in the order they were put, which need not ascend: a balance row has its wires before
        // its branch current. The entry written after the loop closes the last row.
        sys.nz_row_start[row] = at;
        for (int col : cols[row]) sys.nz_cols[at++] = col;
    }
    sys.nz_row_start[r + 1] = at;
}

const std::vector<double>& sample_resistances() {
    static const std::vector<double> values{0,   1e-80, 1e-50,  1e-8, 4e-8, 0.5,  1,
                                            2.5, 10,    999999, 1e20, 4e20, 1e50, 1e75};
    return values;
}

namespace {

// Pushes consecutive branches wired end to end; returns the last branch.
int chain_to(TableauCircuit& c, int from, int branch) {
    c.wire(TableauCircuit::node_b(from), TableauCircuit::node_a(branch));
    return branch;
}

}  // namespace

TableauCircuit series_loop(int unknowns) {
    TableauCircuit c;
    // A branch and its wire take 4 unknowns, so 100 gives 25 branches. With n = 1 the cell is
    // closed on itself.
    const int n = std::max(1, unknowns / 4);
    int last = c.add_branch(0.5, -1.5);
    for (int k = 1; k < n; ++k) last = chain_to(c, last, c.add_branch(1 + (k % 7) * 1.5));
    c.wire(TableauCircuit::node_b(last), TableauCircuit::node_a(0));
    return c;
}

TableauCircuit parallel_bank(int unknowns) {
    TableauCircuit c;
    const int n = std::max(1, (unknowns - 3) / 5);
    c.add_branch(0.5, -1.5);
    for (int k = 0; k < n; ++k) {
        const int b = c.add_branch(10 + k);
        if (k == 0) {
            c.wire(TableauCircuit::node_b(0), TableauCircuit::node_a(b));
            c.wire(TableauCircuit::node_b(b), TableauCircuit::node_a(0));
        } else {
            c.wire(TableauCircuit::node_a(b - 1), TableauCircuit::node_a(b));
            c.wire(TableauCircuit::node_b(b - 1), TableauCircuit::node_b(b));
        }
    }
    return c;
}

TableauCircuit resistor_mesh(int unknowns) {
    // g x h grid nodes, a resistor on every edge, a cell between two corners;
    // a node's terminals are joined by a chain of wires.
    int best_g = 2, best_h = 1, best_u = 0;
    for (int g = 2; g < 40; ++g) {
        for (int h = 1; h <= g; ++h) {
            const int e = g * (h - 1) + h * (g - 1);
            // With the cell there are e + 1 branches, whose 2 * (e + 1) ends are joined on g * h
            // nodes by 2 * (e + 1) - g * h wires. For 100 unknowns the 5 x 3 grid is chosen: e =
            // 22 and 110 + 5 - 15 = 100. If nothing fits, the 2 x 1 start value stays.
            const int u = 5 * e + 5 - g * h;
            if (u <= unknowns && u > best_u) best_g = g, best_h = h, best_u = u;
        }
    }
    TableauCircuit c;
    const int g = best_g, h = best_h;
    std::vector<std::vector<int>> at(g * h);
    const int cell = c.add_branch(0.5, -1.5);
    at[0].push_back(TableauCircuit::node_b(cell));
    at[g * h - 1].push_back(TableauCircuit::node_a(cell));
    int k = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < g; ++x) {
            const int v = y * g + x;
            for (int to : {x + 1 < g ? v + 1 : -1, y + 1 < h ? v + g : -1}) {
                if (to < 0) continue;
                const int b = c.add_branch(1 + (k++ % 5));
                at[v].push_back(TableauCircuit::node_a(b));
                at[to].push_back(TableauCircuit::node_b(b));
            }
        }
    }
    for (const auto& ends : at)
        for (std::size_t i = 1; i < ends.size(); ++i) c.wire(ends[i - 1], ends[i]);
    return c;
}

namespace {

struct Terminals {
    int first = 0;
    int second = 0;
};

// An analog meter: "-" to inner node (r1), internal wire to the tap, tap to end (r2).
Terminals analog_meter(TableauCircuit& c, double r1, double r2) {
    const int b1 = c.add_branch(r1);
    const int b2 = c.add_branch(r2);
    // This must stay the last wire added here, because random_circuit reads the tap from
    // c.wires.back().
    c.wire(TableauCircuit::node_b(b1), TableauCircuit::node_a(b2));
    return {TableauCircuit::node_a(b1), TableauCircuit::node_b(b2)};
}

Terminals two_terminal(TableauCircuit& c, double r, double e = 0) {
    const int b = c.add_branch(r, e);
    return {TableauCircuit::node_a(b), TableauCircuit::node_b(b)};
}

}  // namespace

TableauCircuit meter_circuit(int unknowns) {
    // Repeated cells: a cell, ammeters and a resistor in series, voltmeters
    // across the resistor, joined to the next cell through a galvanometer.
    TableauCircuit c;
    int previous = 0;
    bool first = true;
    while (true) {
        // Kept so that a unit going over the limit can be dropped whole. The first unit takes 39
        // unknowns and later ones 44, so a limit of 100 returns two units with 83. A first unit
        // that is too big is returned all the same.
        TableauCircuit unit_probe = c;
        const int before = c.unknowns();
        const Terminals cell = two_terminal(c, 0.5, -1.5);
        const Terminals am = analog_meter(c, 1e-8, 4e-8);
        const Terminals dam = two_terminal(c, 1e-50);
        const Terminals res = two_terminal(c, 2.5);
        const Terminals vm = analog_meter(c, 1e20, 4e20);
        const Terminals dvm = two_terminal(c, 1e50);
        const Terminals ohm = two_terminal(c, 1e-50, -1e-3);
        c.wire(cell.second, am.first);
        c.wire(am.second, dam.first);
        c.wire(dam.second, res.first);
        c.wire(res.second, cell.first);
        c.wire(res.first, vm.first);
        c.wire(vm.second, res.second);
        c.wire(res.first, dvm.first);
        c.wire(dvm.second, res.second);
        c.wire(ohm.first, res.first);
        c.wire(ohm.second, cell.first);
        if (!first) {
            const Terminals gal = two_terminal(c, 1e-50);
            c.wire(previous, gal.first);
            c.wire(gal.second, cell.first);
        }
        if (c.unknowns() > unknowns) {
            if (before == 0) return c;
            return unit_probe;
        }
        previous = res.first;
        first = false;
    }
}

TableauCircuit rheostat_switch_chain(int unknowns) {
    // Cell, then rheostats (A to B through the coil, slider tap C) alternating
    // with open and closed switches and a double-throw switch.
    TableauCircuit c;
    const Terminals cell = two_terminal(c, 0, -6);
    int tail = cell.second;
    int k = 0;
    while (true) {
        TableauCircuit keep = c;
        const int bar1 = c.add_branch(0), bar2 = c.add_branch(0);
        // The two parts of the coil add up to 20: 5 and 15, 10 and 10, 15 and 5, then 20 and 0
        // with the slider at the end.
        const int coil1 = c.add_branch(20.0 * (k % 4 + 1) / 4), coil2 = c.add_branch(20 - 20.0 * (k % 4 + 1) / 4);
        c.wire(TableauCircuit::node_b(bar1), TableauCircuit::node_a(coil2));
        c.wire(TableauCircuit::node_a(bar2), TableauCircuit::node_a(coil2));
        c.wire(TableauCircuit::node_b(coil1), TableauCircuit::node_a(coil2));
        c.wire(tail, TableauCircuit::node_a(coil1));
        const Terminals sw = two_terminal(c, k % 2 ? kOpenResistance : kWireResistance);
        c.wire(TableauCircuit::node_a(bar1), sw.first);
        const int t1 = c.add_branch(k % 3 ? 0 : kOpenResistance), t2 = c.add_branch(k % 3 ? kOpenResistance : 0);
        c.wire(TableauCircuit::node_b(t1), TableauCircuit::node_a(t2));
        c.wire(sw.second, TableauCircuit::node_b(t1));
        c.wire(TableauCircuit::node_b(coil2), TableauCircuit::node_a(t1));
        c.wire(TableauCircuit::node_b(t2), cell.first);
        // With 3 unknowns the kept circuit is the bare cell, so the first step is returned even
        // when it is too big.
        if (c.unknowns() > unknowns) return keep.unknowns() > 3 ? keep : c;
        tail = TableauCircuit::node_b(t2);
        ++k;
    }
}

TableauCircuit random_circuit(std::mt19937_64& rng, int unknowns) {
    TableauCircuit c;
    std::vector<int> terminals;
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto resistance = [&] {
        // About a third of the resistances lie between 2^-61 and 2^59 with an evenly drawn
        // exponent; the rest come from the sample list.
        if (pick(3) == 0) return std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(rng), pick(120) - 60);
        const auto& s = sample_resistances();
        return s[pick(static_cast<int>(s.size()))];
    };
    // Elements take about 60% of the unknowns, wires the rest.
    while (c.unknowns() < unknowns * 6 / 10) {
        switch (pick(8)) {
            case 0: {
                const Terminals t = two_terminal(c, 0.5 * pick(2), -1.5 * (1 + pick(4)));
                terminals.insert(terminals.end(), {t.first, t.second});
                break;
            }
            case 1: {
                const Terminals t = two_terminal(c, pick(2) ? kOpenResistance : kWireResistance);
                terminals.insert(terminals.end(), {t.first, t.second});
                break;
            }
            case 2: {
                const Terminals t = pick(2) ? analog_meter(c, 1e20, 4e20) : analog_meter(c, 1e-8, 4e-8);
                terminals.insert(terminals.end(), {t.first, t.second, c.wires.back().end_b});
                break;
            }
            case 3: {
                const double r = std::array<double, 3>{1e50, 1e-50, 1e-50}[pick(3)];
                const Terminals t = two_terminal(c, r);
                terminals.insert(terminals.end(), {t.first, t.second});
                break;
            }
            case 4: {
                const int t1 = c.add_branch(pick(2) ? 0 : kOpenResistance);
                const int t2 = c.add_branch(c.branches[t1].r == 0 ? kOpenResistance : 0);
                c.wire(TableauCircuit::node_b(t1), TableauCircuit::node_a(t2));
                terminals.insert(terminals.end(), {TableauCircuit::node_a(t1), TableauCircuit::node_b(t1),
                                                   TableauCircuit::node_b(t2)});
                break;
            }
            default: {
                const Terminals t = two_terminal(c, resistance());
                terminals.insert(terminals.end(), {t.first, t.second});
            }
        }
    }
    const int tn = static_cast<int>(terminals.size());
    // untied_parts is the number of wires tie_isolated_parts will add, so the size after tying
    // comes out as asked, unless the elements already exceed it. A wire joining two parts adds one
    // unknown and saves one tie, which leaves the sum as it was.
    while (c.unknowns() + c.untied_parts() < unknowns) {
        const int a = terminals[pick(tn)];
        const int b = pick(40) == 0 ? a : terminals[pick(tn)];
        c.wire(a, b);
    }
    c.tie_isolated_parts();
    return c;
}

std::optional<std::vector<mpq_class>> dense_rational_solution(const EquationSystem& sys) {
    const int n = sys.eq_rows;
    std::vector<std::vector<mpq_class>> m(n, std::vector<mpq_class>(n + 1));
    for (int r = 0; r < n; ++r) {
        // Every finite double is an exact fraction, so nothing is rounded here and the result is
        // exact for the matrix as stored.
        for (int col = 0; col < n; ++col) m[r][col] = sys.a(r + 1, col + 1);
        m[r][n] = sys.eq_rhs[r + 1];
    }
    for (int k = 0; k < n; ++k) {
        // Without rounding the size of the pivot does not matter, and the first nonzero entry will
        // do. A column without one means a singular matrix and no result.
        int p = k;
        while (p < n && m[p][k] == 0) ++p;
        if (p == n) return std::nullopt;
        std::swap(m[p], m[k]);
        for (int r = 0; r < n; ++r) {
            if (r == k || m[r][k] == 0) continue;
            const mpq_class f = m[r][k] / m[k][k];
            for (int col = k; col <= n; ++col)
                if (m[k][col] != 0) m[r][col] -= f * m[k][col];
        }
    }
    std::vector<mpq_class> x(n + 1);
    for (int k = 0; k < n; ++k) x[k + 1] = m[k][n] / m[k][k];
    return x;
}

namespace {

// The exact value of a finite double, or of +-2^1024 for an infinity (the
// bound beyond which round-to-nearest overflows).
mpq_class exact_value(double d) {
    if (std::isinf(d)) {
        mpz_class big = 1;
        mpz_mul_2exp(big.get_mpz_t(), big.get_mpz_t(), 1024);
        return d > 0 ? mpq_class(big) : mpq_class(-big);
    }
    return mpq_class(d);
}

}  // namespace

bool is_nearest_double(const mpq_class& q, double d) {
    if (std::isnan(d)) return false;
    // An exact zero accepts +0 and refuses -0.
    if (q == 0) return d == 0 && !std::signbit(d);
    if (d == 0) {
        // Only a value of the right sign within half the smallest subnormal.
        if (std::signbit(d) != (q < 0)) return false;
    } else if ((d < 0) != (q < 0)) {
        return false;
    }
    const mpq_class here = exact_value(d);
    const mpq_class gap = abs(q - here);
    for (double toward : {-INFINITY, INFINITY}) {
        if (std::isinf(d) && (toward > 0) == (d > 0)) continue;
        const double other = std::nextafter(d, toward);
        const mpq_class other_gap = abs(q - exact_value(other));
        // Looking at the two adjacent doubles is enough: if neither is nearer to q, no other
        // double is.
        if (other_gap < gap) return false;
        if (other_gap == gap) {
            // A tie: the even neighbour wins; 2^1024 counts as even.
            if (std::isinf(d)) return true;
            std::uint64_t bits = 0, other_bits = 0;
            std::memcpy(&bits, &d, 8);
            std::memcpy(&other_bits, &other, 8);
            if (std::isinf(other)) return false;
            // The bit patterns of adjacent doubles differ by one, so just one of a tied pair is
            // even. For q = 1 + 2^-53 this accepts 1 and refuses 1 + 2^-52.
            if ((bits & 1) != 0) return false;
        }
    }
    return true;
}

}  // namespace ampelora
