/*
 * Lets a test work the editor as a user does, by presses, moves and releases on a workbench with
 * loaded pictures. The helpers turn placing, dragging and wiring into such mouse calls, and the
 * test then reads the circuit and view they changed. Requests to the window end in the recording
 * shell, where they can be counted.
 */
#pragma once
// A bench with a recording shell and silent sound, as the window has one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/editor.h"

namespace ampelora {

struct RecordingShell : EditorShell {
    std::vector<std::string> messages;
    std::vector<std::string> warnings;
    std::vector<Point> menus;
    std::vector<int> dialogs;
    int tool_resets = 0;
    int color = 8404992;
    // What the user does in the dialog before it closes.
    std::function<void(int kind, int index)> in_dialog;
    void show_message(const std::string& t) override { messages.push_back(t); }
    void show_warning(const std::string& t) override { warnings.push_back(t); }
    void canvas_changed() override {}
    void open_properties(int kind, int index) override {
        dialogs.push_back(kind);
        // in_dialog may be left unset, and an empty std::function would throw when called.
        if (in_dialog) in_dialog(kind, index);
    }
    void tool_reset() override { ++tool_resets; }
    void context_menu(Point at) override { menus.push_back(at); }
    int swatch_color() const override { return color; }
};

class BenchTest : public ::testing::Test {
protected:
    BenchTest() : bench(shell, sound, AMPELORA_RUN_DIR), editor(bench) {
        bench.load_picture_set();
        bench.Draw_obj();
    }

    Circuit& c() { return bench.circuit(); }
    ViewState& view() { return bench.view(); }

    // Chooses the tool and clicks at (x, y); the index of the new record.
    int place(int kind, int x, int y) {
        c().current_tool = kind;
        click(x, y);
        // The index comes from the view after the click, so it refers to the table that belongs to
        // the kind.
        return view().current_index;
    }
    void click(int x, int y, MouseButton b = MouseButton::Left) {
        editor.press(b, x, y);
        editor.release(b, x, y);
    }
    void drag(Point from, Point to) {
        editor.press(MouseButton::Left, from.x, from.y);
        // The stop halfway gives the editor two moves, as in a real drag, and not one jump.
        editor.move((from.x + to.x) / 2, (from.y + to.y) / 2);
        editor.move(to.x, to.y);
        editor.release(MouseButton::Left, to.x, to.y);
    }
    // A wire by presses: start terminal, bend points, end terminal.
    void wire(Point from, std::initializer_list<Point> bends, Point to) {
        // from and to must lie on terminals, and each bend is one more click.
        click(from.x, from.y);
        for (Point p : bends) click(p.x, p.y);
        click(to.x, to.y);
    }
    static Point t1(const TwoObjRecord& t) { return {t.x + t.term1_off[1].dx, t.y + t.term1_off[1].dy}; }
    static Point t2(const TwoObjRecord& t) { return {t.x + t.term2_off[1].dx, t.y + t.term2_off[1].dy}; }
    // Internal wires share the table, so only records in state kWireUser are counted.
    int user_wires() {
        int n = 0;
        for (int i = 0, f = first_free(c().dianxian); i < f; ++i) n += c().dianxian[i].state == kWireUser;
        return n;
    }
    void settle() {
        // Solving can request another pass. The limit of ten ends the loop even if the requests
        // never stop.
        for (int i = 0; i < 10 && bench.simulation().resolve_pending == 1; ++i) bench.Timer1Timer();
    }

    // The order matters: members are built from top to bottom, the bench takes shell and sound,
    // and the editor takes the bench.
    RecordingShell shell;
    SilentSound sound;
    Workbench bench;
    Editor editor;
};

}  // namespace ampelora
