// Undo and redo of every kind of step, driven through the editor as the
// window drives it; the tables must come back exactly, ids included.
#include <functional>
#include <string>

#include "bench_fixture.h"
#include "editing/grid.h"
#include "files/experiment_file.h"
#include "model/kinds.h"
#include "model/parameters.h"
#include "model/terminals.h"

namespace ampelora {
namespace {

// Everything a step may change: the file the tables make, ids included.
using Tables = std::string;

class Undo : public BenchTest {
public:
    // The steps of the table below act through these.
    using BenchTest::bench;
    using BenchTest::c;
    using BenchTest::click;
    using BenchTest::drag;
    using BenchTest::editor;
    using BenchTest::place;
    using BenchTest::shell;
    using BenchTest::t1;
    using BenchTest::t2;
    using BenchTest::wire;

    Tables tables() { return experiment_bytes(c()); }
    UndoHistory& history() { return bench.history(); }

    // A cell and a lamp in a loop, a fuse, both switches and a rheostat,
    // solved and taken as the start of the history.
    void lab() {
        cell = place(kDryCell, 200, 200);
        lamp = place(kLamp, 420, 200);
        wire(t2(c().two_obj[cell]), {{320, 120}}, t1(c().two_obj[lamp]));
        wire(t2(c().two_obj[lamp]), {}, t1(c().two_obj[cell]));
        spst = place(kSpstSwitch, 300, 450);
        place(kSpdtSwitch, 650, 450);
        place(kRheostat, 400, 700);
        place(kResistanceBox, 800, 200);
        settle();
        history().start(c());
    }
    void press_slider(int to_x) {
        const HdbzqRecord& h = c().hdbzq[0];
        const int s = h.x + static_cast<int>(60 * h.slider);
        editor.press(MouseButton::Left, s - 31, h.y - 13);
        editor.move(to_x, h.y);
        editor.move(to_x + 7, h.y);
        editor.release(MouseButton::Left, to_x + 7, h.y);
    }
    void throw_switch(int x, int y) {
        click(x, y);
        editor.double_click();
    }

