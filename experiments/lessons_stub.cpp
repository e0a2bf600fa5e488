/*
 * Gives the lesson builders empty bodies: a call returns with the Bench it was passed unchanged,
 * so no part or wire is placed.
 */
#include "lessons.h"
namespace ampelora::lessons {
void ohms_law(Bench&) {}
void voltammeter_method(Bench&) {}
void emf_and_internal_resistance(Bench&) {}
void rheostat_connections(Bench&) {}
void wheatstone_bridge(Bench&) {}
void resistance_factors(Bench&) {}
void resistance_box_and_ohmmeter(Bench&) {}
void fuse(Bench&) {}
void short_circuit(Bench&) {}
void diode(Bench&) {}
void relay(Bench&) {}
void bell_and_signal_lamp(Bench&) {}
void two_way_light(Bench&) {}
void meter_ranges(Bench&) {}
}
