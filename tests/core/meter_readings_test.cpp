#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/kinds.h"
#include "model/parameters.h"
#include "model/placement.h"
#include "solver/meter_readings.h"
#include "solver/pass.h"
#include "support/circuit_builder.h"

namespace ampelora {
namespace {

enum class Range { Small, Large };

// A source of `volts` (internal resistance 0) driving `ohms` through one
// pointer ammeter, a pointer voltmeter across the resistor.
struct MeterLoop {
    std::unique_ptr<Circuit> c = std::make_unique<Circuit>();
    CircuitBuilder b{*c};

    MeterLoop(double volts, double ohms, Range amps, Range volts_range, bool reversed_voltmeter = false) {
        const Ends source = b.two(kPowerSupply, 100, 100, 0);
        c->two_obj[b.last_index()].emf = volts;
        const Ends r = b.two(kResistor, 300, 100, ohms);
        const MeterRecord& a = c->abiao[place_element(*c, kAmmeter, 500, 300).index];
        const MeterRecord& v = c->vbiao[place_element(*c, kVoltmeter, 300, 300).index];
        // The ammeter's "3" terminal is its tap, "0.6" its end; the
        // voltmeter's "3" its tap and "15" its end.
        const int a_in = amps == Range::Large ? a.tap_id : a.end_id;
        const int v_in = volts_range == Range::Small ? v.tap_id : v.end_id;
        b.wire(source.t2, r.t1);
        b.wire(r.t2, a_in);
        b.wire(a.neg_id, source.t1);
        b.wire(reversed_voltmeter ? v.neg_id : v_in, r.t1);
        b.wire(reversed_voltmeter ? v_in : v.neg_id, r.t2);
        Simulation sim;
        sim.doing(*c);
    }

    MeterReading meter(int kind) const {
        for (const MeterReading& m : read_meters(*c))
            if (m.meter.kind == kind) return m;
        ADD_FAILURE() << "no meter of kind " << kind;
        return {};
    }
};

TEST(MeterReadings, PointerMetersOnEachRange) {
    const struct {
        double volts, ohms;
        Range amps, volts_range;
        const char *ammeter, *voltmeter, *ammeter_range, *voltmeter_range;
    } cases[] = {
        // 0.15 A on the 0.6 A range, 1.5 V on the 3 V range: both to 0.01.
        {1.5, 10, Range::Small, Range::Small, "0.15", "1.50", "0.6 A", "3 V"},
        // 2.25 A on the 3 A range to 0.01 A; 9 V on the 15 V range to 0.1 V.
        {9, 4, Range::Large, Range::Large, "2.25", "9.0", "3 A", "15 V"},
        // 0.34 A; 13.6 V reads 13.6 on the 15 V range.
        {13.6, 40, Range::Small, Range::Large, "0.34", "13.6", "0.6 A", "15 V"},
        // Beyond the last mark: 2.25 A on 0.6 A, 9 V on 3 V.
        {9, 4, Range::Small, Range::Small, kOverRangeText, kOverRangeText, "0.6 A", "3 V"},
        // Full scale exactly is still on the dial.
        {3, 5, Range::Small, Range::Small, "0.60", "3.00", "0.6 A", "3 V"},
    };
    for (const auto& k : cases) {
        const MeterLoop loop(k.volts, k.ohms, k.amps, k.volts_range);
        const MeterReading a = loop.meter(kAmmeter);
        const MeterReading v = loop.meter(kVoltmeter);
        EXPECT_EQ(a.reading.text, k.ammeter) << k.volts << " V, " << k.ohms << " ohm";
        EXPECT_EQ(v.reading.text, k.voltmeter) << k.volts << " V, " << k.ohms << " ohm";
        EXPECT_EQ(a.reading.range, k.ammeter_range);
        EXPECT_EQ(v.reading.range, k.voltmeter_range);
        EXPECT_EQ(a.quantity, Quantity::Current);
        EXPECT_EQ(v.quantity, Quantity::Voltage);
        // The exact value is what the meter measures, whatever the dial shows.
        EXPECT_NEAR(*a.reading.exact, k.volts / k.ohms, 1e-6);
        EXPECT_NEAR(*v.reading.exact, k.volts, 1e-6);
    }
}

TEST(MeterReadings, ValuesCarryTheirDigits) {
    const MeterLoop loop(1.5, 10, Range::Small, Range::Small);
    const Reading v = loop.meter(kVoltmeter).reading;
    EXPECT_EQ(v.state, ReadingState::Value);
    EXPECT_EQ(*v.value, 1.5);
    EXPECT_EQ(v.decimals, 2);
    const Reading large = MeterLoop(9, 4, Range::Large, Range::Large).meter(kVoltmeter).reading;
    EXPECT_EQ(large.decimals, 1);
    EXPECT_FALSE(MeterLoop(9, 4, Range::Small, Range::Small).meter(kAmmeter).reading.value);
}

TEST(MeterReadings, ReversedLeadsPressTheNeedleBelowZero) {
    const MeterLoop loop(1.5, 10, Range::Small, Range::Small, true);
    const Reading v = loop.meter(kVoltmeter).reading;
    EXPECT_EQ(v.state, ReadingState::Reversed);
    EXPECT_EQ(v.text, kReversedText);
    EXPECT_NEAR(*v.exact, -1.5, 1e-6);
    EXPECT_FALSE(v.value);
    EXPECT_EQ(loop.meter(kAmmeter).reading.text, "0.15");
}

TEST(MeterReadings, AMeterWithoutWiresShowsADash) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    place_element(*c, kVoltmeter, 100, 100);
    const Ends dv = b.two(kDigitalVoltmeter, 300, 100);
    const Ends cell = b.two(kDryCell, 500, 100, 0);
    b.wire(cell.t2, dv.t2);  // one terminal only
    Simulation sim;
    sim.doing(*c);
    const auto meters = read_meters(*c);
    ASSERT_EQ(meters.size(), 2u);
    for (const MeterReading& m : meters) {
        EXPECT_EQ(m.reading.state, ReadingState::NotConnected);
        EXPECT_EQ(m.reading.text, kNotConnectedText);
    }
}

// A 1.5 V cell across `ohms` with one two-terminal meter in the loop (or,
// for the voltmeter, across the resistor).
std::string two_terminal_reading(int kind, double ohms, bool into_terminal2, double sensitivity = 1) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    const Ends cell = b.two(kDryCell, 100, 100, 0);
    const Ends r = b.two(kResistor, 300, 100, ohms);
    const Ends m = b.two(kind, 500, 100);
    if (kind == kGalvanometer) galvanometer_sensitivity(c->two_obj[b.last_index()]) = sensitivity;
    const int in = into_terminal2 ? m.t2 : m.t1;
    const int out = into_terminal2 ? m.t1 : m.t2;
    if (kind == kDigitalVoltmeter) {
        b.wire(cell.t2, r.t1);
        b.wire(r.t2, cell.t1);
        b.wire(in, r.t1);
        b.wire(out, r.t2);
    } else if (kind == kDigitalOhmmeter) {
        b.wire(m.t1, r.t1);
        b.wire(m.t2, r.t2);
    } else {
        b.wire(cell.t2, r.t1);
        b.wire(r.t2, in);
        b.wire(out, cell.t1);
    }
    Simulation sim;
    sim.doing(*c);
    for (const MeterReading& mr : read_meters(*c))
        if (mr.meter.kind == kind) return mr.reading.text;
    return "none";
}

