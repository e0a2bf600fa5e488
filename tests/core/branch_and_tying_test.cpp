/*
 * Tests the stages that run before a system is solved: listing the branches, tying isolated parts
 * and forming the equations. The tests build a circuit, run one or more stages on it and compare
 * the tables with written values, with a second implementation or with a fresh system. Tying and
 * forming both read the branch list, so it has to be rebuilt after an edit to the circuit. Most
 * values are compared exactly, because they are set or copied rather than approximated.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "model/kinds.h"
#include "model/placement.h"
#include "solver/branch_list.h"
#include "solver/isolated_parts.h"
#include "solver/linear/elimination.h"
#include "solver/network_equations.h"
#include "support/circuit_builder.h"
#include "support/literal_tying.h"
#include "support/mixed_circuit.h"
#include "support/random_systems.h"

namespace ampelora {
namespace {

// Holds a circuit and the branch list made from it. The list does not follow edits: count rebuilds
// it and returns the number of used entries at its front, so call it again before reading a branch
// of a changed circuit.
struct Fixture {
    std::unique_ptr<Circuit> c = std::make_unique<Circuit>();
    std::unique_ptr<BranchList> br = std::make_unique<BranchList>();
    int count() {
        build_branch_list(*c, *br);
        int n = 0;
        while (n < kBranchCapacity && (*br)[n].used) ++n;
        return n;
    }
};

TEST(BranchList, ElementsBecomeTheirBranches) {
    Fixture f;
    CircuitBuilder b(*f.c);
    b.two(kDryCell, 100, 100);
    ASSERT_EQ(f.count(), 1);
    EXPECT_EQ((*f.br)[0].r, 0.0);
    // The source is stored with a negative sign, and the equations carry the same -1.5 to their
    // right-hand side.
    EXPECT_EQ((*f.br)[0].e, -1.5);

    // The tables are emptied so that the switch's branches start at index 0.
    f.c->reset_tables();
    place_element(*f.c, kSpdtSwitch, 100, 100);
    b.two(kResistor, 300, 100);
    // The switch gives two branches, both open in its starting position, and the resistor the
    // third.
    ASSERT_EQ(f.count(), 3);
    EXPECT_EQ((*f.br)[0].r, kOpenResistance);
    EXPECT_EQ((*f.br)[1].r, kOpenResistance);
    EXPECT_EQ((*f.br)[2].node_a, f.c->two_obj[0].term1_id);
    // Position 1 closes one throw: its branch falls to 0 ohms while the other stays open.
    f.c->ddszkg[0].position = 1;
    f.count();
    EXPECT_EQ((*f.br)[0].r, 0.0);
    EXPECT_EQ((*f.br)[1].r, kOpenResistance);
    // The checks above compare with the constant itself and would pass if it changed, so its exact
    // bits are pinned here.
    std::uint64_t bits;
    std::memcpy(&bits, &kOpenResistance, sizeof bits);
    EXPECT_EQ(bits, 0x4F81AFD6EC0E1411u);
}

TEST(BranchList, RheostatSegmentsAndOpenElements) {
    Fixture f;
    CircuitBuilder b(*f.c);
    b.two(kFuse, 50, 50);
    b.two(kSpstSwitch, 50, 150);
    place_element(*f.c, kRheostat, 200, 100);
    f.c->hdbzq[0].r_total = 20;
    f.c->hdbzq[0].slider = 0.25;
    f.c->two_obj[1].open = 2;  // only 1 opens
    // One branch for the fuse, one for the switch and four for the rheostat.
    ASSERT_EQ(f.count(), 6);
    EXPECT_EQ((*f.br)[0].r, 1e-80);
    EXPECT_EQ((*f.br)[1].r, 1e-80);
    // Listing the branches also writes the slider's split into the record: 20 * 0.25 = 5 ohms and
    // 20 * 0.75 = 15 ohms.
    EXPECT_EQ(f.c->hdbzq[0].r_coil1, 5.0);
    EXPECT_EQ(f.c->hdbzq[0].r_coil2, 15.0);
    const double seg[4] = {0, 0, 5, 15};
    for (int k = 0; k < 4; ++k) EXPECT_EQ((*f.br)[2 + k].r, seg[k]);
    f.c->two_obj[0].open = 1;
    f.count();
    EXPECT_EQ((*f.br)[0].r, kOpenResistance);
}

TEST(BranchList, MoreBranchesThanTheListHoldsIsReported) {
    Fixture f;
    for (int i = 0; i < 198; ++i) place_element(*f.c, kVoltmeter, 10, 10);
    for (int i = 0; i < 60; ++i) place_element(*f.c, kAmmeter, 10, 10);
    // A pass hands this false on to the forming of the equations as its complete flag.
    EXPECT_FALSE(build_branch_list(*f.c, *f.br));
    // The list is filled to its last slot even though the rest does not fit.
    EXPECT_EQ((*f.br)[kBranchCapacity - 1].used, 1);
}

// Every wire table after tying equals what the written search gives, on
// random circuits and on circuits with ids duplicated as only a damaged
// file can hold them.
TEST(Tying, SameTemporaryWiresAsTheWrittenSearch) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        auto c = std::make_unique<Circuit>();
        // The size argument runs through 60, 160, 260, 360 and 460 as the seed changes.
        build_random_circuit(*c, seed, 60 + static_cast<int>(seed % 5) * 100);
        // Cut some wires so that parts fall apart.
        for (int w = static_cast<int>(seed % 4); w < first_free(c->dianxian); w += 3) {
            if (c->dianxian[w].state != kWireUser) continue;
            c->dianxian[w].state = kWireFree;
            // The gap is closed at once, because the first free record marks the end of the table
            // and would hide the wires after it.
            c->compact_wires();
        }
        if (seed % 3 == 0) {
            // Duplicate some ids across elements.
            for (int i = 1; i < first_free(c->two_obj); i += 3) c->two_obj[i].term1_id = c->two_obj[i - 1].term2_id;
            // Both ends now carry one id, so the wire leads back to where it starts.
            for (int w = 0; w < first_free(c->dianxian); w += 4) c->dianxian[w].end_b_id = c->dianxian[w].end_a_id;
        }
        // Copied after the cuts and duplicates, so both searches start from the same tables.
        auto literal = std::make_unique<Circuit>(*c);
        auto br = std::make_unique<BranchList>();
        auto br2 = std::make_unique<BranchList>();
        build_branch_list(*c, *br);
        build_branch_list(*literal, *br2);
        auto parts = std::make_unique<IsolatedParts>();
        parts->tie(*c, *br);
        literal_tie(*literal, *br2);
        // Tying draws a new id for each wire it adds, so the counters must agree as well.
        ASSERT_EQ(c->last_id, literal->last_id) << seed;
        ASSERT_EQ(first_free(c->dianxian), first_free(literal->dianxian)) << seed;
        for (int w = 0; w < first_free(c->dianxian); ++w) {
            ASSERT_EQ(c->dianxian[w].end_b_id, literal->dianxian[w].end_b_id) << seed;
            ASSERT_EQ(c->dianxian[w].state, literal->dianxian[w].state) << seed;
        }
        // The literal copy stays tied, so it still shows how many temporary wires untie had to
        // remove from the other circuit.
        const int before = first_free(literal->dianxian);
        IsolatedParts::untie(*c);
        int temporaries = 0;
        for (int w = 0; w < before; ++w) temporaries += literal->dianxian[w].state == kWireTemporary;
        EXPECT_EQ(first_free(c->dianxian), before - temporaries);
    }
}

TEST(Tying, IsolatedPartsGetOneWireEach) {
    Fixture f;
    CircuitBuilder b(*f.c);
    const Ends cell = b.two(kDryCell, 100, 100);
    const Ends lamp = b.two(kLamp, 200, 100);
    b.wire(cell.t2, lamp.t1);
    b.wire(lamp.t2, cell.t1);
    const Ends r1 = b.two(kResistor, 100, 300);
    const Ends r2 = b.two(kResistor, 200, 300);
    const Ends r3 = b.two(kResistor, 300, 300);
    b.wire(r1.t2, r2.t1);
    b.wire(r2.t2, r3.t1);
    const Ends lone = b.two(kResistor, 100, 500);
    // A part joined only through an open switch counts as connected.
    const Ends sw = b.two(kSpstSwitch, 300, 100);
    b.wire(lamp.t2, sw.t1);
    f.count();
    const int id_before = f.c->last_id;
    IsolatedParts parts;
    parts.tie(*f.c, *f.br);
    const int n = first_free(f.c->dianxian);
    // Five drawn wires, plus one for the chain of three resistors and one for the lone resistor.
    // The part with the cell needs none, as the others are tied to it.
    ASSERT_EQ(n, 7);
    // Temporary wires follow the drawn ones, which hold indexes 0 to 4, and each ends at terminal
    // 1 of its part's first element.
    EXPECT_EQ(f.c->dianxian[5].end_b_id, r1.t1);
    EXPECT_EQ(f.c->dianxian[6].end_b_id, lone.t1);
    EXPECT_EQ(f.c->dianxian[5].end_a_id, cell.t1);
    EXPECT_EQ(f.c->last_id, id_before + 2);
    IsolatedParts::untie(*f.c);
    EXPECT_EQ(first_free(f.c->dianxian), 5);
}

TEST(Equations, CellAndResistorLayout) {
    Fixture f;
    CircuitBuilder b(*f.c);
    const Ends cell = b.two(kDryCell, 100, 100, 0.5);
    const Ends res = b.two(kResistor, 300, 100, 2.5);
    b.wire(cell.t2, res.t1);
    b.wire(res.t2, cell.t1);
    f.count();
    auto eq = std::make_unique<EquationSystem>();
    NetworkEquations ne;
    ASSERT_EQ(ne.form(*f.c, *f.br, true, *eq), 0);
    // Each of the two branches has two potentials and a current, and each of the two wires a
    // current: 2 * 3 + 2 = 8.
    ASSERT_EQ(eq->eq_rows, 8);
    // Row 1 reads v1 - v2 - 0.5 * i = -1.5. The loop carries 1.5 / (0.5 + 2.5) = 0.5 A, so with v1
    // at 0 the potential v2 is 1.25 V.
    EXPECT_EQ(eq->a(1, 1), 1);
    EXPECT_EQ(eq->a(1, 2), -1);
    EXPECT_EQ(eq->a(1, 3), -0.5);
    EXPECT_EQ(eq->eq_rhs[1], -1.5);
    // Wire 1 (cell t2 -> resistor t1) owns unknown 7: row 3.
    EXPECT_EQ(eq->a(3, 2), 1);
    EXPECT_EQ(eq->a(3, 4), -1);
    EXPECT_EQ(eq->a(3, 7), -1e-80);
    // Balance at the cell's terminal 1: wire 2 arrives there.
    EXPECT_EQ(eq->a(5, 8), -1);
    EXPECT_EQ(eq->a(5, 3), 1);
    // The last row is the reference.
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(eq->a(8, col), col == 1 ? 1.0 : 0.0);
    // The structure lists every nonzero.
    for (int r = 1; r <= 8; ++r)
        for (int col = 1; col <= 8; ++col) {
            // A listed entry may be zero; only a nonzero that is missing from its row's range
            // fails.
            if (eq->a(r, col) == 0) continue;
            bool listed = false;
            for (int k = eq->nz_row_start[r]; k < eq->nz_row_start[r + 1]; ++k) listed |= eq->nz_cols[k] == col;
            EXPECT_TRUE(listed) << r << "," << col;
        }
}

TEST(Equations, SizeLimitOnConnectedCircuits) {
    Fixture f;
    ASSERT_EQ(build_series_loop(*f.c, 123), 496);
    CircuitBuilder b(*f.c);
    // These wires join terminals that already exist, so each adds one unknown and no branch: 496 +
    // 3 = 499 still forms, and a fourth wire makes 500, which is refused.
    for (int k = 0; k < 3; ++k) b.wire(f.c->two_obj[1].term1_id, f.c->two_obj[0].term2_id);
    auto eq = std::make_unique<EquationSystem>();
    NetworkEquations ne;
    f.count();
    EXPECT_EQ(ne.form(*f.c, *f.br, true, *eq), 0);
    EXPECT_EQ(eq->eq_rows, 499);
    b.wire(f.c->two_obj[1].term1_id, f.c->two_obj[0].term2_id);
    f.count();
    eq->eq_rows = 77;
    EXPECT_EQ(ne.form(*f.c, *f.br, true, *eq), 1);
}

// Forming clears only what the last system it formed listed, unless the
// dense elimination reduced that one in place: either way the matrix is the
// one a fresh system gets, after a larger circuit, a smaller one and an
// elimination.
TEST(Equations, FormingOverTheLastSystemGivesAFreshOnesMatrix) {
    auto reused = std::make_unique<EquationSystem>();
    Eliminator dense;
    for (const auto& [seed, unknowns, eliminate] :
         std::vector<std::tuple<std::uint32_t, int, bool>>{{1, 499, true}, {2, 100, false}, {3, 460, false}, {4, 200, true}, {5, 300, false}}) {
        SCOPED_TRACE(unknowns);
        auto c = std::make_unique<Circuit>();
        build_mixed_circuit(*c, seed, unknowns);
        auto fresh = std::make_unique<EquationSystem>();
        ASSERT_TRUE(form_circuit_system(*c, *fresh));
        // The reused system still holds the previous round's entries, while the other starts out
        // new in each round.
        ASSERT_TRUE(form_circuit_system(*c, *reused));
        const int n = fresh->eq_rows;
        // Comparing bytes tells -0 from 0, and starting at row and column 0 also catches stray
        // writes outside the equations, which count from 1.
        for (int r = 0; r <= n; ++r)
            ASSERT_EQ(std::memcmp(reused->row(r), fresh->row(r), sizeof(double) * (n + 1)), 0) << r;
        // Done after the comparison, so the next round starts from a reduced matrix in some cases
        // and from an untouched one in the others.
        if (eliminate) dense.solve(*reused);
    }
}

}  // namespace
}  // namespace ampelora
