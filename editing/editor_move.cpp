// Mouse moves and releases: the slider drag, the rubber band, the drag
// outline and the drop.
#include "editing/editor.h"

#include "editing/hit_tests.h"
#include "editing/xor_marks.h"
#include "model/kinds.h"

namespace ampelora {

void Editor::move(int x, int y) {
    // The rheostat can leave the table during a drag; the drag then ends instead of writing to a
    // row that is no longer in use.
    if (slider_drag_ == 1 && !element_in_use(c_, kRheostat, slider_rheostat_)) slider_drag_ = 0;
    if (slider_drag_ == 1) {
        HdbzqRecord& h = c_.hdbzq[slider_rheostat_];
        h.slider = slider_value(h.x, x);
        // Moves only run a pass; the undo step waits for the release, so a whole slide is one
        // step.
        bench_.drag_pass();
        return;
    }
    QImage& canvas = bench_.canvas();
    if (wire_in_progress_ == 1) {
        // An XOR line drawn twice vanishes: the first call takes off the band to the old mouse
        // point, the second draws the new one.
        xor_line(canvas, bench_.device_map(), wire_anchor_, last_mouse_, kRubberBandColor, 2);
        xor_line(canvas, bench_.device_map(), wire_anchor_, {x, y}, kRubberBandColor, 2);
        last_mouse_ = {x, y};
        bench_.shell().canvas_changed();
    }
    if (left_down_ == 1 && drag_active_ == 1) {
        // A kind of -1 means a bend point is held, and current_index is then its place in the
        // wire's points.
        if (view_.selected_kind == -1) {
            if (!user_wire_in_use(c_, view_.selected_wire)) return;
            DianxianRecord& wire = c_.dianxian[view_.selected_wire];
            if (view_.current_index >= 0 && view_.current_index < 100) wire.points[view_.current_index] = {x, y};
            bench_.Draw_obj();
        } else if (view_.selected_kind != 0) {
            drag_outline({x, y});
        }
    }
}

void Editor::drag_outline(Point mouse) {
    const auto box = element_box(c_, view_.selected_kind, view_.current_index);
    if (!box) return;
    QImage& canvas = bench_.canvas();
    const auto outline = [&](Point at) {
        // The outline uses the same offset and snapping as the drop, so it shows where the element
        // will land: mouse 123 with offset 4 gives 119, on the grid 120.
        const auto [cx, cy] = snapped({at.x - grab_offset_.x, at.y - grab_offset_.y});
        xor_rectangle(canvas, bench_.device_map(), cx - box->half.dx, cy - box->half.dy, cx + box->half.dx,
                      cy + box->half.dy, kAqua);
    };
    outline(last_mouse_);
    outline(mouse);
    last_mouse_ = mouse;
    outline_shown_ = true;
    bench_.shell().canvas_changed();
}

void Editor::release(MouseButton button, int x, int y) {
    const bool slid = slider_drag_ == 1;
    slider_drag_ = 0;
    if (slid) step();
    if (button == MouseButton::Right) {
        right_release(x, y);
        return;
    }
    // Read before left_down_ and drag_active_ are cleared below, because the step at the end still
    // depends on it.
    const bool dropped = view_.selected_kind != 0 && left_down_ == 1 && drag_active_ == 1;
    if (dropped) {
        drag_active_ = 0;
        const QSize canvas = bench_.canvas_size();
        // The mouse point is clamped, not the centre: on a canvas 800 wide, a release at x 900
        // counts as 790, and the grab offset comes off after that.
        if (x <= 0) x = 10;
        if (y <= 0) y = 10;
        if (x >= canvas.width()) x = canvas.width() - 10;
        if (y >= canvas.height()) y = canvas.height() - 10;
        // A bend point needs nothing here, as the moves have already written it.
        if (view_.selected_kind != -1 && element_in_use(c_, view_.selected_kind, view_.current_index)) {
            const CentreRef centre = element_centre(c_, view_.selected_kind, view_.current_index);
            if (centre.x) {
                const Point at = snapped({x - grab_offset_.x, y - grab_offset_.y});
                *centre.x = at.x;
                *centre.y = at.y;
            }
        }
    }
    left_down_ = 0;
    // With a wire open the redraw is left out, so its XOR marks stay for the next move to take
    // off.
    if (wire_in_progress_ != 1) bench_.Draw_obj();
    if (dropped) step();
}

}  // namespace ampelora
