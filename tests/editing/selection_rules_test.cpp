// What the commands may act on: records in use, never an unknown kind, a
// stale selection or the record index of an open wire; and modal boxes end
// every drag.
#include "bench_fixture.h"
#include "editing/hit_tests.h"
#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/terminals.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

class SelectionRules : public BenchTest {
protected:
    // A series loop over 499 unknowns.
    void make_too_complex() {
        build_series_loop(c(), 123);
        CircuitBuilder b(c());
        for (int k = 0; k < 4; ++k) b.wire(c().two_obj[1].term1_id, c().two_obj[0].term2_id);
    }
};

// The road of a hand-edited file: a resistor whose kind line became 3 and
// a relay, both at index 0 of their tables.
TEST_F(SelectionRules, UnknownKindIsInert) {
    place(kResistor, 300, 300);
    place(kRelay, 600, 300);
    std::string bytes = experiment_bytes(c());
    // The section key, the count 1, the name line, then the kind line.
    const std::size_t name = bytes.find("fact_two_obj\r\n1\r\n") + 17;
    const std::size_t kind = bytes.find("\r\n", name) + 2;
    ASSERT_EQ(bytes.substr(kind, 3), "1\r\n");
    bytes[kind] = '3';
    ASSERT_TRUE(parse_experiment(c(), bytes, "hand.ele").ok);
    ASSERT_EQ(c().two_obj[0].kind, 3);
    editor.forget();
    bench.doing();

    drag({600, 300}, {650, 400});  // crashed in element_box
    EXPECT_EQ(c().dcjdq[0].x, 650);
    EXPECT_EQ(c().dcjdq[0].y, 400);

    const TwoObjRecord& unknown = c().two_obj[0];
    click(unknown.x, unknown.y);  // no box
    EXPECT_EQ(view().selected_kind, 0);
    click(unknown.x, unknown.y, MouseButton::Right);  // no menu
    EXPECT_TRUE(shell.menus.empty());
    click(t1(unknown).x, t1(unknown).y);  // no terminal
    EXPECT_FALSE(editor.wire_in_progress());
    EXPECT_FALSE(terminal_position(c(), unknown.term1_id));
    view().selected_kind = 3;
    view().current_index = 0;
    editor.properties();
    editor.repair();
    editor.double_click();
    editor.delete_selection();
    EXPECT_TRUE(shell.dialogs.empty());
    EXPECT_EQ(first_free(c().two_obj), 1);
}

// A two-terminal record holding a multi-terminal kind code names no record
// of that kind's table.
TEST_F(SelectionRules, KindOfAnotherTableIsNoElement) {
    place(kResistor, 300, 300);
    place(kRheostat, 700, 300);
    c().two_obj[0].kind = kRheostat;
    click(300, 300);
    EXPECT_EQ(view().selected_kind, 0);
    EXPECT_FALSE(element_in_use(c(), kResistor, 0));
    EXPECT_TRUE(element_in_use(c(), kRheostat, 0));
}

// A selection whose record is gone (the tables were emptied under it):
// every command leaves the tables alone and opens nothing.
TEST_F(SelectionRules, StaleSelectionActsOnNothing) {
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {{"switch", kSpstSwitch}, {"rheostat", kRheostat}, {"lamp", kLamp},
                          {"spdt switch", kSpdtSwitch}, {"relay", kRelay}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().reset_tables();
        place(k.kind, 400, 400);
        click(400, 400);
        ASSERT_EQ(view().selected_kind, k.kind);
        c().reset_tables();
        editor.properties();
        editor.repair();
        editor.double_click();
        EXPECT_TRUE(shell.dialogs.empty());
        EXPECT_EQ(bench.simulation().resolve_pending, 0);
        EXPECT_EQ(first_free(c().two_obj) + first_free(c().hdbzq) + first_free(c().ddszkg) + first_free(c().dcjdq), 0);
    }
}

// New and Open clear the selection, the wire selection and the drags: a
// Delete afterwards removes nothing of the new experiment.
TEST_F(SelectionRules, ForgetClearsTheSelection) {
    place(kSpstSwitch, 300, 300);
    const TwoObjRecord& a = c().two_obj[place(kResistor, 600, 300)];
    wire(t1(a), {{600, 500}}, t2(a));
    click(300, 300);
    click(600, 500);
    ASSERT_EQ(view().selected_kind, -1);
    ASSERT_EQ(view().wire_selected, 1);
    editor.press(MouseButton::Left, 300, 300);
    ASSERT_TRUE(editor.drag_active());

    const std::string other = experiment_bytes(c());
    ASSERT_TRUE(parse_experiment(c(), other, "other.ele").ok);
    editor.forget();
    EXPECT_EQ(view().selected_kind, 0);
    EXPECT_EQ(view().current_index, 0);
    EXPECT_EQ(view().wire_selected, 0);
    EXPECT_EQ(view().selected_wire, 0);
    EXPECT_FALSE(editor.drag_active());
    EXPECT_FALSE(editor.left_down());
    EXPECT_FALSE(editor.slider_drag());
    editor.delete_selection();
    editor.double_click();
    EXPECT_EQ(first_free(c().two_obj), 2);
    EXPECT_EQ(user_wires(), 1);
    EXPECT_EQ(c().two_obj[0].open, 1);
}