TEST(MeterReadings, DigitalMetersAndTheGalvanometer) {
    const struct {
        int kind;
        double ohms;
        bool into_terminal2;
        double sensitivity;
        const char* text;
    } cases[] = {
        {kDigitalVoltmeter, 10, true, 1, "1.5"},
        {kDigitalVoltmeter, 10, false, 1, "-1.5"},
        {kDigitalAmmeter, 10, true, 1, "0.15"},
        {kDigitalAmmeter, 10, false, 1, "-0.15"},
        {kDigitalOhmmeter, 100, true, 1, "100"},
        // 0.3 A: sensitivity 1 reads to 0.1 A, 10 to 0.01 A (0.3 A is its
        // full scale), 100 has a full scale of 0.03 A.
        {kGalvanometer, 5, true, 1, "0.3"},
        {kGalvanometer, 5, false, 1, "-0.3"},
        {kGalvanometer, 5, true, 10, "0.30"},
        {kGalvanometer, 5, false, 100, kOverRangeText},
    };
    for (const auto& k : cases)
        EXPECT_EQ(two_terminal_reading(k.kind, k.ohms, k.into_terminal2, k.sensitivity), k.text)
            << "kind " << k.kind << " sensitivity " << k.sensitivity;
}

TEST(MeterReadings, OrderAndNames) {
    auto c = std::make_unique<Circuit>();
    CircuitBuilder b(*c);
    b.two(kDigitalOhmmeter, 100, 100);
    b.two(kDigitalVoltmeter, 200, 100);
    c->two_obj[b.last_index()].name = "";
    place_element(*c, kVoltmeter, 300, 300);
    place_element(*c, kAmmeter, 500, 300);
    place_element(*c, kAmmeter, 700, 300);
    const auto meters = read_meters(*c);
    ASSERT_EQ(meters.size(), 5u);
    const int kinds[] = {kAmmeter, kAmmeter, kVoltmeter, kDigitalVoltmeter, kDigitalOhmmeter};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(meters[i].meter.kind, kinds[i]);
    // Placed pointer meters share their default name; later ones are numbered.
    EXPECT_EQ(meters[0].name, "R1");
    EXPECT_EQ(meters[1].name, "R1（2）");
    EXPECT_EQ(meters[2].name, "R1（3）");
    EXPECT_EQ(meters[3].name, "数字伏特表");
    EXPECT_EQ(meters[4].name, "数字欧姆表");
}

TEST(MeterReadings, FixedText) {
    EXPECT_EQ(fixed_text(1.5, 2), "1.50");
    EXPECT_EQ(fixed_text(-0.001, 2), "0.00");
    EXPECT_EQ(fixed_text(-0.0, 1), "0.0");
    EXPECT_EQ(fixed_text(13.6, 0), "14");
}

}  // namespace
}  // namespace ampelora
