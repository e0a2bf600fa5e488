// Zeros the network's shape makes exact: every one claimed is an exact zero
// of the rational solution, and a change of value that breaks the shape's
// reason takes the claim away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "solver/branches.h"
#include "solver/linear/exact_network_zeros.h"
#include "solver/linear/exact_rational.h"
#include "support/exact_systems.h"
#include "support/mixed_circuit.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

using Solution = std::array<double, EquationSystem::kDim>;

std::uint64_t bits_of(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

bool claims(const std::vector<int>& zeros, int unknown) {
    return std::binary_search(zeros.begin(), zeros.end(), unknown);
}

// Every claimed zero is +0 in the rational solution (an exact zero; a value
// too small for a double would round to a signed zero or the least one).
std::vector<int> claimed_zeros(const EquationSystem& sys, Solution& exact) {
    RationalSolver rational;
    EXPECT_TRUE(rational.solve(sys, exact));
    NetworkZeros zeros;
    zeros.read(sys);
    const std::vector<int> found = zeros.find(sys);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    for (const int u : found) EXPECT_EQ(bits_of(exact[u]), bits_of(0.0)) << "unknown " << u;
    return found;
}

using N = TableauCircuit;

// Two open contacts in parallel, each between two wires, across a cell
// and a lamp; the reference is the first contact's first terminal, so the
// second's first terminal (unknown 4) is at exactly its potential.
TableauCircuit open_contacts_in_parallel(double second) {
    TableauCircuit c;
    const int open1 = c.add_branch(kOpenResistance);
    const int open2 = c.add_branch(second);
    const int cell = c.add_branch(0.5, 1.5);
    const int lamp = c.add_branch(10);
    c.wire(N::node_b(lamp), N::node_a(open1));
    c.wire(N::node_b(open1), N::node_b(cell));
    c.wire(N::node_b(lamp), N::node_a(open2));
    c.wire(N::node_b(open2), N::node_b(cell));
    c.wire(N::node_a(cell), N::node_a(lamp));
    return c;
}

// Between the cell's first terminal and a far terminal: two wires around
// a contact of no resistance that holds the reference (halfway), and a
// chain of wire, branch, wire, branch whose second terminal (unknown 5)
// is halfway too while the branches are alike and hold no source.
TableauCircuit chains_divided_alike(double second, double source = 0) {
    TableauCircuit c;
    const int shorted = c.add_branch(0);
    const int r1 = c.add_branch(kWireResistance, source);
    const int r2 = c.add_branch(second);
    const int cell = c.add_branch(0.5, 1.5);
    c.wire(N::node_a(cell), N::node_a(shorted));
    c.wire(N::node_b(shorted), N::node_b(r2));
    c.wire(N::node_a(cell), N::node_a(r1));
    c.wire(N::node_b(r1), N::node_a(r2));
    c.wire(N::node_b(cell), N::node_b(r2));
    return c;
}

// A cell, a lamp and an ammeter in a ring, with two lamps across the
// ammeter: while it has no resistance they carry nothing (currents 12, 15).
TableauCircuit lamps_across_an_ammeter(double ammeter) {
    TableauCircuit c;
    const int cell = c.add_branch(0.5, 1.5);
    const int lamp = c.add_branch(10);
    const int meter = c.add_branch(ammeter);
    const int p1 = c.add_branch(10);
    const int p2 = c.add_branch(20);
    c.loop({cell, lamp, meter});
    for (const int p : {p1, p2}) {
        c.wire(N::node_a(meter), N::node_a(p));
        c.wire(N::node_b(p), N::node_b(meter));
    }
    return c;
}

TEST(NetworkZeros, ShapesThatMakeZerosAndValuesThatUndoThem) {
    struct Case {
        std::string what;
        std::function<TableauCircuit(bool)> circuit;  // true: the values that make the zeros
        std::vector<int> zeros;
    };
    const std::vector<Case> cases{
        {"open contacts in parallel",
         [](bool alike) { return open_contacts_in_parallel(alike ? kOpenResistance : std::nextafter(kOpenResistance, 2e75)); },
         {4}},
        {"chains divided alike",
         [](bool alike) { return chains_divided_alike(alike ? kWireResistance : 2 * kWireResistance); },
         {5}},
        {"a source in one chain", [](bool none) { return chains_divided_alike(kWireResistance, none ? 0 : 0.25); },
         {5}},
        {"lamps across an ammeter", [](bool shorted) { return lamps_across_an_ammeter(shorted ? 0 : 1e-8); }, {12, 15}},
    };
    auto sys = std::make_unique<EquationSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Solution exact{};
        form_tableau(c.circuit(true), *sys);
        const std::vector<int> found = claimed_zeros(*sys, exact);
        for (const int u : c.zeros) EXPECT_TRUE(claims(found, u)) << u;
        form_tableau(c.circuit(false), *sys);
        const std::vector<int> undone = claimed_zeros(*sys, exact);
        for (const int u : c.zeros) {
            EXPECT_FALSE(claims(undone, u)) << u;
            EXPECT_NE(exact[u], 0.0) << u;
        }
    }
}

