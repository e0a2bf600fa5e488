/*
 * Looks up the heading texts of a quantity in a constant table.
 */
#include "solver/quantity.h"

namespace ampelora {

namespace {

constexpr QuantityInfo kQuantities[] = {
    {Quantity::Current, "电流", "I", "A"},
    {Quantity::Voltage, "电压", "U", "V"},
    {Quantity::Resistance, "电阻", "R", "Ω"},
    {Quantity::Emf, "电动势", "E", "V"},
    {Quantity::SliderPosition, "滑片位置", "x", ""},
};

}  // namespace

const QuantityInfo& quantity_info(Quantity q) {
    for (const QuantityInfo& info : kQuantities)
        if (info.quantity == q) return info;
    // Reached only for a value outside the table; the reference stays valid.
    return kQuantities[0];
}

}  // namespace ampelora
