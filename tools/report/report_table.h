#pragma once
#include <string>

#include "model/tables.h"
#include "settle.h"

namespace ampelora {

// A readable table: one row per element in table order, with what the
// canvas shows for it, then the warnings.
std::string report_table(const Circuit& c, const SettledExperiment& s);

}  // namespace ampelora
