#pragma once
// Placing one element of a kind at a canvas point: the record a placement
// writes, or the refusal a full table gives.
#include <string>

#include "model/tables.h"

namespace ampelora {

struct PlacementResult {
    bool placed = false;
    int index = -1;       // record index in the kind's table when placed
    std::string message;  // UTF-8 refusal text when not placed
};

// Limits: records 198 and 199 of two_obj/vbiao/abiao and record 49 of the
// other element tables are never filled; multi-branch kinds with internal
// wires also need the first free wire record to be at most 495.
inline constexpr int kPlaceLimitLarge = 198;
inline constexpr int kPlaceLimitSmall = 49;
inline constexpr int kPlaceWireLimit = 495;
inline constexpr char kOutOfPartsMessage[] = "器件已经用完了。";

// Kinds not in the table place nothing (placed = false, empty message).
PlacementResult place_element(Circuit& c, int kind, int x, int y);

}  // namespace ampelora
