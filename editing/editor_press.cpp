// The press: slider, wiring, grabbing, placement, in that order.
#include "editing/editor.h"

#include "editing/hit_tests.h"
#include "editing/xor_marks.h"
#include "model/canvas_point.h"
#include "model/kinds.h"
#include "model/placement.h"

namespace ampelora {

// Both hooks capture this, and c_ and view_ refer into the bench, so the bench must outlive the
// editor.
Editor::Editor(Workbench& bench) : bench_(bench), c_(bench.circuit()), view_(bench.view()) {
    bench_.set_before_modal_message([this] { end_drags(); });
    bench_.after_new_bitmap = [this] { redraw_marks(); };
}

// The hooks would otherwise call into a destroyed editor.
Editor::~Editor() {
    bench_.set_before_modal_message({});
    bench_.after_new_bitmap = nullptr;
}

// A new bitmap (another zoom) holds only the redraw: the marks that are up
// go on again, so the next move takes off exactly what is there.
void Editor::redraw_marks() {
    QImage& canvas = bench_.canvas();
    const DeviceMap& map = bench_.device_map();
    if (wire_in_progress_ == 1) {
        xor_dot(canvas, map, wire_start_, bench_.shell().swatch_color());
        for (int k = 0; k < open_wire_.point_count; ++k)
            xor_dot(canvas, map, open_wire_.points[k], bench_.shell().swatch_color());
        // The band runs between the same two points that the next move uses to erase it.
        xor_line(canvas, map, wire_anchor_, last_mouse_, kRubberBandColor, 2);
    }
    // A dragged bend point has kind -1 and no outline; an element has one only after the first
    // move of its drag.
    if (left_down_ == 1 && drag_active_ == 1 && outline_shown_ && view_.selected_kind > 0) {
        if (const auto box = element_box(c_, view_.selected_kind, view_.current_index)) {
            const auto [cx, cy] = snapped({last_mouse_.x - grab_offset_.x, last_mouse_.y - grab_offset_.y});
            xor_rectangle(canvas, map, cx - box->half.dx, cy - box->half.dy, cx + box->half.dx, cy + box->half.dy,
                          kAqua);
        }
    }
}

void Editor::press(MouseButton button, int x, int y) {
    // Drags and the wire selection end with any press, but selected_kind stays until a later step
    // changes it.
    drag_active_ = 0;
    slider_drag_ = 0;
    view_.wire_selected = 0;
    view_.selected_wire = 0;
    if (button == MouseButton::Right) {
        right_press(x, y);
        return;
    }
    if (button == MouseButton::Middle) {
        bench_.Draw_obj();
        return;
    }
    left_down_ = 1;
    last_press_grabbed_ = 0;
    // The slider goes first because its handle lies inside the rheostat's grab box: over the whole
    // travel it spans at most 38 pixels left to 35 right of the centre, within the box's 67, so
    // grabbing would win otherwise.
    if (const auto rheostat = slider_at(c_, x, y)) {
        slider_drag_ = 1;
        slider_rheostat_ = *rheostat;
        return;
    }
    // A result of 0 lets the press go on to grabbing and placement. A completed wire changes the
    // circuit, so it asks for a new solution before the step is stored.
    switch (do_creat_dianxian(x, y)) {
        case 1: return;
        case 2:
            bench_.simulation().resolve_pending = 1;
            step();
            return;
        default: break;
    }
    if (const int grabbed = find_obj_to_move(x, y); grabbed != 0) {
        // A bend point returns -1 and does not count, so a double-click on it opens no properties.
        last_press_grabbed_ = grabbed > 0 ? 1 : 0;
        bench_.Draw_obj();
        return;
    }
    const int tool = c_.current_tool;
    if (tool != 0 && find_kind(tool)) {
        const Point at = snapped({x, y});
        const PlacementResult placed = place_element(c_, tool, at.x, at.y);
        // After a refusal the tool stays chosen and no undo step is made.
        if (!placed.placed) {
            bench_.shell().show_message(placed.message);
            return;
        }
        view_.current_index = placed.index;
        bench_.shell().tool_reset();
        c_.current_tool = 0;
        bench_.Draw_obj();
        step();
        return;
    }
    bench_.Draw_obj();
}

int Editor::find_obj_to_move(int x, int y) {
    QImage& canvas = bench_.canvas();
    // Bend points come before elements, so one that lies over an element can still be grabbed. The
    // zone reaches 8 pixels each way.
    for (int w = 0, n = first_free(c_.dianxian); w < n; ++w) {
        const DianxianRecord& wire = c_.dianxian[w];
        if (wire.state != kWireUser) continue;
        for (int k = 0; k < wire.point_count && k < 100; ++k) {
            const Point p = clip_point(wire.points[k]);
            if (std::abs(x - p.x) < 9 && std::abs(y - p.y) < 9) {
                view_.wire_selected = 1;
                view_.selected_wire = w;
                drag_active_ = 1;
                view_.selected_kind = -1;
                view_.current_index = k;
                return -1;
            }
        }
    }
    if (const auto e = element_at(c_, x, y, BoxUse::Grab)) {
        view_.selected_kind = e->kind;
        view_.current_index = e->index;
        xor_rectangle(canvas, bench_.device_map(), e->centre.x - e->half.dx, e->centre.y - e->half.dy, e->centre.x + e->half.dx,
                      e->centre.y + e->half.dy, kAqua);
        bench_.shell().canvas_changed();
        last_mouse_ = {x, y};
        // Keeps the element from jumping to the mouse: centre 100 pressed at 112 gives offset 12,
        // and a drop at 150 puts the centre at 138.
        grab_offset_ = {x - e->centre.x, y - e->centre.y};
        drag_active_ = 1;
        outline_shown_ = false;
        // The zone becomes the switch position on a double-click. With the centre at (200, 100), y
        // 85 gives 0; at y 95, x 190 gives 1 and x 200 gives 2.
        if (e->kind == kSpdtSwitch) spdt_zone_ = y < e->centre.y - 10 ? 0 : (x < e->centre.x ? 1 : 2);
        return e->kind;
    }
    // Segments come last. A hit selects the wire but starts no drag, hence the 0.
    for (int w = 0, n = first_free(c_.dianxian); w < n; ++w) {
        if (c_.dianxian[w].state != kWireUser) continue;
        for (const auto& [a, b] : wire_segments(c_, w).segments) {
            if (!segment_hit({x, y}, a, b)) continue;
            view_.wire_selected = 1;
            view_.selected_wire = w;
            bench_.Draw_obj();
            return 0;
        }
    }
    view_.selected_kind = 0;
    return 0;
}

// The grab step is wanted for its selection; the drag it arms also needs left_down_, which a right
// press does not set.
void Editor::right_press(int x, int y) {
    if (find_obj_to_move(x, y) != 0) bench_.Draw_obj();
    if (wire_in_progress_ == 1) cancel_wire();
    bench_.Draw_obj();
}

void Editor::right_release(int x, int y) {
    for (int w = 0, n = first_free(c_.dianxian); w < n; ++w) {
        const DianxianRecord& wire = c_.dianxian[w];
        if (wire.state != kWireUser) continue;
        const WireSegments s = wire_segments(c_, w);
        for (std::size_t i = 0; i < s.segments.size(); ++i) {
            const auto& [a, b] = s.segments[i];
            // Only segments between two bends get this extra zone of 3 pixels round their later
            // end; those before between_from run to a terminal.
            const bool near_bend = i >= s.between_from && std::abs(x - b.x) < 4 && std::abs(y - b.y) < 4;
            if (!segment_hit({x, y}, a, b) && !near_bend) continue;
            view_.wire_selected = 1;
            view_.selected_wire = w;
            bench_.Draw_obj();
            bench_.shell().context_menu({x, y});
            return;
        }
    }
    // Of several boxes under the mouse, the first in grab order is taken.
    if (const auto e = element_at(c_, x, y, BoxUse::Menu)) {
        view_.selected_kind = e->kind;
        view_.current_index = e->index;
        bench_.shell().context_menu({x, y});
    }
    left_down_ = 0;
}

// Indexes into the tables go back to zero because the rows behind them may be replaced. Nothing is
// redrawn here.
void Editor::forget() {
    end_drags();
    slider_rheostat_ = 0;
    spdt_zone_ = 0;
    grab_offset_ = {};
    cancel_wire();
    view_.selected_kind = 0;
    view_.current_index = 0;
    view_.wire_selected = 0;
    view_.selected_wire = 0;
}

// An open wire survives this, since drawing one does not need the button held.
void Editor::end_drags() {
    drag_active_ = 0;
    slider_drag_ = 0;
    left_down_ = 0;
}

}  // namespace ampelora
