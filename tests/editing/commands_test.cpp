/*
 * Tries the editor's commands on small circuits built with clicks, then checks the tables, the
 * selection and the solved currents. Deleting closes the gap in a table, so later records move to
 * lower slots. A reference taken before a delete names a slot and may show another element
 * afterwards, which is why some values are copied first.
 */
#include <cmath>

#include "bench_fixture.h"
#include "model/kinds.h"

namespace ampelora {
namespace {

using Commands = BenchTest;

// Every table stays dense: no record in use after the first free one.
template <class Table>
bool dense(const Table& t) {
    // Code that walks a table up to its first free record would miss anything in use beyond it, so
    // a gap counts as damage.
    const int f = first_free(t);
    for (int i = f; i < static_cast<int>(t.size()); ++i)
        if (t[i].in_use()) return false;
    return true;
}

TEST_F(Commands, DeleteElementTakesItsWiresOnly) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    const TwoObjRecord& d = c().two_obj[place(kResistor, 500, 500)];
    wire(t1(b), {}, t1(d));      // 0: untouched
    wire(t2(a), {}, t1(b));      // 1
    wire(t2(b), {{600, 100}}, t2(d));  // 2: untouched
    wire(t1(a), {{100, 400}}, t2(d));  // 3
    wire(t1(a), {}, t2(a));      // 4
    // Copied as a number because d refers to slot 2, which is free once the delete has moved the
    // record to slot 1.
    const int d_t2 = d.term2_id;
    click(200, 200);
    ASSERT_EQ(view().selected_kind, kResistor);
    editor.delete_selection();
    EXPECT_EQ(view().selected_kind, 0);
    EXPECT_EQ(first_free(c().two_obj), 2);
    // Wires 1, 3 and 4 touch a, and the last of them does so at both ends. Wires 0 and 2 remain
    // and take slots 0 and 1.
    ASSERT_EQ(user_wires(), 2);
    // d now sits in slot 1, and the wire must still end at its first terminal.
    EXPECT_EQ(c().dianxian[0].end_b_id, c().two_obj[1].term1_id);
    EXPECT_EQ(c().dianxian[1].end_b_id, d_t2);
    EXPECT_TRUE(dense(c().dianxian));
    EXPECT_TRUE(dense(c().two_obj));
}

// A rheostat goes with its three internal wires and the wires on its posts.
TEST_F(Commands, DeleteRheostatAndMeter) {
    place(kRheostat, 300, 300);
    place(kVoltmeter, 700, 300);
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 600)];
    const HdbzqRecord& h = c().hdbzq[0];
    const Point post{h.x + h.seg[0].dx, h.y + h.seg[0].dy};
    wire(post, {}, t1(r));
    const MeterRecord& m = c().vbiao[0];
    wire(Point{m.x + m.neg_off.dx, m.y + m.neg_off.dy}, {}, t2(r));
    // Three internal wires of the rheostat, one record that comes with the voltmeter and the two
    // drawn here make 6.
    ASSERT_EQ(first_free(c().dianxian), 6);
    click(300, 300 + 20);
    ASSERT_EQ(view().selected_kind, kRheostat);
    editor.delete_selection();
    EXPECT_EQ(first_free(c().hdbzq), 0);
    // The rheostat takes its three internal wires and the one on its post: 6 - 4 = 2. The
    // voltmeter then takes the last two.
    EXPECT_EQ(first_free(c().dianxian), 2);
    click(700, 300);
    ASSERT_EQ(view().selected_kind, kVoltmeter);
    editor.delete_selection();
    EXPECT_EQ(first_free(c().vbiao), 0);
    EXPECT_EQ(first_free(c().dianxian), 0);
    EXPECT_EQ(first_free(c().two_obj), 1);
}

TEST_F(Commands, DeleteSelectedWireKeepsTheElementSelected) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {{350, 400}}, t1(b));
    click(500, 200);
    // A press on the segment selects the wire and keeps the element.
    click((t2(a).x + 350) / 2, (t2(a).y + 400) / 2);
    ASSERT_EQ(view().wire_selected, 1);
    EXPECT_EQ(view().selected_kind, kResistor);
    // With a wire and an element both selected, the wire goes first and the element keeps its
    // selection.
    editor.delete_selection();
    EXPECT_EQ(user_wires(), 0);
    EXPECT_EQ(view().wire_selected, 0);
    EXPECT_EQ(view().selected_kind, kResistor);
    EXPECT_EQ(first_free(c().two_obj), 2);
}

// A lamp burnt out by a 9 V battery is repaired and burns out again on the
// next passes; on 1.5 V it stays repaired.
TEST_F(Commands, RepairBurntLamp) {
    const TwoObjRecord& cell = c().two_obj[place(kDryCell, 200, 200)];
    const int il = place(kLamp, 400, 200);
    const TwoObjRecord& lamp = c().two_obj[il];
    wire(t2(cell), {}, t1(lamp));
    wire(t2(lamp), {{300, 300}}, t1(cell));
    // Sets the burnt state by hand. With the only loop broken, the solved current must be 0.
    c().two_obj[il].open = 1;
    bench.doing();
    EXPECT_NEAR(lamp.current, 0, 1e-12);
    click(400, 200);
    ASSERT_EQ(view().selected_kind, kLamp);
    editor.repair();
    // The repair takes effect in the currents only after the pending solve has run.
    settle();
    EXPECT_EQ(lamp.open, 0);
    // 1.5 V at 0.15 A means 10 ohm around the loop. The sign depends on how the wires were drawn,
    // so the size is compared.
    EXPECT_NEAR(std::fabs(lamp.current), 0.15, 1e-9);
}

