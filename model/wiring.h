#pragma once
// What completing a wire writes into the wire table.
#include <span>

#include "model/tables.h"

namespace ampelora {

inline constexpr int kWireStartLimit = 498;  // first free wire record at which no wire starts
inline constexpr int kMaxBendPoints = 99;
inline constexpr int kDefaultSwatchColor = 8404992;
inline constexpr char kWiresUsedUpMessage[] = "实验室中的导线已经用完了。";

// Completes a user wire in the first free record exactly as an interactive
// wire would leave it: ends, bend points, a fresh current id, state 1 and
// the colour. Returns the record index, or -1 when no wire can start
// (first free record >= 498), more than 99 bend points are given, or both
// ends are the same terminal.
int add_wire(Circuit& c, int end_a_id, int end_b_id, std::span<const Point> bends,
             int color = kDefaultSwatchColor);

// The completion step alone, for a record whose ends and points are set.
void complete_wire(Circuit& c, int wire, int color);

}  // namespace ampelora
