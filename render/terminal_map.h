#pragma once
// Connection id -> terminal position, built once per redraw in the scan
// order of the terminals; the first terminal carrying an id wins, as in
// wire_end_position.
#include <optional>
#include <unordered_map>

#include "model/tables.h"

namespace ampelora {

class TerminalMap {
public:
    void rebuild(const Circuit& c);
    std::optional<Point> find(int id) const;
    // The terminal bound to end 1 (end_a_id) or end 2 (end_b_id) of a wire.
    std::optional<Point> wire_end(const DianxianRecord& wire, int end) const;

private:
    std::unordered_map<int, Point> positions_;
};

}  // namespace ampelora
