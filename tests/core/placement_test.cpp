/*
 * Checks how elements and wires enter a circuit's fixed tables, by calling place_element, add_wire
 * and terminal_at directly on a fresh Circuit. Placement takes ids from the circuit's last_id
 * counter, fills the first free record and, for some kinds, adds internal wires to the wire table
 * that user wires share. The tests therefore follow three things together: the ids handed out, the
 * default fields written, and what happens once a table is full. The later tests cover hit-testing
 * of terminals and the classification of source kinds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "model/gbk.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "model/wiring.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

// The resistor uses ids 1 to 3, so the rheostat starts at 4. Its four segments take three ids
// each, 4 to 15, and its three internal wires then get current ids 16 to 18.
TEST(Placement, IdsAfterResetAndRheostatWires) {
    auto c = std::make_unique<Circuit>();
    auto r = place_element(*c, kResistor, 100, 100);
    ASSERT_TRUE(r.placed);
    EXPECT_EQ(c->two_obj[0].term1_id, 1);
    EXPECT_EQ(c->two_obj[0].term2_id, 2);
    EXPECT_EQ(c->two_obj[0].current_id, 3);
    EXPECT_EQ(gbk_to_utf8(c->two_obj[0].name), "电阻");
    ASSERT_TRUE(place_element(*c, kRheostat, 300, 100).placed);
    const HdbzqRecord& h = c->hdbzq[0];
    EXPECT_EQ(h.seg[0].end_a_id, 4);
    EXPECT_EQ(h.seg_current_id[3], 15);
    EXPECT_EQ(c->dianxian[0].current_id, 16);
    EXPECT_EQ(c->dianxian[2].current_id, 18);
    EXPECT_EQ(c->dianxian[2].state, kWireInternal);
    // Internal wires refer to segment ends by id. Wire 0 runs from the far end of segment 0 to the
    // near end of segment 3, while wires 1 and 2 start at segments 1 and 2. Changing the segment
    // order in placement changes these links.
    EXPECT_EQ(c->dianxian[0].end_a_id, h.seg[0].end_b_id);
    EXPECT_EQ(c->dianxian[0].end_b_id, h.seg[3].end_a_id);
    EXPECT_EQ(c->dianxian[1].end_a_id, h.seg[1].end_a_id);
    EXPECT_EQ(c->dianxian[2].end_a_id, h.seg[2].end_b_id);
    // An empty rheostat gets 1..12 and 13..15; the next element starts at 16.
    auto d = std::make_unique<Circuit>();
    place_element(*d, kRheostat, 0, 0);
    place_element(*d, kBell, 0, 0);
    EXPECT_EQ(d->two_obj[0].term1_id, 16);
}

// Walks the kinds table itself, so a kind added there is tested without editing this loop.
TEST(Placement, EveryKindWritesItsDefaults) {
    for (const KindInfo& k : all_kinds()) {
        auto c = std::make_unique<Circuit>();
        const PlacementResult p = place_element(*c, k.code, 400, 300);
        ASSERT_TRUE(p.placed) << k.code;
        EXPECT_EQ(p.index, 0);
        // The fields below exist in TwoObjRecord. Kinds kept in other tables are checked only for
        // being placed at index 0.
        if (k.table != TableId::TwoObj) continue;
        const TwoObjRecord& t = c->two_obj[0];
        EXPECT_EQ(t.kind, k.code);
        EXPECT_EQ(t.variant, 1);
        EXPECT_EQ(gbk_to_utf8(t.name), k.default_name);
        EXPECT_EQ(t.term1_off[1].dx, k.two_obj.term1.dx);
        EXPECT_EQ(t.term2_off[1].dy, k.two_obj.term2.dy);
        EXPECT_EQ(t.half_size[1].dx, k.two_obj.half_size.dx);
        EXPECT_EQ(t.open, k.two_obj.open);
        EXPECT_EQ(t.r, k.two_obj.r);
        EXPECT_EQ(t.emf, k.two_obj.emf);
        // A terminal is hit 5 pixels away, not 6.
        const int tx = 400 + k.two_obj.term1.dx;
        const int ty = 300 + k.two_obj.term1.dy;
        EXPECT_EQ(terminal_at(*c, tx - 5, ty)->id, t.term1_id);
        // One pixel further out the lookup may find nothing or another terminal close by, so the
        // test only rules out this one.
        const auto miss = terminal_at(*c, tx - 6, ty);
        EXPECT_TRUE(!miss || miss->id != t.term1_id);
    }
}

// The placement defaults of every two-terminal kind, written out as the
// table gives them: every field a placement writes, and zero elsewhere.
TEST(Placement, TwoTerminalDefaultsAsWritten) {
    // Rows are filled by position, so the member order matters: name, the two terminal offsets,
    // half size, open, then the electrical values. p1 to p4 are compared with param1 to param4;
    // param5 is expected to be zero for each row.
    struct Row {
        int kind;
        const char* name;
        Offset t1, t2, half;
        int open;
        double r, emf, p1, p2, p3, p4;
    };
    const Row rows[] = {
        {1, "电阻", {-37, -2}, {35, -2}, {42, 11}, 0, 1.0, 0, 0, 0, 0, 0},
        {2, "电源", {-25, -19}, {23, -19}, {41, 21}, 0, 0, 1.0, 0, 0, 0, 0},
        {4, "数字电压表", {-17, 29}, {17, 29}, {36, 35}, 0, 1e50, 0, 0, 0, 0, 0},
        {5, "数字电流表", {-17, 29}, {17, 29}, {36, 35}, 0, 1e-50, 0, 0, 0, 0, 0},
        {6, "电灯1", {-11, 8}, {1, 19}, {14, 23}, 0, 10.0, 0, 1.5, 10.0, 8.0, 0},
        {7, "单刀单掷开关", {-36, 15}, {33, 15}, {47, 28}, 1, 1e-80, 0, 0, 0, 0, 0},
        {8, "保险丝", {-30, -1}, {29, -1}, {34, 7}, 0, 1e-80, 0, 1.0, 0, 0, 0},
        {13, "电阻丝", {-37, 0}, {37, 0}, {40, 12}, 0, 1.0, 0, 0, 1e-6, 1.0, 1e-6},
        {14, "变阻箱", {-56, -18}, {-56, 16}, {61, 38}, 0, 999999.0, 0, 0, 0, 0, 0},
        {21, "干电池", {-43, -1}, {43, -1}, {47, 14}, 0, 0, 1.5, 0, 0, 0, 0},
        {22, "蓄电池", {-12, -33}, {12, -33}, {32, 41}, 0, 0, 2.0, 0, 0, 0, 0},
        {23, "干电池组", {-48, 0}, {48, 0}, {52, 18}, 0, 0, 6.0, 0, 4.0, 0, 0},
        {24, "蓄电池组", {-23, -29}, {19, -41}, {43, 49}, 0, 0, 6.0, 0, 3.0, 0, 0},
        {25, "九伏电池", {-8, -34}, {8, -34}, {20, 40}, 0, 0, 9.0, 0, 0, 0, 0},
        {52, "灵敏电流计", {-37, 50}, {33, 50}, {60, 54}, 0, 1e-50, 0, 0, 1.0, 0, 0},
        {53, "数字欧姆表", {-17, 29}, {17, 29}, {36, 35}, 0, 10.0, 1.0, 0, 0, 0, 0},
        {61, "信号灯", {-24, 0}, {21, 0}, {31, 13}, 0, 1.0, 0, 0, 0.1, 65280, 0},
        {62, "电铃", {-18, -29}, {16, -29}, {26, 34}, 0, 20.0, 0, 0, 0.5, 0, 0},
        {82, "二极管", {-26, -1}, {28, -1}, {33, 8}, 1, 0, 0, 0, 0, 0, 0},
    };
    // A two-terminal kind added to the kinds table without a row here fails this count, so the
    // written defaults can't fall behind the table.
    int two_terminal_kinds = 0;
    for (const KindInfo& k : all_kinds()) two_terminal_kinds += k.table == TableId::TwoObj;
    EXPECT_EQ(two_terminal_kinds, static_cast<int>(std::size(rows)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        auto c = std::make_unique<Circuit>();
        // Starting the counter at 40 shows that ids continue from last_id: terminals 41 and 42,
        // current 43, and the counter left at 43.
        c->last_id = 40;
        const PlacementResult p = place_element(*c, row.kind, 400, 300);
        ASSERT_TRUE(p.placed);
        ASSERT_EQ(p.index, 0);
        const TwoObjRecord& t = c->two_obj[0];
        EXPECT_EQ(t.kind, row.kind);
        EXPECT_EQ(gbk_to_utf8(t.name), row.name);
        EXPECT_EQ(t.x, 400);
        EXPECT_EQ(t.y, 300);
        EXPECT_EQ(t.variant, 1);
        EXPECT_EQ(t.show_label, 0);
        EXPECT_EQ(t.open, row.open);
        EXPECT_EQ(t.term1_id, 41);
        EXPECT_EQ(t.term2_id, 42);
        EXPECT_EQ(t.current_id, 43);
        EXPECT_EQ(c->last_id, 43);
        // Placement fills slot 1 of each offset array. The other seven slots must stay zero, so a
        // write to a wrong slot shows up here.
        for (int slot = 0; slot < 8; ++slot) {
            SCOPED_TRACE(slot);
            const Offset zero{};
            const Offset t1 = slot == 1 ? row.t1 : zero, t2 = slot == 1 ? row.t2 : zero,
                         half = slot == 1 ? row.half : zero;
            EXPECT_EQ(t.term1_off[slot].dx, t1.dx);
            EXPECT_EQ(t.term1_off[slot].dy, t1.dy);
            EXPECT_EQ(t.term2_off[slot].dx, t2.dx);
            EXPECT_EQ(t.term2_off[slot].dy, t2.dy);
            EXPECT_EQ(t.half_size[slot].dx, half.dx);
            EXPECT_EQ(t.half_size[slot].dy, half.dy);
        }
        // Exact comparison is intended: values such as 1e50 and 1e-80 are stored unchanged, and a
        // fixed tolerance would hide a wrong tiny resistance.
        EXPECT_EQ(t.r, row.r);
        EXPECT_EQ(t.emf, row.emf);
        EXPECT_EQ(t.param1, row.p1);
        EXPECT_EQ(t.param2, row.p2);
        EXPECT_EQ(t.param3, row.p3);
        EXPECT_EQ(t.param4, row.p4);
        EXPECT_EQ(t.param5, 0.0);
    }
}

// `fits` is how many placements succeed before the next is refused. The refusal message depends on
// the kind, not just the table: resistors and diodes share the two-terminal table yet are reported
// by their own names.
TEST(Placement, TableLimits) {
    struct Case {
        int kind;
        int fits;
        const char* message;
    };
    const Case cases[] = {
        {kResistor, 198, "实验室中的电阻已经用完了。"},
        {kDiode, 198, "实验室中的二极管已经用完了。"},
        {kVoltmeter, 198, "实验室中的电压表已经用完了。"},
        {kAmmeter, 198, "实验室中的电流表已经用完了。"},
        {kRheostat, 49, "实验室中的滑动变阻器已经用完了。"},
        {kSpdtSwitch, 49, "实验室中的单刀双掷开关已经用完了。"},
        {kRelay, 49, "实验室中的电磁继电器已经用完了。"},
    };
    for (const Case& k : cases) {
        auto c = std::make_unique<Circuit>();
        // Room in the wire table for every internal wire.
        for (int i = 0; i < k.fits; ++i) {
            ASSERT_TRUE(place_element(*c, k.kind, 10, 10).placed) << k.kind << " " << i;
            if (k.kind == kRheostat || k.kind == kVoltmeter || k.kind == kAmmeter || k.kind == kSpdtSwitch) {
                for (int w = 0; w < first_free(c->dianxian); ++w) c->dianxian[w].state = kWireFree;
            }
        }
        // A refusal because the element's own table is full comes before any id is handed out, so
        // last_id must not move. A full wire table behaves differently, as the next test shows.
        const int id = c->last_id;
        const PlacementResult p = place_element(*c, k.kind, 10, 10);
        EXPECT_FALSE(p.placed);
        EXPECT_EQ(p.message, k.message);
        EXPECT_EQ(c->last_id, id);
    }
}

TEST(Placement, FullWireTableRefusesElementsWithInternalWires) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    const Ends r = b.two(kResistor, 10, 10);
    // Occupies wires 0 to 495 and leaves slots 496 and 497. That is too few for a rheostat's three
    // wires, but the meters and the switch, which need one each, are refused as well.
    for (int w = 0; w < 496; ++w) c->dianxian[w].state = kWireUser, c->dianxian[w].end_a_id = r.t1;
    for (int kind : {kRheostat, kVoltmeter, kAmmeter, kSpdtSwitch}) {
        const int id = c->last_id;
        const PlacementResult p = place_element(*c, kind, 10, 10);
        EXPECT_FALSE(p.placed);
        EXPECT_EQ(p.message, "器件已经用完了。");
        EXPECT_GT(c->last_id, id);  // its ids were handed out and are not reused
    }
    // Each term is the index of a table's first free record, so a zero sum means none of the four
    // refused elements left a record behind.
    EXPECT_EQ(first_free(c->hdbzq) + first_free(c->vbiao) + first_free(c->abiao) + first_free(c->ddszkg), 0);
    // The relay and the lamp have no internal wires, so the crowded wire table doesn't stop them.
    EXPECT_TRUE(place_element(*c, kRelay, 10, 10).placed);
    EXPECT_TRUE(place_element(*c, kLamp, 10, 10).placed);
    // With 495 free again there are three slots, 495 to 497, exactly enough for the rheostat.
    c->dianxian[495].state = kWireFree;
    EXPECT_TRUE(place_element(*c, kRheostat, 10, 10).placed);
}

TEST(Wiring, CompletionAndLimits) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    const Ends r = b.two(kResistor, 100, 100);
    const Point bends[] = {{150, 150}, {200, 150}};
    const int w = add_wire(*c, r.t1, r.t2, bends, 123);
    ASSERT_EQ(w, 0);
    const DianxianRecord& rec = c->dianxian[0];
    EXPECT_EQ(rec.state, kWireUser);
    EXPECT_EQ(rec.point_count, 2);
    EXPECT_EQ(rec.color, 123);
    EXPECT_GT(rec.current_id, r.t2);
    // A wire from a terminal to itself is refused with -1, and no record is used.
    EXPECT_EQ(add_wire(*c, r.t1, r.t1, {}), -1);
    // Ends are numbered 1 and 2. Their positions come from the element's centre plus its terminal
    // offsets: 100 - 37 = 63 and 100 + 35 = 135.
    EXPECT_EQ(wire_end_position(*c, 0, 1)->x, 100 - 37);
    EXPECT_EQ(wire_end_position(*c, 0, 2)->x, 100 + 35);
    // Wire 0 is already in use, so this fills the table up to 496. The next wire takes 497, the
    // last slot add_wire gives out, and the one after gets -1.
    for (int i = 1; i < 497; ++i) c->dianxian[i].state = kWireUser;
    EXPECT_EQ(add_wire(*c, r.t1, r.t2, {}), 497);
    EXPECT_EQ(add_wire(*c, r.t1, r.t2, {}), -1);
}

TEST(Wiring, OverlappingTerminalsGoToTheFirstInScanOrder) {
    auto c = std::make_unique<Circuit>();
    place_element(*c, kSpdtSwitch, 100, 100);  // throw 1 at (52, 109)
    place_element(*c, kResistor, 92, 108);     // terminal 1 at (55, 106)
    // The point is 1 and 2 pixels from the switch's terminal and 2 and 1 from the resistor's, so
    // both are in reach and equally near. The resistor wins although it was placed second: the
    // scan reaches two-terminal elements before two-way switches.
    EXPECT_EQ(terminal_at(*c, 53, 107)->id, c->two_obj[0].term1_id);
}

// The six sources are the kinds a short circuit warns about, the report
// tool can sweep and the notebook records as settings.
TEST(Kinds, SourcesAndTheirShortCircuitWarnings) {
    const int sources[] = {kPowerSupply, kDryCell, kStorageBattery, kDryBatteryPack, kStorageBatteryPack,
                           kNineVoltBattery};
    // The range takes in numbers that may name no kind. A null from find_kind then counts as
    // having no warning text, which must agree with is_source_kind saying no.
    for (int kind = -1; kind <= 100; ++kind) {
        const bool source = std::find(std::begin(sources), std::end(sources), kind) != std::end(sources);
        EXPECT_EQ(is_source_kind(kind), source) << kind;
        const KindInfo* info = find_kind(kind);
        EXPECT_EQ(info && !info->short_circuit.empty(), source) << kind;
    }
}

}  // namespace
}  // namespace ampelora
