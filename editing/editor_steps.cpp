// Undo and redo, copy, cut and paste, and the grid.
#include "editing/editor.h"

#include "editing/grid.h"

namespace ampelora {

namespace {

// Where a paste puts the copy without a point: right of and below the original.
constexpr int kPasteOffset = 20;

}  // namespace

// The circuit is stored as it stands, so this call belongs after the last write of a change.
void Editor::step() { bench_.history().commit(c_); }

// With the grid on, 14 becomes 10 and 15 becomes 20.
Point Editor::snapped(Point p) const {
    if (!snap_to_grid_) return p;
    return {grid_line(p.x), grid_line(p.y)};
}

// An open wire counts as something to undo even with an empty history.
bool Editor::can_undo() const { return wire_in_progress_ == 1 || bench_.history().can_undo(); }
bool Editor::can_redo() const { return bench_.history().can_redo(); }

void Editor::undo() {
    if (drop_open_wire()) return;
    // Must be read before forget() clears these flags.
    const bool half_done = left_down_ == 1 && (drag_active_ == 1 || slider_drag_ == 1);
    forget();
    // A half-done drag has no step of its own yet, so the tables are reverted instead of going
    // back one step further.
    if (half_done)
        bench_.history().revert(c_);
    else if (!bench_.history().undo(c_))
        return;
    show_history_step();
}

void Editor::show_history_step() {
    view_.selected_kind = 0;
    view_.wire_selected = 0;
    view_.selected_wire = 0;
    bench_.doing();
}

// An open wire or a drag ends here even when there is nothing to redo.
void Editor::redo() {
    forget();
    if (!bench_.history().redo(c_)) return;
    show_history_step();
}

std::optional<ElementPayload> Editor::copy() const {
    // Shuts out both 0, no selection, and -1, a held bend point.
    if (view_.selected_kind <= 0) return std::nullopt;
    return copy_element(c_, view_.selected_kind, view_.current_index);
}

std::optional<ElementPayload> Editor::cut() {
    // The copy must come first, as deleting frees the row and compacts the table.
    auto payload = copy();
    if (!payload) return std::nullopt;
    view_.wire_selected = 0;  // Delete would take the wire instead
    delete_selection();
    return payload;
}

void Editor::paste(const ElementPayload& payload, std::optional<Point> at) {
    // An original at (103, 60) aims at (123, 80), or (120, 80) with the grid on.
    const Point where = snapped(at.value_or(Point{payload.centre.x + kPasteOffset, payload.centre.y + kPasteOffset}));
    const PlacementResult placed = paste_element(c_, payload, where);
    if (!placed.placed) {
        // An unknown kind is refused without a text, and then no box opens.
        if (!placed.message.empty()) bench_.shell().show_message(placed.message);
        return;
    }
    view_.selected_kind = payload.kind;
    view_.current_index = placed.index;
    view_.wire_selected = 0;
    bench_.Draw_obj();
    step();
}

}  // namespace ampelora
