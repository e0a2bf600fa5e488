#pragma once
// "显示参数": the key values written on each apparatus, as a teacher writes
// them on the board. Each label stands centred under its element's frame.
#include <string>
#include <vector>

#include "model/tables.h"

namespace ampelora {

struct ParameterLabel {
    int x;     // centre
    int top;   // first row, just under the frame
    std::string text;  // UTF-8
};

// Elements in drawing order; switches, digital meters, diodes and a resistor
// showing its own label carry none.
std::vector<ParameterLabel> parameter_labels(const Circuit& c);

}  // namespace ampelora
