#pragma once
#include <nlohmann/json.hpp>

#include "model/tables.h"
#include "settle.h"

namespace ampelora {

// The settled experiment as the report's JSON document.
nlohmann::ordered_json report_json(const Circuit& c, const SettledExperiment& s);

}  // namespace ampelora
