/*
 * The functions share the signature of Experiment::build, so the catalogue's table can hold them
 * as plain function pointers. They return nothing; a placement or wire that Assembly refuses
 * reaches the caller of build_experiment as an exception.
 */
#pragma once
// The shipped experiments, one function each, grouped by theme.
#include "assembly.h"

namespace ampelora::lessons {

void simple_circuit(Assembly& b);
void series_circuit(Assembly& b);
void parallel_circuit(Assembly& b);
void series_current(Assembly& b);
void series_voltage(Assembly& b);
void parallel_current(Assembly& b);

void ohms_law(Assembly& b);
void voltammeter_method(Assembly& b);
void emf_and_internal_resistance(Assembly& b);
void rheostat_connections(Assembly& b);
void wheatstone_bridge(Assembly& b);
void resistance_factors(Assembly& b);
void resistance_box_and_ohmmeter(Assembly& b);

void fuse(Assembly& b);
void short_circuit(Assembly& b);
void diode(Assembly& b);
void relay(Assembly& b);
void bell_and_signal_lamp(Assembly& b);
void two_way_light(Assembly& b);
void meter_ranges(Assembly& b);

}  // namespace ampelora::lessons