TEST_F(Commands, RepairIgnoresOtherKinds) {
    const int i = place(kDiode, 300, 300);
    // The diode gets the same open mark as a burnt lamp, so only its kind can make repair pass it
    // over.
    c().two_obj[i].open = 1;
    click(300, 300);
    editor.repair();
    EXPECT_EQ(c().two_obj[i].open, 1);
}

TEST_F(Commands, DoubleClickThrowsSwitches) {
    const int s = place(kSpstSwitch, 300, 300);
    click(300, 300);
    // Cleared so that the 1 expected below can come only from the double click.
    bench.simulation().resolve_pending = 0;
    editor.double_click();
    EXPECT_EQ(c().two_obj[s].open, 0);
    EXPECT_EQ(bench.simulation().resolve_pending, 1);
    // The double click must not leave the button held, or the next move would count as a drag.
    EXPECT_FALSE(editor.left_down());
    editor.double_click();
    EXPECT_EQ(c().two_obj[s].open, 1);

    place(kSpdtSwitch, 600, 300);
    const struct {
        Point at;
        int position;
    } throws[] = {{{590, 310}, 1}, {{610, 310}, 2}, {{600, 280}, 0}};
    for (const auto& t : throws) {
        // double_click takes no position, so the click before it tells where. Relative to the
        // switch at (600, 300), lower left gives 1, lower right 2 and above 0.
        click(t.at.x, t.at.y);
        editor.double_click();
        EXPECT_EQ(c().ddszkg[0].position, t.position);
    }
}

TEST_F(Commands, PropertiesOnlyForKindsWithADialog) {
    place(kDigitalVoltmeter, 300, 300);
    place(kBell, 600, 300);
    click(300, 300);
    editor.properties();
    EXPECT_TRUE(shell.dialogs.empty());
    click(600, 300);
    editor.properties();
    ASSERT_EQ(shell.dialogs.size(), 1u);
    EXPECT_EQ(shell.dialogs[0], kBell);
}

TEST_F(Commands, RightClickSelectsAndOpensTheMenu) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {{350, 400}, {450, 400}}, t1(b));
    place(kRheostat, 300, 700);
    click(350, 400, MouseButton::Right);  // the bend point
    ASSERT_EQ(shell.menus.size(), 1u);
    EXPECT_EQ(view().wire_selected, 1);
    // Outside the rheostat's grab box but inside its menu box.
    click(300, 700 + 24, MouseButton::Right);
    ASSERT_EQ(shell.menus.size(), 2u);
    EXPECT_EQ(view().selected_kind, kRheostat);
    // Empty bench: no menu opens, so the count stays at 2.
    click(900, 900, MouseButton::Right);
    EXPECT_EQ(shell.menus.size(), 2u);
}

// Dragging the slider solves at every move: the current follows the slider.
TEST_F(Commands, SliderDragChangesTheMeter) {
    const TwoObjRecord& cell = c().two_obj[place(kDryCell, 200, 500)];
    const int im = place(kDigitalAmmeter, 500, 500);
    const TwoObjRecord& meter = c().two_obj[im];
    place(kRheostat, 400, 250);
    HdbzqRecord& h = c().hdbzq[0];
    // Works out a post from the record's position each time it is called.
    const auto post = [&](int k) { return Point{h.x + h.seg[k].dx, h.y + h.seg[k].dy}; };
    wire(t2(cell), {}, t1(meter));
    wire(t2(meter), {{600, 250}}, post(2));
    wire(post(0), {{150, 250}}, t1(cell));
    settle();
    const double before = meter.current;
    // The slider runs over 60 pixels, so its share of the way times 60 gives its place.
    const int s = h.x + static_cast<int>(60 * h.slider);
    editor.press(MouseButton::Left, s - 31, h.y - 13);
    ASSERT_TRUE(editor.slider_drag());
    // 12 of 60 pixels is 0.2. The -31 matches the offset of the press, and the y of 0 shows that
    // only x counts during the drag.
    editor.move(h.x - 31 + 12, 0);
    EXPECT_DOUBLE_EQ(h.slider, 0.2);
    // Copied at once, because meter is a reference and the next move changes its current.
    const double at_02 = meter.current;
    // Far beyond the end of the track, so the slider must stop at 1.
    editor.move(h.x + 100, 0);
    EXPECT_EQ(h.slider, 1.0);
    const double at_1 = meter.current;
    editor.release(MouseButton::Left, h.x + 100, 0);
    EXPECT_FALSE(editor.slider_drag());
    EXPECT_NE(before, at_02);
    EXPECT_NE(at_02, at_1);
    // Cell and meter lie in one loop, so they carry the same current, whatever its sign in each
    // record.
    EXPECT_NEAR(std::fabs(cell.current), std::fabs(meter.current), 1e-12);
}

}  // namespace
}  // namespace ampelora
