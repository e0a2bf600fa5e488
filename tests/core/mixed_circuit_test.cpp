// The generator of near-limit circuits the benchmarks and the exact-solution
// tests draw from.
#include <gtest/gtest.h>

#include <memory>

#include "model/kinds.h"
#include "solver/pass.h"
#include "support/mixed_circuit.h"

namespace ampelora {
namespace {

// The solver's own equation count must match both the number requested and the number the builder
// returns, so a miscount inside the generator shows up here.
TEST(MixedCircuit, FormsExactlyTheUnknownsAskedForInOnePart) {
    for (int unknowns : {60, 420, 460, 497, 499}) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            auto c = std::make_unique<Circuit>();
            EXPECT_EQ(build_mixed_circuit(*c, seed, unknowns), unknowns) << seed;
            Simulation sim;
            // Saved after the build and before the pass, because tying a separate part to the
            // reference uses up an id. An unchanged value therefore shows that the circuit was
            // already connected.
            const int last_id = c->last_id;
            const PassOutcome& o = sim.doing(*c);
            EXPECT_FALSE(o.too_complex);
            EXPECT_EQ(sim.equations().eq_rows, unknowns) << seed;
            // Grown from the source, so nothing is left to tie.
            EXPECT_EQ(c->last_id, last_id) << seed << " " << unknowns;
        }
    }
}

// A kind that the generator stops placing would fail here, while the count of unknowns above could
// still come out right.
TEST(MixedCircuit, HoldsTheFamilysApparatus) {
    auto c = std::make_unique<Circuit>();
    build_mixed_circuit(*c, 3, 499);
    int open_switches = 0, lamps = 0, fuses = 0;
    // Records fill their array from the front, so the first free index doubles as the number in
    // use.
    for (int i = 0, n = first_free(c->two_obj); i < n; ++i) {
        open_switches += c->two_obj[i].kind == kSpstSwitch && c->two_obj[i].open == 1;
        lamps += c->two_obj[i].kind == kLamp;
        fuses += c->two_obj[i].kind == kFuse;
    }
    EXPECT_GT(open_switches, 0);
    EXPECT_GT(lamps, 0);
    EXPECT_GT(fuses, 0);
    EXPECT_GT(first_free(c->hdbzq), 0);
    EXPECT_GT(first_free(c->ddszkg), 0);
    EXPECT_GT(first_free(c->vbiao) + first_free(c->abiao), 0);
}

}  // namespace
}  // namespace ampelora
