#pragma once
// The wires a placement lays inside an element, in wire-table order: a
// rheostat's three segment ends to its junction, a meter's inner end to its
// tap, an SPDT switch's two pole ends. Removing the element takes them away
// again, starting at the first one's end_a.
#include <array>
#include <utility>

#include "model/records.h"

namespace ampelora {

using WireEnds = std::pair<int, int>;  // end_a_id, end_b_id

inline std::array<WireEnds, 3> internal_wires(const HdbzqRecord& h) {
    const int junction = h.seg[3].end_a_id;
    return {{{h.seg[0].end_b_id, junction}, {h.seg[1].end_a_id, junction}, {h.seg[2].end_b_id, junction}}};
}

inline std::array<WireEnds, 1> internal_wires(const MeterRecord& m) { return {{{m.inner_id, m.tap_id}}}; }

inline std::array<WireEnds, 1> internal_wires(const DdszkgRecord& s) { return {{{s.pole_id, s.pole2_id}}}; }

}  // namespace ampelora
