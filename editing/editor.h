#pragma once
// Editing on the canvas: presses, moves, releases and double-clicks in
// canvas pixels, and the commands on the selection. The window only
// translates its mouse events into these calls.
#include <optional>
#include <span>

#include "editing/clipboard_payload.h"
#include "editing/workbench.h"
#include "model/records.h"
#include "model/terminals.h"

namespace ampelora {

enum class MouseButton { Left, Right, Middle };

inline constexpr int kAqua = 16776960;
inline constexpr int kRubberBandColor = 16422550;

class Editor {
public:
    explicit Editor(Workbench& bench);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // TForm1::Image1MouseDown / Image1MouseMove / Image1MouseUp / Image1DblClick.
    void press(MouseButton button, int x, int y);
    void move(int x, int y);
    void release(MouseButton button, int x, int y);
    void double_click();

    void delete_selection();  // N6Click
    void repair();            // N1Click
    void properties();        // N8Click

    // The wire colour chosen in the colour dialog: the swatch takes it in the
    // window; a selected wire takes it here.
    void recolor_selected_wire(int color);

    // New and Open empty the tables: the selection, an open wire and every
    // drag or slider state end with them.
    void forget();
    // A modal box takes the button release: no drag may outlive it.
    void end_drags();

    // Undo first drops an open wire or a drag half done, if there is one;
    // otherwise undo and redo bring back the tables of the step before or
    // after exactly, select nothing and run a pass.
    void undo();
    void redo();
    bool can_undo() const;
    bool can_redo() const;

    // Copy takes the selected element, never a wire; none without one.
    std::optional<ElementPayload> copy() const;
    // Copy, then the element goes with its wires as Delete takes it.
    std::optional<ElementPayload> cut();
    // A copy at `at`, or offset from the original when there is no point;
    // the copy is selected. A full table refuses it as placement does.
    void paste(const ElementPayload& payload, std::optional<Point> at);

    // Placement, drops and new bend points on the grid.
    void set_snap_to_grid(bool on) { snap_to_grid_ = on; }
    bool snap_to_grid() const { return snap_to_grid_; }

    bool wire_in_progress() const { return wire_in_progress_ != 0; }
    // The wire being drawn, kept out of the table until it is completed.
    const DianxianRecord& open_wire() const { return open_wire_; }
    bool left_down() const { return left_down_ != 0; }
    bool drag_active() const { return drag_active_ != 0; }
    bool slider_drag() const { return slider_drag_ != 0; }
    int spdt_zone() const { return spdt_zone_; }


private:
    // The wiring step of a left press: 0 not wiring, 1 used, 2 completed.
    int do_creat_dianxian(int x, int y);
    void do_found_lian1(int x, int y);
    void do_found_lian2();
    void cancel_wire();
    // Delete and Undo with a wire open drop just that wire: true when they did.
    bool drop_open_wire();
    // After a step of the history nothing stays selected; a pass fills the read-outs again.
    void show_history_step();
    void mark_point(Point p);
    // The grab step: -1 bend point, the kind of a grabbed element, else 0.
    int find_obj_to_move(int x, int y);
    void place(int x, int y);
    void right_press(int x, int y);
    void right_release(int x, int y);
    void drag_outline(Point mouse);
    void remove_wires_on(std::span<const Terminal> terminals);
    // One undo step, when the experiment changed since the last one.
    void step();
    Point snapped(Point p) const;
    void redraw_marks();

    Workbench& bench_;
    Circuit& c_;
    ViewState& view_;

    int drag_active_ = 0;
    int slider_drag_ = 0;
    int slider_rheostat_ = 0;
    int left_down_ = 0;
    int wire_in_progress_ = 0;
    int spdt_zone_ = 0;
    int last_press_grabbed_ = 0;  // the last left press grabbed an element
    bool snap_to_grid_ = false;
    Point wire_start_;
    Point wire_anchor_;
    bool outline_shown_ = false;  // a drag outline follows the mouse
    Point last_mouse_;
    Point grab_offset_;
    DianxianRecord open_wire_;
};

}  // namespace ampelora
