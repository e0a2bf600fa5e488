/*
 * Drives the editor with simulated presses, moves and releases, then reads back the circuit
 * tables, the view's selection, the shell's recorded messages and the canvas bitmap. Most tests
 * place elements first and take terminal positions from their records, so later presses meet real
 * boxes, terminals and bend points. Solved values are read only after a timer tick, which works
 * off the pending solve that a finished wire leaves behind. Tests of the temporary marks compare
 * canvas snapshots, because XORed marks have to cancel exactly.
 */
#include <cmath>

#include "bench_fixture.h"
#include "editing/hit_tests.h"
#include "model/kinds.h"
#include "model/placement.h"
#include "model/terminals.h"
#include "solver/response.h"

namespace ampelora {
namespace {

using Editing = BenchTest;

// The typical road: a dry cell and a lamp, two wires, one tick.
TEST_F(Editing, CellAndLampLightAfterOneTick) {
    const int cell = place(kDryCell, 200, 200);
    const int lamp = place(kLamp, 400, 200);
    // Each placement puts the tool back to 0 through the shell, so two elements make two resets.
    EXPECT_EQ(c().current_tool, 0);
    EXPECT_EQ(shell.tool_resets, 2);
    const TwoObjRecord& C = c().two_obj[cell];
    const TwoObjRecord& L = c().two_obj[lamp];
    wire(t2(C), {{320, 140}}, t1(L));
    EXPECT_EQ(bench.simulation().resolve_pending, 1);
    wire(t2(L), {{400, 300}, {200, 300}}, t1(C));
    ASSERT_EQ(user_wires(), 2);
    EXPECT_EQ(c().dianxian[1].point_count, 2);
    EXPECT_GT(c().dianxian[1].current_id, L.current_id);

    bench.Timer1Timer();
    // The sign depends on which way round the loop is wired, so only magnitudes are compared. Cell
    // and lamp sit in one loop and must carry the same current.
    EXPECT_NEAR(std::fabs(L.current), 1.5 / L.r, 1e-9);
    EXPECT_NEAR(std::fabs(C.current), std::fabs(L.current), 1e-12);
    EXPECT_NEAR(std::fabs(L.v_term1 - L.v_term2), 1.5, 1e-9);
    // 0.225 W is below the default lamp's first glow step.
    EXPECT_EQ(lamp_picture(L, 1), 1);
    EXPECT_TRUE(shell.warnings.empty());
}

TEST_F(Editing, NineVoltBatteryLightsTheLamp) {
    const TwoObjRecord& B = c().two_obj[place(kNineVoltBattery, 200, 300)];
    const TwoObjRecord& L = c().two_obj[place(kLamp, 400, 300)];
    wire(t2(B), {{400, 200}}, t1(L));
    wire(t2(L), {{300, 420}}, t1(B));
    bench.Timer1Timer();
    // At 10 ohms the lamp takes 0.9 A from 9 V. That is 8.1 W, well past the first glow step which
    // the dry cell's 0.225 W does not reach.
    EXPECT_NEAR(std::fabs(L.current), 0.9, 1e-9);
    EXPECT_GT(lamp_picture(L, 1), 1);
    EXPECT_EQ(L.open, 0);
}

TEST_F(Editing, NoToolPlacesNothingAndClearsSelection) {
    place(kResistor, 300, 300);
    click(300, 300);
    EXPECT_EQ(view().selected_kind, kResistor);
    // A free press with tool 0 has to drop the selection and still leave the table with its one
    // resistor.
    click(700, 700);
    EXPECT_EQ(view().selected_kind, 0);
    EXPECT_EQ(first_free(c().two_obj), 1);
}

// A press on an element grabs it; the tool stays for the next free press.
TEST_F(Editing, GrabKeepsTheTool) {
    place(kResistor, 300, 300);
    c().current_tool = kLamp;
    // (310, 302) is 10 and 2 pixels off the centre, still inside the resistor's box, so the lamp
    // tool is not used up.
    click(310, 302);
    EXPECT_EQ(view().selected_kind, kResistor);
    EXPECT_EQ(c().current_tool, kLamp);
    EXPECT_EQ(first_free(c().two_obj), 1);
}

TEST_F(Editing, RefusedPlacementShowsItsMessageAndKeepsTheTool) {
    // These go straight into the table, one pixel apart around (50, 50) to (50, 98). The press at
    // (600, 600) is therefore free of them all, and what it meets is the exhausted stock, not a
    // grab.
    for (int i = 0; i < 49; ++i) place_element(c(), kRelay, 50, 50 + i);
    place(kRelay, 600, 600);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "实验室中的电磁继电器已经用完了。");
    EXPECT_EQ(c().current_tool, kRelay);
}

// The band is XORed: moving it back onto its anchor leaves only the marks.
TEST_F(Editing, RubberBandLeavesNoTrace) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    bench.Draw_obj();
    click(t1(r).x, t1(r).y);
    ASSERT_TRUE(editor.wire_in_progress());
    // Taken after the first press, so the start point's mark belongs to the expected picture. Back
    // on the anchor the band has no length and adds nothing to it.
    const QImage marked = bench.canvas().copy();
    editor.move(500, 420);
    EXPECT_NE(bench.canvas(), marked);
    editor.move(420, 100);
    editor.move(t1(r).x, t1(r).y);
    EXPECT_EQ(bench.canvas(), marked);
}

