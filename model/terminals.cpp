/*
 * Looks up terminals by canvas point or by id; both searches stop at the first match in scan
 * order, and a wire end is located through the terminal id it stores.
 */
#include "model/terminals.h"

namespace ampelora {

std::optional<Terminal> terminal_at(const Circuit& c, int x, int y) {
    std::optional<Terminal> hit;
    for_each_terminal(c, [&](const Terminal& t) {
        // With a reach of 6, a terminal at x = 100 is hit from 95 to 105 and missed at 106.
        if (t.position.x - kTerminalReach < x && x < t.position.x + kTerminalReach &&
            t.position.y - kTerminalReach < y && y < t.position.y + kTerminalReach) {
            hit = t;
            return true;
        }
        return false;
    });
    return hit;
}

std::optional<Point> terminal_position(const Circuit& c, int id) {
    std::optional<Point> found;
    for_each_terminal(c, [&](const Terminal& t) {
        if (t.id != id) return false;
        found = t.position;
        return true;
    });
    return found;
}

std::optional<Point> wire_end_position(const Circuit& c, int wire, int end) {
    if (wire < 0 || wire >= kDianxianCapacity) return std::nullopt;
    const DianxianRecord& w = c.dianxian[wire];
    return terminal_position(c, end == 1 ? w.end_a_id : w.end_b_id);
}

}  // namespace ampelora
