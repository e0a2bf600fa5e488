// Wiring: the open wire lives outside the table until it is completed, so
// the solver's temporary wires never touch it.
#include "editing/editor.h"

#include "editing/xor_marks.h"
#include "model/terminals.h"
#include "model/wiring.h"

namespace ampelora {

int Editor::do_creat_dianxian(int x, int y) {
    if (wire_in_progress_ == 0) {
        const int w = first_free(c_.dianxian);
        if (w >= kWireStartLimit) {
            bench_.shell().show_message(kWiresUsedUpMessage);
            return 0;
        }
        const auto terminal = terminal_at(c_, x, y);
        if (!terminal) return 0;
        // The open wire's record index is no element selection: Delete
        // must not take the element that happens to have this index.
        view_.current_index = w;
        view_.selected_kind = 0;
        open_wire_ = DianxianRecord{};
        open_wire_.end_a_id = terminal->id;
        do_found_lian1(x, y);
        return 1;
    }
    if (const auto terminal = terminal_at(c_, x, y)) {
        if (terminal->id == open_wire_.end_a_id) return 1;
        open_wire_.end_b_id = terminal->id;
        do_found_lian2();
        return 2;
    }
    if (open_wire_.point_count >= kMaxBendPoints) {
        cancel_wire();
        return 0;
    }
    const Point bend = snapped({x, y});
    open_wire_.points[open_wire_.point_count++] = bend;
    mark_point(bend);
    wire_anchor_ = bend;
    last_mouse_ = bend;
    return 1;
}

void Editor::mark_point(Point p) {
    xor_dot(bench_.canvas(), bench_.device_map(), p, bench_.shell().swatch_color());
    bench_.shell().canvas_changed();
}

void Editor::do_found_lian1(int x, int y) {
    wire_in_progress_ = 1;
    wire_start_ = {x, y};
    mark_point({x, y});
    wire_anchor_ = {x, y};
    last_mouse_ = {x, y};
}

void Editor::do_found_lian2() {
    // Nothing can fill wire records while a wire is open except the
    // solver's temporary wires, which are gone again after each pass.
    const int w = first_free(c_.dianxian);
    wire_in_progress_ = 0;
    view_.selected_kind = 0;
    // A start terminal that has gone since the press would leave a wire to
    // nowhere.
    if (w >= kDianxianCapacity || !terminal_position(c_, open_wire_.end_a_id)) {
        open_wire_ = DianxianRecord{};
        return;
    }
    DianxianRecord& record = c_.dianxian[w];
    record.end_a_id = open_wire_.end_a_id;
    record.end_b_id = open_wire_.end_b_id;
    record.points = open_wire_.points;
    record.point_count = open_wire_.point_count;
    complete_wire(c_, w, bench_.shell().swatch_color());
    open_wire_ = DianxianRecord{};
}

void Editor::cancel_wire() {
    wire_in_progress_ = 0;
    open_wire_ = DianxianRecord{};
}

bool Editor::drop_open_wire() {
    if (wire_in_progress_ != 1) return false;
    cancel_wire();
    bench_.Draw_obj();
    return true;
}

}  // namespace ampelora
