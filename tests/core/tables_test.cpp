/*
 * Checks the rule shared by a circuit's seven tables: used records come first, with no free one
 * between them. Removal takes two steps in a fixed order, first marking the record free and then
 * calling the compact method of its table, which closes the gap and drops the element's internal
 * wires. Ids don't change when records move, so wires that name terminals by id stay attached.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/circuit_builder.h"
#include "model/kinds.h"
#include "model/placement.h"

namespace ampelora {
namespace {

// True when no used record follows a free one in any of the seven tables. An empty table and a
// full one both pass.
bool dense(const Circuit& c) {
    const auto check = [](const auto& table) {
        bool seen_free = false;
        for (const auto& r : table) {
            if (!r.in_use()) seen_free = true;
            else if (seen_free) return false;
        }
        return true;
    };
    return check(c.two_obj) && check(c.hdbzq) && check(c.dianxian) && check(c.vbiao) && check(c.abiao) &&
           check(c.ddszkg) && check(c.dcjdq);
}

TEST(Tables, ResetEmptiesEverythingAndWritesFixedGeometry) {
    auto c = std::make_unique<Circuit>();
    // Fills the tables with random content first, so the zeros expected after the reset can't just
    // be left over from construction.
    build_random_circuit(*c, 7, 400);
    c->current_tool = 12;
    c->current_file_name = "x.ele";
    c->reset_tables();
    EXPECT_EQ(c->last_id, 0);
    EXPECT_EQ(c->current_tool, 0);
    EXPECT_TRUE(c->current_file_name.empty());
    EXPECT_EQ(first_free(c->two_obj) + first_free(c->dianxian) + first_free(c->hdbzq) + first_free(c->vbiao) +
                  first_free(c->abiao) + first_free(c->ddszkg) + first_free(c->dcjdq),
              0);
    // The records looked at here are all free after the reset: constants and offsets are written
    // into each slot in advance, not at placement.
    EXPECT_EQ(c->vbiao[5].r1 + c->vbiao[5].r2, 5e20);
    EXPECT_EQ(c->abiao[5].r1 + c->abiao[5].r2, 5e-8);
    EXPECT_EQ(c->abiao[5].tap_off.dx, 33);
    EXPECT_EQ(c->vbiao[5].tap_off.dx, 6);
    EXPECT_EQ(c->hdbzq[3].seg[1].dx, 62);
    EXPECT_EQ(c->dianxian[9].color, 9843250);
    EXPECT_EQ(c->dcjdq[2].contact2_off.dy, 12);
}

TEST(Tables, RemovingFirstOfThreeResistorsKeepsIds) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    b.two(kResistor, 10, 10);
    const Ends second = b.two(kResistor, 20, 10);
    const Ends third = b.two(kResistor, 30, 10);
    // The record has to be marked free before compacting; compacting is what moves the later ones
    // down.
    c->two_obj[0].variant = 0;
    c->compact_two_obj();
    EXPECT_EQ(first_free(c->two_obj), 2);
    // The second and third resistors now sit at 0 and 1 but keep the ids they were placed with.
    EXPECT_EQ(c->two_obj[0].term1_id, second.t1);
    EXPECT_EQ(c->two_obj[1].term2_id, third.t2);
    EXPECT_FALSE(c->two_obj[2].in_use());
}

TEST(Tables, RemovalDropsInternalWires) {
    struct Case {
        int kind;
        int wires_dropped;
    };
    // The count is the number of internal wires each kind places. With two rheostats and the user
    // wire there are 3 + 3 + 1 = 7 wires, and removing one rheostat leaves 4.
    for (const Case k : {Case{kRheostat, 3}, Case{kVoltmeter, 1}, Case{kAmmeter, 1}, Case{kSpdtSwitch, 1},
                         Case{kRelay, 0}}) {
        auto c = std::make_unique<Circuit>();
        CircuitBuilder b(*c);
        const Ends r = b.two(kResistor, 10, 10);
        ASSERT_TRUE(place_element(*c, k.kind, 100, 100).placed);
        ASSERT_TRUE(place_element(*c, k.kind, 300, 100).placed);
        b.wire(r.t1, r.t2);
        const int wires = first_free(c->dianxian);
        switch (k.kind) {
            case kRheostat: c->hdbzq[0].used = 0; c->compact_hdbzq(); break;
            case kVoltmeter: c->vbiao[0].used = 0; c->compact_vbiao(); break;
            case kAmmeter: c->abiao[0].used = 0; c->compact_abiao(); break;
            case kSpdtSwitch: c->ddszkg[0].used = 0; c->compact_ddszkg(); break;
            default: c->dcjdq[0].used = 0; c->compact_dcjdq(); break;
        }
        EXPECT_EQ(first_free(c->dianxian), wires - k.wires_dropped) << k.kind;
        // Dropping wires opens gaps in the wire table too, so all the tables are checked again,
        // not only the one compacted.
        EXPECT_TRUE(dense(*c));
        // The remaining wires are those of the second element and the user wire.
        int user = 0;
        // The user wire was added last and has to move down past the dropped ones without being
        // lost.
        for (int w = 0; w < first_free(c->dianxian); ++w) user += c->dianxian[w].state == kWireUser;
        EXPECT_EQ(user, 1);
    }
}

TEST(Tables, CompactWithOnlyTheLastFreeChangesNothingElse) {
    auto c = std::make_unique<Circuit>();
    // Each record gets its own x, so a shift by even one place would show. The last slot stays
    // free.
    for (int i = 0; i < kDcjdqCapacity - 1; ++i) c->dcjdq[i].used = 1, c->dcjdq[i].x = i;
    c->compact_dcjdq();
    for (int i = 0; i < kDcjdqCapacity - 1; ++i) EXPECT_EQ(c->dcjdq[i].x, i);
}

}  // namespace
}  // namespace ampelora