TEST_F(Editing, RightPressCancelsTheOpenWire) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    const QImage clean = bench.canvas().copy();
    click(t1(r).x, t1(r).y);
    click(200, 200);
    editor.move(250, 150);
    editor.press(MouseButton::Right, 600, 600);
    EXPECT_FALSE(editor.wire_in_progress());
    EXPECT_EQ(bench.canvas(), clean);
    editor.release(MouseButton::Right, 600, 600);
    // The open wire lives in the editor, not in the table, so cancelling it leaves no record to
    // clean up.
    EXPECT_EQ(first_free(c().dianxian), 0);
    // The next press on a terminal starts a new wire from scratch.
    wire(t1(r), {}, t2(r));
    ASSERT_EQ(user_wires(), 1);
    // The bend point at (200, 200) belonged to the cancelled wire and must not turn up in the new
    // one.
    EXPECT_EQ(c().dianxian[0].point_count, 0);
}

// The timer's pass while a wire is open fills wire records with its
// temporary wires; the open wire comes out unchanged.
TEST_F(Editing, OpenWireSurvivesAPass) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {}, t1(b));
    click(t2(b).x, t2(b).y);
    click(560, 300);
    click(150, 300);
    // The first wire left a solve pending. Without it the tick would have nothing to solve and the
    // test would prove little.
    ASSERT_EQ(bench.simulation().resolve_pending, 1);
    bench.Timer1Timer();
    EXPECT_EQ(editor.open_wire().point_count, 2);
    click(t1(a).x, t1(a).y);
    ASSERT_EQ(user_wires(), 2);
    const DianxianRecord& w = c().dianxian[1];
    EXPECT_EQ(w.point_count, 2);
    EXPECT_EQ(w.points[0].x, 560);
    EXPECT_EQ(w.points[1].x, 150);
    // End a is the terminal where the wire was started, end b the one where it was finished.
    EXPECT_EQ(w.end_a_id, b.term2_id);
    EXPECT_EQ(w.end_b_id, a.term1_id);
}

TEST_F(Editing, PressOnTheStartTerminalKeepsTheWireOpen) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    click(t1(r).x, t1(r).y);
    // One pixel beside the terminal still counts as the same terminal. A wire from a terminal to
    // itself is not completed, while one between the two terminals of the same resistor is.
    click(t1(r).x + 1, t1(r).y);
    EXPECT_TRUE(editor.wire_in_progress());
    click(t2(r).x, t2(r).y);
    EXPECT_EQ(user_wires(), 1);
}

