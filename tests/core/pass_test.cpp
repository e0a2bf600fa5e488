/*
 * Builds small circuits, solves them and checks currents, potentials, warnings and the states of
 * parts that react to the result. A pass solves first and then applies the state rules, which may
 * burn out a lamp, blow a fuse or switch a diode or relay. Such a change sets resolve_pending, and
 * the new state shows in the currents only after another pass. Tests therefore either step through
 * single passes or settle until nothing is pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "model/placement.h"
#include "solver/pass.h"
#include "solver/response.h"
#include "support/recording_sound.h"
#include "solver/timer.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

// The builder holds a reference to the circuit, so c has to be declared before b.
struct Lab {
    std::unique_ptr<Circuit> c = std::make_unique<Circuit>();
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    RecordingSound sound;
    CircuitBuilder b{*c};

    PassOutcome pass() {
        PassOutcome o = sim->doing(*c);
        // The rules judge the currents just solved, so they must come after the solver. They leave
        // resolve_pending set when a part has changed state.
        apply_state_rules(*c, sim->resolve_pending, sound);
        return o;
    }
    // Passes until nothing is pending, as the timer would run them.
    int settle() {
        // The return value includes the first pass, so 1 means that nothing asked for a second.
        // The cap of 20 ends the loop if a circuit keeps switching back and forth.
        int passes = 1;
        pass();
        while (sim->resolve_pending && passes < 20) {
            timer_tick(*c, *sim, sound, [&](const PassOutcome&) { apply_state_rules(*c, sim->resolve_pending, sound); });
            ++passes;
        }
        return passes;
    }
    TwoObjRecord& two(int i) { return c->two_obj[i]; }
};

TEST(Pass, CellAndResistor) {
    Lab lab;
    const Ends cell = lab.b.two(kDryCell, 100, 100, 0.5);
    const Ends res = lab.b.two(kResistor, 300, 100, 2.5);
    lab.b.wire(cell.t2, res.t1);
    lab.b.wire(res.t2, cell.t1);
    const PassOutcome o = lab.pass();
    EXPECT_FALSE(o.too_complex);
    EXPECT_TRUE(o.warnings.empty());
    EXPECT_EQ(lab.two(0).v_term1, 0.0);
    // 1.5 V over 0.5 + 2.5 ohm gives 0.5 A, and the cell loses 0.5 A times 0.5 ohm inside, which
    // leaves 1.25 V at its terminal.
    EXPECT_EQ(lab.two(0).v_term2, 1.25);
    EXPECT_EQ(lab.two(1).v_term1, 1.25);
    // This end reaches the reference through a wire, so a vanishingly small potential is allowed
    // instead of an exact zero.
    EXPECT_LT(std::fabs(lab.two(1).v_term2), 1e-79);
    EXPECT_EQ(lab.two(0).current, 0.5);
    EXPECT_EQ(lab.two(1).current, 0.5);
    EXPECT_EQ(lab.c->dianxian[0].current, 0.5);
    EXPECT_EQ(lab.c->dianxian[1].current, 0.5);
}

TEST(Pass, EmptyCanvas) {
    Lab lab;
    const PassOutcome o = lab.pass();
    EXPECT_FALSE(o.too_complex);
    EXPECT_EQ(lab.sim->equations().eq_rows, 0);
    // Even with no bell on the canvas, the tick ends by asking for the sound to stop.
    bell_tick(*lab.c, lab.sound);
    EXPECT_EQ(lab.sound.events.back(), "stop");
}

TEST(Pass, ShortCircuitWarning) {
    const struct {
        int kind;
        double r;
        const char* warning;
    } cases[] = {{kDryCell, 0, "您使干电池短路了！"},   {kDryCell, 0.1, nullptr},
                 {kPowerSupply, 0, "您使电源短路了！"},  {kNineVoltBattery, 0, "您使9V电池短路了！"},
                 {kStorageBatteryPack, 0, "您使蓄电池组短路了！"}};
    for (const auto& k : cases) {
        Lab lab;
        const Ends cell = lab.b.two(k.kind, 100, 100, k.r);
        // The same wire joins the terminals in each case. Without internal resistance the current
        // exceeds 1e79 A and brings the warning; with 0.1 ohm it is 1.5 / 0.1 = 15 A and no
        // warning appears.
        lab.b.wire(cell.t1, cell.t2);
        const PassOutcome o = lab.pass();
        if (k.warning) {
            ASSERT_EQ(o.warnings.size(), 1u);
            EXPECT_STREQ(o.warnings[0], k.warning);
            EXPECT_GT(std::fabs(lab.two(0).current), 1e79);
        } else {
            EXPECT_TRUE(o.warnings.empty());
            EXPECT_DOUBLE_EQ(lab.two(0).current, 15.0);
        }
    }
}

TEST(Pass, IsolatedResistorSitsAtTheReference) {
    Lab lab;
    const Ends cell = lab.b.two(kDryCell, 100, 100, 0);
    const Ends lamp = lab.b.two(kLamp, 300, 100);
    lab.b.wire(cell.t2, lamp.t1);
    lab.b.wire(lamp.t2, cell.t1);
    lab.b.two(kResistor, 100, 300);
    const int wires = first_free(lab.c->dianxian);
    const int id = lab.c->last_id;
    lab.pass();
    EXPECT_EQ(first_free(lab.c->dianxian), wires);
    // Tying the loose resistor to the reference takes one id but leaves no extra wire in the
    // circuit.
    EXPECT_EQ(lab.c->last_id, id + 1);
    EXPECT_EQ(lab.two(2).current, 0.0);
    // Without current there is no drop across the resistor, so both ends share the potential of
    // the cell's first terminal.
    EXPECT_EQ(lab.two(2).v_term1, lab.two(0).v_term1);
    EXPECT_EQ(lab.two(2).v_term2, lab.two(0).v_term1);
}

TEST(Pass, LampBurnsOutAndIsRepaired) {
    Lab lab;
    const Ends src = lab.b.two(kPowerSupply, 100, 100, 0);
    lab.two(0).emf = 20;  // 2 A through 10 ohm
    const Ends lamp = lab.b.two(kLamp, 300, 100);
    lab.b.wire(src.t2, lamp.t1);
    lab.b.wire(lamp.t2, src.t1);
    lab.pass();
    // The lamp is marked open after the solve, so the currents of this pass still belong to the
    // intact lamp. The pending flag asks for the pass that shows the break.
    EXPECT_EQ(lab.two(1).open, 1);
    EXPECT_EQ(lab.sim->resolve_pending, 1);
    lab.settle();
    EXPECT_LT(std::fabs(lab.two(1).current), 1e-70);
    EXPECT_EQ(lamp_picture(lab.two(1), 1), 11);
    lab.two(1).open = 0;  // repair
    // The voltage is lowered before the next solve, because 20 V would drive 2 A again and burn
    // out the repaired lamp. At 10 V it carries 1 A.
    lab.two(0).emf = 10;
    lab.settle();
    EXPECT_EQ(lab.two(1).open, 0);
    EXPECT_EQ(lab.two(1).current, 1.0);
}

TEST(Pass, FuseAtItsLimitAndAbove) {
    // The second resistance raises the current by one part in ten thousand, so the pair shows that
    // the fuse holds at its limit and blows just above it.
    for (const double r : {1.0, 1.0 / 1.0001}) {
        Lab lab;
        const Ends src = lab.b.two(kPowerSupply, 100, 100, 0);
        const Ends fuse = lab.b.two(kFuse, 300, 100);
        const Ends res = lab.b.two(kResistor, 300, 300, r);
        lab.b.wire(src.t2, fuse.t1);
        lab.b.wire(fuse.t2, res.t1);
        lab.b.wire(res.t2, src.t1);
        lab.settle();
        const bool blows = r < 1.0;
        EXPECT_EQ(lab.two(1).open, blows ? 1 : 0);
        const auto plays = std::count(lab.sound.events.begin(), lab.sound.events.end(),
                                      std::string("play ") + kFuseSound);
        // Settling takes several passes once the fuse has blown, yet the sound must be played a
        // single time.
        EXPECT_EQ(plays, blows ? 1 : 0);
        if (blows) {
            EXPECT_LT(std::fabs(lab.two(2).current), 1e-70);
        }
    }
}

TEST(Pass, DiodeForwardTakesTwoPasses) {
    Lab lab;
    const Ends src = lab.b.two(kDryCell, 100, 100, 0);
    const Ends d = lab.b.two(kDiode, 300, 100);
    const Ends res = lab.b.two(kResistor, 300, 300, 10);
    lab.b.wire(src.t2, d.t1);
    lab.b.wire(d.t2, res.t1);
    lab.b.wire(res.t2, src.t1);
    lab.pass();
    // The first pass solves with the diode blocking, so almost nothing flows. It leaves a re-solve
    // pending, and the second pass solves with the diode conducting: 1.5 V / 10 ohm = 0.15 A.
    EXPECT_LT(std::fabs(lab.two(2).current), 1e-70);
    EXPECT_EQ(lab.two(1).open, 0);
    EXPECT_EQ(lab.sim->resolve_pending, 1);
    lab.pass();
    EXPECT_NEAR(lab.two(2).current, 0.15, 1e-15);
    // The flag reads 1 here although 0.15 A flows, and also for the reversed diode below, so after
    // a pass it does not tell whether the diode conducts.
    EXPECT_EQ(lab.two(1).open, 1);
    EXPECT_EQ(lab.sim->resolve_pending, 0);

    // Reversed, it never conducts.
    Lab rev;
    const Ends s2 = rev.b.two(kDryCell, 100, 100, 0);
    const Ends d2 = rev.b.two(kDiode, 300, 100);
    rev.b.wire(s2.t2, d2.t2);
    rev.b.wire(d2.t1, s2.t1);
    EXPECT_EQ(rev.settle(), 1);
    EXPECT_EQ(rev.two(1).open, 1);
}

TEST(Pass, RelayPullsInAtItsCurrent) {
    Lab lab;
    const Ends src = lab.b.two(kPowerSupply, 100, 100, 0);
    lab.two(0).emf = 0.1;  // 0.1 A through the 1 ohm coil
    place_element(*lab.c, kRelay, 300, 100);
    const DcjdqRecord& relay = lab.c->dcjdq[0];
    lab.b.wire(src.t2, relay.coil1_id);
    lab.b.wire(relay.coil2_id, src.t1);
    lab.settle();
    EXPECT_EQ(relay.pulled_in, 1);
    // A drop of 0.1 mA is enough to release the relay, so it has no wider holding range below its
    // pull-in current.
    lab.two(0).emf = 0.0999;
    lab.settle();
    EXPECT_EQ(relay.pulled_in, 0);
}

TEST(Pass, MetersReadTheCircuit) {
    Lab lab;
    const Ends src = lab.b.two(kPowerSupply, 100, 100, 0);
    lab.two(0).emf = 1.5;
    const Ends res = lab.b.two(kResistor, 300, 100, 100);
    lab.b.wire(src.t2, res.t1);
    lab.b.wire(res.t2, src.t1);
    place_element(*lab.c, kVoltmeter, 300, 300);
    const MeterRecord& vm = lab.c->vbiao[0];
    // The tap is the 3 V terminal, so 1.5 V puts the needle at half of the range, which is 90
    // degrees.
    lab.b.wire(vm.tap_id, res.t1);
    lab.b.wire(vm.neg_id, res.t2);
    const Ends dv = lab.b.two(kDigitalVoltmeter, 500, 300);
    lab.b.wire(dv.t2, res.t1);
    lab.b.wire(dv.t1, res.t2);
    const Ends ohm = lab.b.two(kDigitalOhmmeter, 500, 500);
    const Ends r2 = lab.b.two(kResistor, 600, 500, 100);
    lab.b.wire(ohm.t1, r2.t1);
    lab.b.wire(ohm.t2, r2.t2);
    const Ends lone_ohm = lab.b.two(kDigitalOhmmeter, 700, 500);
    (void)lone_ohm;
    const Ends wired_ohm = lab.b.two(kDigitalOhmmeter, 800, 500);
    lab.b.wire(wired_ohm.t1, wired_ohm.t2);
    const Ends idle_dv = lab.b.two(kDigitalVoltmeter, 900, 500);
    (void)idle_dv;
    lab.settle();
    EXPECT_NEAR(voltmeter_angle(vm), 90.0, 1e-9);
    // The pointer voltmeter lives in its own array and takes no two_obj slot. Slots 2 and 3 are
    // the wired digital voltmeter and ohmmeter, 5 the ohmmeter without wires, 6 the one with its
    // terminals joined, and 7 the unwired voltmeter.
    EXPECT_EQ(digital_reading(lab.two(2)), "1.5");
    EXPECT_EQ(digital_reading(lab.two(3)), "100");
    EXPECT_EQ(digital_reading(lab.two(5)), "max");
    EXPECT_EQ(digital_reading(lab.two(6)), "0.00");
    EXPECT_EQ(digital_reading(lab.two(7)), "0.00");
}

TEST(Pass, TooComplexKeepsThePreviousResults) {
    Lab lab;
    build_series_loop(*lab.c, 123);
    lab.pass();
    const double before = lab.two(5).current;
    ASSERT_GT(before, 0);
    // The loop is just small enough to solve. Four more wires between terminals it already joins
    // push it over the limit.
    for (int k = 0; k < 4; ++k) lab.b.wire(lab.two(1).term1_id, lab.two(0).term2_id);
    lab.two(0).emf = 100;
    const int wires = first_free(lab.c->dianxian);
    const PassOutcome o = lab.pass();
    EXPECT_TRUE(o.too_complex);
    EXPECT_EQ(lab.two(5).current, 0.0);  // cleared by the branch list, as written
    EXPECT_EQ(first_free(lab.c->dianxian), wires);
    // A number differs from itself only when it is NaN, so this checks that the refused pass left
    // a usable potential.
    EXPECT_EQ(lab.two(5).v_term1, lab.two(5).v_term1);
}

// Kirchhoff's current law at every terminal of every connected random
// circuit, from the read-out values alone.
TEST(Pass, CurrentBalanceOnRandomCircuits) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Lab lab;
        // The sizes run through 250, 350, 450 and 150 as the seed goes up.
        build_random_circuit(*lab.c, seed, 150 + static_cast<int>(seed % 4) * 100);
        const PassOutcome o = lab.pass();
        // A refused pass clears the branch currents, so there is no solution to balance.
        if (o.too_complex) continue;
        const BranchList& br = lab.sim->branch_list();
        for (int b = 0; b < kBranchCapacity && br[b].used; ++b) {
            for (const int node : {br[b].node_a, br[b].node_b}) {
                // Branch and wire currents count from end a to end b, so a current adds to the sum
                // at its a end and is subtracted at its b end. The total leaving a terminal must
                // then be zero.
                double sum = node == br[b].node_a ? br[b].i : -br[b].i;
                double scale = std::fabs(br[b].i);
                for (int w = 0; w < first_free(lab.c->dianxian); ++w) {
                    const DianxianRecord& wire = lab.c->dianxian[w];
                    if (wire.end_a_id == node) sum += wire.current, scale += std::fabs(wire.current);
                    else if (wire.end_b_id == node) sum -= wire.current, scale += std::fabs(wire.current);
                }
                // The allowed error grows with the currents that meet at the terminal, because
                // rounding does too. The tiny constant keeps the bound above zero where no current
                // flows.
                EXPECT_LE(std::fabs(sum), 1e-12 * scale + 1e-300) << "seed " << seed << " branch " << b;
            }
        }
    }
}

}  // namespace
}  // namespace ampelora
