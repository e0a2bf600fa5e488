#pragma once
// What the canvas shows besides the tables: the selection, the current
// arrows toggle and the values on the apparatus. The main window owns it; the renderer only reads it.

namespace ampelora {

struct ViewState {
    int selected_kind = 0;  // ElementKind of the selected element, -1 bend point grabbed, 0 none
    int current_index = 0;  // index of the selected element in its table
    int wire_selected = 0;
    int selected_wire = 0;
    int show_current_direction = 0;
    int show_parameters = 0;  // "显示参数": values written on the apparatus
};

}  // namespace ampelora
