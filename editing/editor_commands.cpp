// The commands on the selection: Delete, Repair, Properties, the switch
// throw of the double-click and the recolouring of a selected wire.
#include <algorithm>
#include <vector>

#include "editing/editor.h"
#include "editing/hit_tests.h"
#include "model/kinds.h"

namespace ampelora {

void Editor::remove_wires_on(const int* ids, int count) {
    const auto bound = [&](int id) { return std::find(ids, ids + count, id) != ids + count; };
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
    if (wire_in_progress_ == 1) {
        cancel_wire();
        bench_.Draw_obj();
        return;
    }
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
        switch (info->table) {
            case TableId::TwoObj: {
                if (i >= kTwoObjCapacity) break;
                const int ids[] = {c_.two_obj[i].term1_id, c_.two_obj[i].term2_id};
                remove_wires_on(ids, 2);
                c_.two_obj[i].variant = 0;
                c_.compact_two_obj();
                break;
            }
            case TableId::Hdbzq: {
                if (i >= kHdbzqCapacity) break;
                const HdbzqRecord& h = c_.hdbzq[i];
                const int ids[] = {h.seg[0].end_a_id, h.seg[1].end_b_id, h.seg[2].end_a_id, h.seg[3].end_b_id};
                remove_wires_on(ids, 4);
                c_.hdbzq[i].used = 0;
                c_.compact_hdbzq();
                break;
            }
            case TableId::Vbiao:
            case TableId::Abiao: {
                const bool volt = info->table == TableId::Vbiao;
                auto& table = volt ? c_.vbiao : c_.abiao;
                if (i >= static_cast<int>(table.size())) break;
                const int ids[] = {table[i].neg_id, table[i].tap_id, table[i].end_id};
                remove_wires_on(ids, 3);
                table[i].used = 0;
                volt ? c_.compact_vbiao() : c_.compact_abiao();
                break;
            }
            case TableId::Ddszkg: {
                if (i >= kDdszkgCapacity) break;
                const DdszkgRecord& s = c_.ddszkg[i];
                const int ids[] = {s.throw1_id, s.pole_id, s.throw2_id};
                remove_wires_on(ids, 3);
                c_.ddszkg[i].used = 0;
                c_.compact_ddszkg();
                break;
            }
            case TableId::Dcjdq: {
                if (i >= kDcjdqCapacity) break;
                const DcjdqRecord& d = c_.dcjdq[i];
                const int ids[] = {d.coil1_id, d.coil2_id, d.contact1_id, d.contact2_id};
                remove_wires_on(ids, 4);
                c_.dcjdq[i].used = 0;
                c_.compact_dcjdq();
                break;
            }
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
