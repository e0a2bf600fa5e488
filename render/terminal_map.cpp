/*
 * Keeps copies of the terminal positions by id, so lookups show the circuit as it was at the last
 * rebuild.
 */
#include "render/terminal_map.h"

#include "model/terminals.h"

namespace ampelora {

void TerminalMap::rebuild(const Circuit& c) {
    positions_.clear();
    for_each_terminal(c, [&](const Terminal& t) {
        // try_emplace leaves an id that is already there untouched; plain assignment would let the
        // last one win.
        positions_.try_emplace(t.id, t.position);
        return false;
    });
}

std::optional<Point> TerminalMap::find(int id) const {
    const auto it = positions_.find(id);
    if (it == positions_.end()) return std::nullopt;
    return it->second;
}

std::optional<Point> TerminalMap::wire_end(const DianxianRecord& wire, int end) const {
    return find(end == 1 ? wire.end_a_id : wire.end_b_id);
}

}  // namespace ampelora