    int cell = 0, lamp = 0, spst = 0;
};

struct StepCase {
    const char* name;
    std::function<void(Undo&)> act;
    std::function<void(Undo&)> before = {};  // the state the step starts from, beyond the lab
};

class EveryStep : public Undo, public ::testing::WithParamInterface<StepCase> {};

// Each step: one history step; undo gives the tables before, redo after.
TEST_P(EveryStep, UndoAndRedoRestoreTheTablesExactly) {
    lab();
    if (GetParam().before) {
        GetParam().before(*this);
        history().start(c());
    }
    const Tables before = tables();
    GetParam().act(*this);
    settle();
    const Tables after = tables();
    ASSERT_NE(after, before);
    ASSERT_EQ(history().undo_steps(), 1u);
    ASSERT_TRUE(editor.can_undo());
    editor.undo();
    EXPECT_EQ(tables(), before);
    EXPECT_FALSE(editor.can_undo());
    EXPECT_EQ(view().selected_kind, 0);
    ASSERT_TRUE(editor.can_redo());
    editor.redo();
    settle();
    EXPECT_EQ(tables(), after);
    EXPECT_FALSE(editor.can_redo());
}

const StepCase kSteps[] = {
    {"Placing", [](Undo& t) { t.place(kResistor, 900, 600); }},
    {"FinishingAWire",
     [](Undo& t) { t.wire(Undo::t1(t.c().two_obj[t.spst]), {{260, 560}}, Undo::t2(t.c().two_obj[t.spst])); }},
    {"MovingAnElement", [](Undo& t) { t.drag({420, 200}, {470, 260}); }},
    {"MovingABendPoint", [](Undo& t) { t.drag({320, 120}, {340, 90}); }},
    {"MovingASlider", [](Undo& t) { t.press_slider(380); }},
    {"DeletingAnElement",
     [](Undo& t) {
         t.click(420, 200);
         t.editor.delete_selection();
     }},
    {"DeletingAWire",
     [](Undo& t) {
         t.click(320, 120, MouseButton::Right);
         t.editor.delete_selection();
     }},
    {"Repairing",
     [](Undo& t) {
         t.click(420, 200);
         t.editor.repair();
     },
     [](Undo& t) { t.c().two_obj[t.lamp].open = 1; }},  // burnt out before
    {"DialogOk",
     [](Undo& t) {
         t.shell.in_dialog = [&t](int, int i) { lamp_max_current(t.c().two_obj[i]) = 0.5; };
         t.click(420, 200);
         t.editor.properties();
     }},
    {"LiveRheostatDialog",
     [](Undo& t) {
         t.shell.in_dialog = [&t](int, int i) {
             for (double s : {0.1, 0.2, 0.3}) {
                 t.c().hdbzq[i].slider = s;
                 t.bench.doing();
             }
         };
         t.click(400, 720);
         t.editor.properties();
     }},
    {"LiveResistanceBoxDialog",
     [](Undo& t) {
         t.shell.in_dialog = [&t](int, int i) {
             for (double r : {999990.0, 999980.0}) {
                 t.c().two_obj[i].r = r;
                 t.bench.doing();
             }
         };
         t.click(800, 200);
         t.editor.properties();
     }},
    {"DoubleClickOpensTheDialog",
     [](Undo& t) {
         t.shell.in_dialog = [&t](int, int i) { lamp_rated_power(t.c().two_obj[i]) = 2.0; };
         t.click(420, 200);
         t.editor.double_click();
     }},
    {"ThrowingTheSpstSwitch", [](Undo& t) { t.throw_switch(300, 450); }},
    {"ThrowingTheSpdtSwitch", [](Undo& t) { t.throw_switch(635, 460); }},
    {"RecolouringAWire",
     [](Undo& t) {
         t.click(320, 120);
         t.editor.recolor_selected_wire(0x00FF00);
     }},
    {"Pasting",
     [](Undo& t) {
         t.click(400, 720);
         const auto payload = t.editor.copy();
         ASSERT_TRUE(payload);
         t.editor.paste(*payload, std::nullopt);
     }},
    {"Cutting",
     [](Undo& t) {
         t.click(420, 200);
         ASSERT_TRUE(t.editor.cut());
     }},
};

INSTANTIATE_TEST_SUITE_P(Steps, EveryStep, ::testing::ValuesIn(kSteps),
                         [](const auto& step) { return std::string(step.param.name); });

// What changes nothing makes no step: a selecting click, a press and
// release on an element, Delete of nothing, a cancelled dialog.
TEST_F(Undo, NothingChangedIsNoStep) {
    lab();
    click(420, 200);
    click(900, 900);
    editor.delete_selection();
    click(420, 200);
    editor.properties();
    drag({420, 200}, {420, 200});
    EXPECT_EQ(history().undo_steps(), 0u);
    EXPECT_FALSE(history().modified());
}

// Many steps back to the empty canvas, and forward again to the same file.
TEST_F(Undo, TheWholeRoadBackAndForth) {
    const Tables empty = tables();
    cell = place(kDryCell, 200, 200);
    lamp = place(kLamp, 420, 200);
    wire(t2(c().two_obj[cell]), {{320, 120}}, t1(c().two_obj[lamp]));
    wire(t2(c().two_obj[lamp]), {}, t1(c().two_obj[cell]));
    settle();
    drag({420, 200}, {460, 300});
    place(kResistor, 700, 500);
    click(700, 500);
    editor.delete_selection();
    settle();
    const Tables end = tables();
    int steps = 0;
    while (editor.can_undo()) {
        editor.undo();
        ++steps;
    }
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(tables(), empty);
    while (editor.can_redo()) editor.redo();
    settle();
    EXPECT_EQ(tables(), end);
}

// A new step after an undo drops what could be redone; an undo back to
// the saved state is no longer a change.
TEST_F(Undo, NewStepDropsRedoAndSavedStateCounts) {
    place(kResistor, 200, 200);
    history().mark_saved();
    EXPECT_FALSE(history().modified());
    place(kResistor, 500, 200);
    EXPECT_TRUE(history().modified());
    editor.undo();
    EXPECT_FALSE(history().modified());
    place(kLamp, 500, 500);
    EXPECT_FALSE(editor.can_redo());
    EXPECT_TRUE(history().modified());
    editor.undo();
    EXPECT_FALSE(history().modified());
}

// Undo while a wire is open drops only the wire; during a drag it puts the
// element back where the drag began.
TEST_F(Undo, BreaksOffWhatIsHalfDone) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    click(t2(a).x, t2(a).y);
    click(300, 300);
    ASSERT_TRUE(editor.wire_in_progress());
    EXPECT_TRUE(editor.can_undo());
    editor.undo();
    EXPECT_FALSE(editor.wire_in_progress());
    EXPECT_EQ(first_free(c().two_obj), 2);
    editor.press(MouseButton::Left, 500, 200);
    editor.move(600, 400);
    editor.release(MouseButton::Left, 600, 400);
    editor.press(MouseButton::Left, 600, 400);
    editor.move(700, 600);
    editor.undo();
    EXPECT_EQ(b.x, 600);
    editor.release(MouseButton::Left, 700, 600);
    EXPECT_EQ(b.x, 600);
    editor.undo();
    EXPECT_EQ(b.x, 500);
}

// Hundreds of moves on a full table stay cheap: the unchanged records are
// shared between the snapshots.
TEST_F(Undo, ManyStepsInBoundedMemory) {
    for (int i = 0; i < kPlaceLimitLarge; ++i) place(kResistor, 50 + (i % 20) * 55, 50 + (i / 20) * 60);
    for (int i = 0; i + 1 < kPlaceLimitLarge; i += 2) {
        DianxianRecord& w = c().dianxian[first_free(c().dianxian)];
        w.end_a_id = c().two_obj[i].term2_id;
        w.end_b_id = c().two_obj[i + 1].term1_id;
        w.point_count = 2;
        w.state = kWireUser;
        w.current_id = c().new_id();
    }
    history().start(c());
    const Tables first = tables();
    const std::size_t start_bytes = history().bytes();
    for (int k = 0; k < 300; ++k) {
        c().two_obj[k % kPlaceLimitLarge].x += 1;
        ASSERT_TRUE(history().commit(c()));
    }
    EXPECT_EQ(history().undo_steps(), 300u);
    // A step holds a pointer per record and the one record it changed.
    EXPECT_LT(history().bytes() - start_bytes, 300u * 8 * 1024);
    while (history().undo(c())) {
    }
    EXPECT_EQ(tables(), first);

    for (int k = 0; k < 1100; ++k) {
        c().two_obj[0].y += 1;
        history().commit(c());
    }
    EXPECT_EQ(history().undo_steps(), UndoHistory::kMaxSteps);
}

// An undone placement's ids are not handed out again.
TEST_F(Undo, IdsAreNeverHandedOutTwice) {
    const int first = c().two_obj[place(kResistor, 200, 200)].current_id;
    editor.undo();
    EXPECT_EQ(first_free(c().two_obj), 0);
    EXPECT_GT(c().two_obj[place(kResistor, 200, 200)].term1_id, first);
}

TEST(UndoBudget, KeepsTheLeastNumberOfStepsWhateverTheBudget) {
    auto c = std::make_unique<Circuit>();
    place_element(*c, kResistor, 100, 100);
    UndoHistory history(1);
    history.start(*c);
    for (int k = 0; k < 250; ++k) {
        c->two_obj[0].x = 200 + k;
        history.commit(*c);
    }
    EXPECT_EQ(history.undo_steps(), UndoHistory::kMinSteps);
}

// A copy keeps every stored field except its place and ids; the ids are
// new and the copy stands 20 px further right and down.
TEST_F(Undo, PasteGivesNewIdsAndKeepsTheRest) {
    c().current_tool = kRheostat;
    click(400, 300);
    HdbzqRecord& h = c().hdbzq[0];
    h.r_total = 20;
    h.slider = 0.3;
    h.r_coil1 = 6;
    h.r_coil2 = 14;
    h.name = "\xB1\xE4";
    click(400, 320);
    const auto payload = editor.copy();
    ASSERT_TRUE(payload);
    const int wires = first_free(c().dianxian);
    editor.paste(*payload, std::nullopt);
    ASSERT_EQ(first_free(c().hdbzq), 2);
    const HdbzqRecord& copy = c().hdbzq[1];
    EXPECT_EQ(view().selected_kind, kRheostat);
    EXPECT_EQ(view().current_index, 1);
    EXPECT_EQ(copy.x, 420);
    EXPECT_EQ(copy.y, 320 - 20 + 20);
    EXPECT_EQ(copy.r_total, 20);
    EXPECT_EQ(copy.slider, 0.3);
    EXPECT_EQ(copy.r_coil2, 14);
    EXPECT_EQ(copy.name, h.name);
    EXPECT_GT(copy.seg[0].end_a_id, h.seg_current_id[3]);
    EXPECT_EQ(first_free(c().dianxian), wires + 3);  // its own internal wires
    editor.paste(*payload, Point{700, 650});
    EXPECT_EQ(c().hdbzq[2].x, 700);
    EXPECT_EQ(c().hdbzq[2].y, 650);
}

// Wires are not copied; a full table refuses the paste with its message.
TEST_F(Undo, PasteLimitsAndWires) {
    const TwoObjRecord& a = c().two_obj[place(kResistor, 200, 200)];
    const TwoObjRecord& b = c().two_obj[place(kResistor, 500, 200)];
    wire(t2(a), {{350, 350}}, t1(b));
    click(350, 350);
    ASSERT_EQ(view().wire_selected, 1);
    view().selected_kind = 0;
    EXPECT_FALSE(editor.copy());
    click(200, 200);
    const auto payload = editor.copy();
    ASSERT_TRUE(payload);
    for (int k = 0; first_free(c().two_obj) < kPlaceLimitLarge; ++k) place(kLamp, 40 + k % 25 * 45, 450 + k / 25 * 55);
    const std::size_t steps = history().undo_steps();
    editor.paste(*payload, std::nullopt);
    ASSERT_FALSE(shell.messages.empty());
    EXPECT_EQ(shell.messages.back(), "实验室中的电阻已经用完了。");
    EXPECT_EQ(history().undo_steps(), steps);
}

TEST(ClipboardPayload, RoundTripAndDamagedBytes) {
    auto c = std::make_unique<Circuit>();
    place_element(*c, kRelay, 300, 300);
    c->dcjdq[0].coil_r = -0.0;
    c->dcjdq[0].pulled_in = 1;
    const auto payload = copy_element(*c, kRelay, 0);
    ASSERT_TRUE(payload);
    const std::string bytes = encode_payload(*payload);
    const auto back = decode_payload(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, kRelay);
    EXPECT_EQ(back->centre.x, 300);
    EXPECT_EQ(back->record, payload->record);
    PlacementResult placed = paste_element(*c, *back, {500, 500});
    ASSERT_TRUE(placed.placed);
    EXPECT_TRUE(std::signbit(c->dcjdq[1].coil_r));
    EXPECT_EQ(c->dcjdq[1].pulled_in, 1);

    EXPECT_FALSE(copy_element(*c, kRelay, 2));     // free record
    EXPECT_FALSE(copy_element(*c, kResistor, 0));  // no resistor there
    const std::string cut_short = bytes.substr(0, bytes.size() - 1);
    std::string other_kind = bytes;
    other_kind[std::string("AMPELORA-ELEMENT 1\n").size()] = 3;  // no kind 3
    for (const std::string& bad : {std::string(), std::string("AMPELORA"), cut_short, other_kind, bytes + "x"})
        EXPECT_FALSE(decode_payload(bad)) << bad.size();
}

TEST(Grid, NearestLine) {
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 10}, {14, 10}, {15, 20}, {-4, 0}, {-5, 0}, {-6, -10}, {1234, 1230}};
    for (const auto& [v, line] : cases) EXPECT_EQ(grid_line(v), line) << v;
}

// With the grid on, placement, drops and new bend points land on it; the
// hit tests still use the mouse point.
TEST_F(Undo, GridSnapsPlacementDropsAndBendPoints) {
    editor.set_snap_to_grid(true);
    const TwoObjRecord& a = c().two_obj[place(kResistor, 203, 198)];
    EXPECT_EQ(a.x, 200);
    EXPECT_EQ(a.y, 200);
    const TwoObjRecord& b = c().two_obj[place(kResistor, 507, 204)];
    drag({515, 204}, {541, 262});  // grabbed 5 px right of the centre, 4 below
    EXPECT_EQ(b.x, 540);
    EXPECT_EQ(b.y, 260);
    wire(t2(a), {{333, 347}}, t1(b));
    EXPECT_EQ(c().dianxian[0].points[0].x, 330);
    EXPECT_EQ(c().dianxian[0].points[0].y, 350);
    editor.set_snap_to_grid(false);
    EXPECT_EQ(c().two_obj[place(kResistor, 203, 598)].x, 203);
}

}  // namespace
}  // namespace ampelora
