/*
 * Times repeated solver passes, each followed by the state rules, on one circuit and reports the
 * median and the minimum in microseconds.
 */
#include "bench_pass.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace ampelora {

std::string bench_passes(Circuit& c, Simulation& sim, SoundOutput& sound, int passes) {
    std::vector<double> us(static_cast<std::size_t>(passes));
    for (double& t : us) {
        const auto start = std::chrono::steady_clock::now();
        sim.doing(c);
        apply_state_rules(c, sim.resolve_pending, sound);
        t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::sort(us.begin(), us.end());
    const std::size_t n = us.size();
    // An even count averages the two middle samples, us[1] and us[2] for 4 passes. At least one
    // pass is required, since the median and front() read the vector.
    const double median = n % 2 ? us[n / 2] : (us[n / 2 - 1] + us[n / 2]) / 2;
    char line[160];
    std::snprintf(line, sizeof line, "pass: median %.1f us, min %.1f us over %d passes, %d unknowns\n", median,
                  us.front(), passes, sim.equations().eq_rows);
    return line;
}

}  // namespace ampelora
