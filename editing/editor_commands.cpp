// The commands on the selection: Delete, Repair, Properties, the switch
// throw of the double-click and the recolouring of a selected wire.
#include <algorithm>

#include "editing/editor.h"
#include "editing/hit_tests.h"
#include "model/kinds.h"

namespace ampelora {

void Editor::remove_wires_on(std::span<const Terminal> terminals) {
    const auto bound = [&](int id) {
        return std::any_of(terminals.begin(), terminals.end(), [id](const Terminal& t) { return t.id == id; });
    };
    for (int i = 0; i < kDianxianCapacity && c_.dianxian[i].state != kWireFree;) {
        DianxianRecord& w = c_.dianxian[i];
        if (bound(w.end_a_id) || bound(w.end_b_id)) {
            w.state = kWireFree;
            c_.compact_wires();
            continue;  // the next wire has moved into index i
        }
        ++i;
    }
}

void Editor::delete_selection() {
    // The open wire is what the user is working on: Delete drops it.
    if (drop_open_wire()) return;
    if (view_.wire_selected == 1) {
        if (user_wire_in_use(c_, view_.selected_wire)) {
            c_.dianxian[view_.selected_wire].state = kWireFree;
            c_.compact_wires();
        }
        view_.wire_selected = 0;
        bench_.doing();
        step();
        return;
    }
    const int kind = view_.selected_kind;
    const int i = view_.current_index;
    const KindInfo* info = find_kind(kind);
    if (info && element_in_use(c_, kind, i)) {
        // The wires on the record's terminals go with it.
        const auto remove = [&](auto& table, void (Circuit::*compact)()) {
            remove_wires_on(terminals_of(table[i]));
            table[i].used = 0;
            (c_.*compact)();
        };
        switch (info->table) {
            case TableId::TwoObj:
                remove_wires_on(terminals_of(c_.two_obj[i]));
                c_.two_obj[i].variant = 0;
                c_.compact_two_obj();
                break;
            case TableId::Hdbzq: remove(c_.hdbzq, &Circuit::compact_hdbzq); break;
            case TableId::Vbiao: remove(c_.vbiao, &Circuit::compact_vbiao); break;
            case TableId::Abiao: remove(c_.abiao, &Circuit::compact_abiao); break;
            case TableId::Ddszkg: remove(c_.ddszkg, &Circuit::compact_ddszkg); break;
            case TableId::Dcjdq: remove(c_.dcjdq, &Circuit::compact_dcjdq); break;
        }
    }
    view_.selected_kind = 0;
    bench_.doing();
    step();
}

void Editor::repair() {
    const int kind = view_.selected_kind;
    const int i = view_.current_index;
    if ((kind != kLamp && kind != kFuse) || !element_in_use(c_, kind, i)) return;
    c_.two_obj[i].open = 0;
    bench_.doing();
    step();
}

void Editor::properties() {
    if (!has_dialog(view_.selected_kind) || !element_in_use(c_, view_.selected_kind, view_.current_index)) return;
    bench_.shell().open_properties(view_.selected_kind, view_.current_index);
    bench_.doing();
    step();  // OK, or the live changes of the rheostat and resistance-box dialogs
}

void Editor::double_click() {
    const int i = view_.current_index;
    if (!element_in_use(c_, view_.selected_kind, i)) return;
    if (view_.selected_kind == kSpstSwitch) {
        left_down_ = 0;
        TwoObjRecord& s = c_.two_obj[i];
        s.open = s.open == 1 ? 0 : 1;
        bench_.simulation().resolve_pending = 1;
        step();
    } else if (view_.selected_kind == kSpdtSwitch) {
        c_.ddszkg[i].position = spdt_zone_;
        bench_.simulation().resolve_pending = 1;
        step();
    } else if (last_press_grabbed_ == 1 && wire_in_progress_ == 0) {
        // Only on the element the first click grabbed, as Properties.
        properties();
    }
}

void Editor::recolor_selected_wire(int color) {
    if (view_.wire_selected == 1 && user_wire_in_use(c_, view_.selected_wire)) {
        c_.dianxian[view_.selected_wire].color = color;
        step();
    }
}

}  // namespace ampelora
