#pragma once
// The quantities the notebook and the sweep tabulate, with the word, the
// symbol and the unit their headings and axis titles are made of.
#include <string_view>

namespace ampelora {

enum class Quantity { Current, Voltage, Resistance, Emf, SliderPosition };

struct QuantityInfo {
    Quantity quantity;
    std::string_view word;    // "电压"
    std::string_view symbol;  // "U"
    std::string_view unit;    // "V"; empty for a plain number
};

const QuantityInfo& quantity_info(Quantity q);

}  // namespace ampelora
