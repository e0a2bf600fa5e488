#pragma once
// Circuits for tests and benchmarks, built with the placement and wiring
// functions the editor uses, so ids and defaults are the editor's own.
#include <cstdint>
#include <random>

#include "model/tables.h"

namespace ampelora {

// Terminal ids of a placed two-terminal element.
struct Ends {
    int t1 = 0;
    int t2 = 0;
};

class CircuitBuilder {
public:
    explicit CircuitBuilder(Circuit& c) : c_(c) {}

    // Places a two-terminal element; `r` < 0 keeps the default resistance.
    Ends two(int kind, int x, int y, double r = -1);
    // Index of the last placed record in its table.
    int last_index() const { return last_index_; }
    void wire(int a, int b);

    Circuit& circuit() { return c_; }

private:
    Circuit& c_;
    int last_index_ = -1;
};

// Unknowns the pass will number for a connected circuit: 3 per branch plus
// one per wire in use.
int unknown_count(const Circuit& c);

// The benchmark shapes; each returns the number of unknowns.
int build_series_loop(Circuit& c, int resistors);
int build_parallel_bank(Circuit& c, int resistors);
int build_resistor_mesh(Circuit& c, int rows, int cols);
// Every meter kind in lamp circuits, filled up to at most `max_unknowns`.
int build_every_meter(Circuit& c, int max_unknowns);
int build_rheostat_chain(Circuit& c, int units);

// The five shapes at the sizes the benchmarks use: about 100 unknowns, or
// (large) about 496. Shapes 0..kBenchmarkShapes-1 in the order above.
inline constexpr int kBenchmarkShapes = 5;
int build_benchmark_shape(Circuit& c, int shape, bool large);
const char* benchmark_shape_name(int shape);

// A random circuit of every kind with random wires between terminals (open
// and closed switches, meters, sources), at most about `max_unknowns`.
int build_random_circuit(Circuit& c, std::uint32_t seed, int max_unknowns);

}  // namespace ampelora
