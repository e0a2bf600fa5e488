/*
 * Turns the first free wire record into a finished user wire; the record counts as in use once
 * complete_wire sets its state.
 */
#include "model/wiring.h"

namespace ampelora {

void complete_wire(Circuit& c, int wire, int color) {
    DianxianRecord& w = c.dianxian[wire];
    w.current_id = c.new_id();
    w.state = kWireUser;
    w.color = color;
}

int add_wire(Circuit& c, int end_a_id, int end_b_id, std::span<const Point> bends, int color) {
    const int w = first_free(c.dianxian);
    // The refusals come before any write, so a refused call leaves the table and the id counter
    // unchanged.
    if (w >= kWireStartLimit) return -1;
    if (bends.size() > static_cast<std::size_t>(kMaxBendPoints)) return -1;
    if (end_a_id == end_b_id) return -1;
    DianxianRecord& rec = c.dianxian[w];
    rec.end_a_id = end_a_id;
    rec.end_b_id = end_b_id;
    rec.point_count = static_cast<int>(bends.size());
    for (std::size_t i = 0; i < bends.size(); ++i) rec.points[i] = bends[i];
    complete_wire(c, w, color);
    return w;
}

}  // namespace ampelora