// A bank of forty open contacts behind wires, the reference at the first
// one's terminal: every other one's terminal is at its potential, but for
// one a last bit apart.
TEST(NetworkZeros, ABankOfAlikeContactsHoldsTheReferencesPotential) {
    constexpr int kContacts = 40;
    const auto bank = [](int unlike) {
        TableauCircuit c;
        for (int k = 0; k < kContacts; ++k)
            c.add_branch(k == unlike ? std::nextafter(kOpenResistance, 0.0) : kOpenResistance);
        const int cell = c.add_branch(0.5, 1.5);
        const int lamp = c.add_branch(10);
        for (int k = 0; k < kContacts; ++k) {
            c.wire(N::node_b(lamp), N::node_a(k));
            c.wire(N::node_b(k), N::node_b(cell));
        }
        c.wire(N::node_a(cell), N::node_a(lamp));
        return c;
    };
    auto sys = std::make_unique<EquationSystem>();
    for (const int unlike : {-1, 17}) {
        SCOPED_TRACE(unlike);
        form_tableau(bank(unlike), *sys);
        Solution exact{};
        const std::vector<int> found = claimed_zeros(*sys, exact);
        for (int k = 1; k < kContacts; ++k) EXPECT_EQ(claims(found, N::node_a(k)), k != unlike) << k;
        if (unlike >= 0) {
            EXPECT_NE(exact[N::node_a(unlike)], 0.0);
        }
    }
}

// The values are read on every find: a slider that makes two contacts
// unlike between passes of one pattern takes the claim away.
TEST(NetworkZeros, ValuesAreReadOnEveryFind) {
    auto sys = std::make_unique<EquationSystem>();
    form_tableau(open_contacts_in_parallel(kOpenResistance), *sys);
    NetworkZeros zeros;
    zeros.read(*sys);
    EXPECT_TRUE(claims(zeros.find(*sys), 4));
    sys->a(2, 6) = -std::nextafter(kOpenResistance, 2e75);
    EXPECT_FALSE(claims(zeros.find(*sys), 4));
    sys->a(2, 6) = -kOpenResistance;
    EXPECT_TRUE(claims(zeros.find(*sys), 4));
}

// A row that is not of the network's layout (here a potential's
// coefficient of 3) leaves nothing to claim.
TEST(NetworkZeros, OnlyTheNetworksLayoutIsRead) {
    auto sys = std::make_unique<EquationSystem>();
    form_tableau(lamps_across_an_ammeter(0), *sys);
    NetworkZeros zeros;
    zeros.read(*sys);
    EXPECT_FALSE(zeros.find(*sys).empty());
    sys->a(2, 4) = 3;
    zeros.read(*sys);
    EXPECT_TRUE(zeros.find(*sys).empty());
}

// On the near-limit family every claim is an exact zero, and the
// potentials that used to need the rational elimination are claimed:
// unknown 7 of 499/128 (two open contacts behind wires, the reference in
// one) and unknown 49 of 420/200 (halfway along a chain of four wires, the
// reference halfway along one of two).
TEST(NetworkZeros, FamilyClaimsAreExactZeros) {
    struct Case {
        std::uint32_t seed;
        int unknowns;
        int zero;  // 0: none in particular
    };
    std::vector<Case> cases{{128, 499, 7}, {200, 420, 49}, {173, 499, 7}};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        cases.push_back({seed, 100, 0});
        cases.push_back({seed, 460, 0});
    }
    auto sys = std::make_unique<EquationSystem>();
    for (const auto& [seed, unknowns, zero] : cases) {
        SCOPED_TRACE(std::to_string(unknowns) + "/" + std::to_string(seed));
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        ASSERT_TRUE(form_circuit_system(*c, *sys));
        Solution exact{};
        const std::vector<int> found = claimed_zeros(*sys, exact);
        EXPECT_FALSE(found.empty());
        if (zero != 0) {
            EXPECT_TRUE(claims(found, zero));
        }
    }
}

// Family systems whose resistances are drawn again from a few values (and
// the cells' from two), so that many chains divide alike and many do not
// quite: every claim is still an exact zero.
TEST(NetworkZeros, ClaimsStayExactWhereManyValuesAreAlike) {
    constexpr std::array<double, 8> kValues{1, 2, 3, 0.5, kOpenResistance, kWireResistance, 10, 20};
    auto sys = std::make_unique<EquationSystem>();
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, 100);
        ASSERT_TRUE(form_circuit_system(*c, *sys));
        std::mt19937_64 rng(seed);
        const std::size_t choices = seed % 3 == 0 ? 2 : kValues.size();
        for (int r = 1; r < sys->first_balance_row; ++r)
            for (int col = 1; col <= sys->eq_cols; ++col)
                if (double& v = sys->a(r, col); v != 0 && v != 1 && v != -1) v = -kValues[rng() % choices];
        for (int r = 1; r <= sys->branch_rows; ++r)
            if (sys->eq_rhs[r] != 0) sys->eq_rhs[r] = rng() % 2 ? 1.5 : -1.5;
        Solution exact{};
        claimed_zeros(*sys, exact);
    }
}

}  // namespace
}  // namespace ampelora