// The rheostat dialog's record stays free after New: Properties on the
// old selection opens nothing, so no slider can revive it.
TEST_F(SelectionRules, PropertiesAfterNewOpensNothing) {
    place(kRheostat, 400, 400);
    click(400, 420);
    ASSERT_EQ(view().selected_kind, kRheostat);
    c().reset_tables();
    editor.forget();
    editor.properties();
    EXPECT_TRUE(shell.dialogs.empty());
    EXPECT_EQ(c().hdbzq[0].used, 0);
}

// Starting a wire stores the wire's record index in current_index; Delete
// then must not take the element with that index.
TEST_F(SelectionRules, DeleteWithAWireOpenCancelsTheWire) {
    const TwoObjRecord& lamp = c().two_obj[place(kLamp, 300, 300)];
    const TwoObjRecord& r = c().two_obj[place(kResistor, 600, 300)];
    click(lamp.x, lamp.y);
    ASSERT_EQ(view().selected_kind, kLamp);
    click(t1(r).x, t1(r).y);
    ASSERT_TRUE(editor.wire_in_progress());
    EXPECT_EQ(view().current_index, 0);
    EXPECT_EQ(view().selected_kind, 0);
    click(500, 500);
    editor.delete_selection();
    EXPECT_FALSE(editor.wire_in_progress());
    EXPECT_EQ(first_free(c().two_obj), 2);
    EXPECT_EQ(user_wires(), 0);
    // Finishing a wire selects nothing either.
    wire(t1(r), {}, t2(lamp));
    ASSERT_EQ(user_wires(), 1);
    EXPECT_EQ(view().selected_kind, 0);
    editor.delete_selection();
    EXPECT_EQ(first_free(c().two_obj), 2);
}

// The element that carries the open wire's start goes while the wire is
// open: completing it makes no wire to nowhere.
TEST_F(SelectionRules, OpenWireLosesItsStart) {
    const Point start = t1(c().two_obj[place(kResistor, 300, 300)]);
    const Point end = t1(c().two_obj[place(kResistor, 600, 300)]);
    click(start.x, start.y);
    click(450, 450);
    ASSERT_TRUE(editor.wire_in_progress());
    c().two_obj[0].variant = 0;
    c().compact_two_obj();
    click(end.x, end.y);
    EXPECT_FALSE(editor.wire_in_progress());
    EXPECT_EQ(first_free(c().dianxian), 0);
}

// A wire whose end no terminal carries: drawing leaves that segment out, so
// the hit tests do too (they used to test a segment from (0, 0)).
TEST_F(SelectionRules, WireEndNoTerminalCarries) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 400, 400)];
    DianxianRecord& w = c().dianxian[0];
    w.state = kWireUser;
    w.end_a_id = 999;
    w.end_b_id = r.term1_id;
    const Point end = t1(r);
    bench.Draw_obj();
    click(end.x / 2, end.y / 2);
    EXPECT_EQ(view().wire_selected, 0);
    click(end.x / 2, end.y / 2, MouseButton::Right);
    EXPECT_TRUE(shell.menus.empty());
    // With a bend point the drawn segment to the terminal is hit.
    w.points[0] = {end.x - 100, end.y};
    w.point_count = 1;
    click(end.x - 50, end.y);
    EXPECT_EQ(view().wire_selected, 1);
    click(end.x - 50, end.y + 200);
    click(0, 0);
    EXPECT_EQ(view().wire_selected, 0);
}

// "对不起！您的电路太复杂了…" takes the button release: the slider drag ends
// before the box, so the next move brings no second box.
TEST_F(SelectionRules, TooComplexMessageEndsTheSliderDrag) {
    make_too_complex();
    place(kRheostat, 600, 700);
    const HdbzqRecord& h = c().hdbzq[0];
    const int s = h.x + static_cast<int>(60 * h.slider);
    editor.press(MouseButton::Left, s - 31, h.y - 13);
    ASSERT_TRUE(editor.slider_drag());
    editor.move(h.x - 20, h.y - 13);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], kTooComplexMessage);
    EXPECT_FALSE(editor.slider_drag());
    EXPECT_FALSE(editor.left_down());
    editor.move(h.x, h.y - 13);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(SelectionRules, TooComplexMessageEndsTheElementDrag) {
    make_too_complex();
    const TwoObjRecord& r = c().two_obj[0];
    editor.press(MouseButton::Left, r.x, r.y);
    ASSERT_TRUE(editor.drag_active());
    bench.simulation().resolve_pending = 1;
    bench.Timer1Timer();
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_FALSE(editor.drag_active());
    EXPECT_FALSE(editor.left_down());
}

}  // namespace
}  // namespace ampelora