TEST_F(Editing, HundredthBendPointAbandonsTheWire) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    click(t1(r).x, t1(r).y);
    // The 99 presses run along y = 700 from x = 600 to 698, clear of the resistor and its
    // terminals, so each one adds a bend point.
    for (int k = 0; k < 99; ++k) click(600 + k, 700);
    EXPECT_EQ(editor.open_wire().point_count, 99);
    click(20, 900);
    EXPECT_FALSE(editor.wire_in_progress());
    click(t2(r).x, t2(r).y);
    // The wire is gone, so this press on a terminal starts a new one instead of finishing the old
    // one. That is why no user wire exists yet.
    EXPECT_TRUE(editor.wire_in_progress());
    EXPECT_EQ(user_wires(), 0);
}

// With 498 wire records in use no wire starts: every left press shows the
// message and goes on to grab and placement.
TEST_F(Editing, WireTableNearlyFull) {
    const TwoObjRecord& r = c().two_obj[place(kResistor, 300, 300)];
    for (int i = 0; i < 498; ++i) {
        c().dianxian[i].state = kWireInternal;
        // Ids from 100000 up match no terminal of the resistor, so the filler wires take up
        // records without being tied to it.
        c().dianxian[i].end_a_id = c().dianxian[i].end_b_id = 100000 + i;
    }
    c().current_tool = kLamp;
    click(t1(r).x, t1(r).y);
    EXPECT_FALSE(editor.wire_in_progress());
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "实验室中的导线已经用完了。");
    EXPECT_EQ(view().selected_kind, kResistor);  // the press grabbed the resistor
    click(700, 700);
    EXPECT_EQ(shell.messages.size(), 2u);
    // The second press hits nothing, so after its message the lamp tool still places a lamp as the
    // second record.
    EXPECT_EQ(first_free(c().two_obj), 2);
}

// Overlapping boxes: two_obj comes first, then the multi-terminal tables.
TEST_F(Editing, OverlapGrabsInTableOrder) {
    c().current_tool = kVoltmeter;
    click(300, 300);
    place(kResistor, 600, 600);
    // The resistor is placed well away and moved afterwards, since a press inside the voltmeter's
    // box would have grabbed the voltmeter instead of placing anything.
    c().two_obj[0].x = 330;
    c().two_obj[0].y = 330;
    click(320, 325);
    EXPECT_EQ(view().selected_kind, kResistor);
    // The resistor now covers y from about 319 to 341, so (290, 280) lies in the voltmeter's box
    // alone.
    click(290, 280);
    EXPECT_EQ(view().selected_kind, kVoltmeter);
    // The voltmeter's box: (359, 353) inside, (360, 300) and (300, 354) not.
    const struct {
        Point at;
        bool inside;
    } edges[] = {{{359, 353}, true}, {{360, 300}, false}, {{300, 354}, false}};
    // With the resistor out of the way only the voltmeter can answer. Its box reaches 60 pixels
    // sideways and 54 down from (300, 300), with the right and bottom borders outside. A miss also
    // has to clear the selection left by the case before.
    c().two_obj[0].x = 900;
    for (const auto& e : edges) {
        click(e.at.x, e.at.y);
        EXPECT_EQ(view().selected_kind == kVoltmeter, e.inside) << e.at.x << "," << e.at.y;
    }
}

struct BendCase {
    int dx;
    bool grabbed;
};
class BendGrab : public BenchTest, public ::testing::WithParamInterface<BendCase> {};

// The reach is inclusive: 8 pixels to either side of the bend point at (350, 400) still grab it, 9
// do not. A selected kind of -1 stands for a wire.
TEST_P(BendGrab, WithinEightPixels) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {{350, 400}}, t1(b));
    editor.press(MouseButton::Left, 350 + GetParam().dx, 400);
    EXPECT_EQ(view().selected_kind == -1, GetParam().grabbed);
    editor.release(MouseButton::Left, 350 + GetParam().dx, 400);
}
INSTANTIATE_TEST_SUITE_P(Reach, BendGrab, ::testing::Values(BendCase{8, true}, BendCase{-8, true}, BendCase{9, false}));

