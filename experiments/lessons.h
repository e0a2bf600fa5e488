#pragma once
// The shipped experiments, one function each, grouped by theme.
#include "lab_bench.h"

namespace ampelora::lessons {

void simple_circuit(Bench& b);
void series_circuit(Bench& b);
void parallel_circuit(Bench& b);
void series_current(Bench& b);
void series_voltage(Bench& b);
void parallel_current(Bench& b);

void ohms_law(Bench& b);
void voltammeter_method(Bench& b);
void emf_and_internal_resistance(Bench& b);
void rheostat_connections(Bench& b);
void wheatstone_bridge(Bench& b);
void resistance_factors(Bench& b);
void resistance_box_and_ohmmeter(Bench& b);

void fuse(Bench& b);
void short_circuit(Bench& b);
void diode(Bench& b);
void relay(Bench& b);
void bell_and_signal_lamp(Bench& b);
void two_way_light(Bench& b);
void meter_ranges(Bench& b);

}  // namespace ampelora::lessons