TEST_F(Editing, BendPointFollowsTheMouse) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {{350, 400}, {400, 420}}, t1(b));
    drag({402, 421}, {450, 480});
    const DianxianRecord& w = c().dianxian[0];
    // The bend point jumps to the mouse itself: grabbed 2 pixels to the right of its place, it
    // ends at 450, not 448. Elements keep their grab offset instead.
    EXPECT_EQ(w.points[1].x, 450);
    EXPECT_EQ(w.points[1].y, 480);
    EXPECT_EQ(w.points[0].x, 350);
    EXPECT_EQ(view().wire_selected, 1);
    EXPECT_EQ(view().selected_kind, -1);
}

// Wires follow a moved element: their ends are looked up by id.
TEST_F(Editing, DraggedElementTakesItsWires) {
    const int ia = place(kResistor, 200, 200);
    const TwoObjRecord& a = c().two_obj[ia];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {{350, 400}}, t1(b));
    drag({205, 203}, {305, 503});
    // The grab was 5 and 3 pixels off the centre, and that offset is kept: (305, 503) less (5, 3)
    // gives (300, 500).
    EXPECT_EQ(a.x, 300);
    EXPECT_EQ(a.y, 500);
    EXPECT_FALSE(editor.drag_active());
    // End 1 of wire 0 is the end where the wire was started, here the second terminal of the moved
    // resistor.
    const auto end = wire_end_position(c(), 0, 1);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->x, t2(a).x);
    EXPECT_EQ(end->y, t2(a).y);
    EXPECT_EQ(c().dianxian[0].points[0].x, 350);
    EXPECT_EQ(bench.simulation().resolve_pending, 1);  // only from the wire
}

TEST_F(Editing, DropOutsideIsPulledBack) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    editor.press(MouseButton::Left, 200, 200);
    editor.move(-5, 300);
    editor.release(MouseButton::Left, -5, 300);
    EXPECT_EQ(a.x, 10);
    const int w = bench.canvas().width();
    editor.press(MouseButton::Left, 12, 300);
    editor.release(MouseButton::Left, w + 40, 300);
    // The mouse position is clamped to w - 10 first, then the grab offset of 12 - 10 = 2 is taken
    // off. Clamping the centre instead would give w - 10.
    EXPECT_EQ(a.x, w - 10 - 2);
}

// The drag outline is XORed too: back at the start, the canvas is as the
// press left it.
TEST_F(Editing, DragOutlineErasesItself) {
    place(kDryCell, 300, 300);
    editor.press(MouseButton::Left, 300, 300);
    bench.Draw_obj();
    // A move to the grab point after the redraw brings the canvas to the state that belongs to
    // this position. The way out and back has to reproduce exactly that.
    editor.move(300, 300);
    const QImage once = bench.canvas().copy();
    editor.move(400, 380);
    editor.move(300, 300);
    EXPECT_EQ(bench.canvas(), once);
    editor.release(MouseButton::Left, 300, 300);
}

TEST_F(Editing, SpdtZoneFromTheGrabPoint) {
    c().current_tool = kSpdtSwitch;
    click(400, 400);
    // Seen from the centre (400, 400), the press 20 above gives zone 0. Of the lower ones, left of
    // the centre gives 1, and the centre line itself counts as right and gives 2.
    const struct {
        Point at;
        int zone;
    } cases[] = {{{400, 380}, 0}, {{390, 395}, 1}, {{400, 395}, 2}, {{420, 420}, 2}};
    for (const auto& k : cases) {
        click(k.at.x, k.at.y);
        EXPECT_EQ(view().selected_kind, kSpdtSwitch);
        EXPECT_EQ(editor.spdt_zone(), k.zone) << k.at.x << "," << k.at.y;
    }
}

}  // namespace
}  // namespace ampelora
