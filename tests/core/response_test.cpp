/*
 * Feeds hand-filled records to the functions that turn solved currents and voltages into what the
 * user sees and hears, with no solver involved. Reading functions return text, needle angles or
 * lamp pictures. Rule functions change an element's state and set `pending` to ask for another
 * solving pass, so each test clears it before the call it wants to judge. RecordingSound keeps the
 * sound calls as strings for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "model/parameters.h"
#include "solver/response.h"
#include "support/recording_sound.h"

namespace ampelora {
namespace {

// A nonzero variant marks the record as in use; voltages, current and parameters stay at their
// defaults until a test sets them.
TwoObjRecord element(int kind) {
    TwoObjRecord t;
    t.kind = kind;
    t.variant = 1;
    return t;
}

// `digits` counts significant digits, and trailing zeros are dropped. The exponent form starts
// below 0.0001 and once the value needs more whole digits than allowed: 1000 with three digits
// gives 1e+03, while 100 stays plain.
TEST(Readings, GeneralForm) {
    const struct {
        double v;
        int digits;
        const char* text;
    } cases[] = {{1.5, 4, "1.5"},         {12.3456, 4, "12.35"}, {0.0001234, 4, "0.0001234"},
                 {0.000015, 4, "1.5e-05"}, {-1.5, 4, "-1.5"},    {100, 3, "100"},
                 {12345, 4, "1.234e+04"}, {1000, 3, "1e+03"}};
    for (const auto& c : cases) EXPECT_EQ(general_form(c.v, c.digits), c.text) << c.v;
}

TEST(Readings, DigitalMeters) {
    TwoObjRecord v = element(kDigitalVoltmeter);
    // The voltmeter shows terminal 2 minus terminal 1, so swapping the potentials flips the sign.
    v.v_term2 = 1.5;
    EXPECT_EQ(digital_reading(v), "1.5");
    std::swap(v.v_term1, v.v_term2);
    EXPECT_EQ(digital_reading(v), "-1.5");
    v.v_term1 = v.v_term2 = 0;
    EXPECT_EQ(digital_reading(v), "0.00");
    v.v_term2 = 2e10;
    EXPECT_EQ(digital_reading(v), "max err");

    TwoObjRecord a = element(kDigitalAmmeter);
    // The ammeter shows the stored current with its sign reversed. Tiny values such as 9e-11 read
    // as 0.00.
    a.current = 0.25;
    EXPECT_EQ(digital_reading(a), "-0.25");
    a.current = 9e-11;
    EXPECT_EQ(digital_reading(a), "0.00");

    TwoObjRecord o = element(kDigitalOhmmeter);
    // The expected readings follow 1 / current - 10: a current of 1/110 gives 110 - 10 = 100, 0.05
    // gives 20 - 10 = 10, and 0.1 gives zero.
    o.current = 1.0 / 110;
    EXPECT_EQ(digital_reading(o), "100");
    o.current = 0.05;
    EXPECT_EQ(digital_reading(o), "10");
    o.current = 0;
    EXPECT_EQ(digital_reading(o), "max");
    o.current = -0.05;  // backwards through the meter counts as none
    EXPECT_EQ(digital_reading(o), "max");
    o.current = 0.1;
    EXPECT_EQ(digital_reading(o), "0.00");
}

TEST(Readings, NeedleAnglesAndEnds) {
    MeterRecord v;
    v.r1 = 1e20;
    // Half of the 3-unit full scale: 143.664 - 107.328 / 2 = 90. Further down, 4 and -1 units
    // would pass the stops, so the angle is held at 30 and 150.
    v.v_inner = 1.5;
    EXPECT_NEAR(voltmeter_angle(v), 90.0, 1e-12);
    v.v_inner = 4;  // 20 V on the 15 V terminal moves the movement by 4 units
    EXPECT_EQ(voltmeter_angle(v), 30.0);
    v.v_inner = -1;
    EXPECT_EQ(voltmeter_angle(v), 150.0);
    v.r1 = 0;
    // With both values zero the angle must still be a number, since it goes on to be drawn.
    v.v_inner = 0;
    EXPECT_FALSE(std::isnan(voltmeter_angle(v)));

    MeterRecord a;
    a.v_end = 3e-8;
    EXPECT_NEAR(ammeter_angle(a), 36.336, 1e-9);

    TwoObjRecord g = element(kGalvanometer);
    // The galvanometer rests at 90 degrees in the middle of its scale. One unit moves it by
    // 107.328 / 6 = 17.888, to 107.888; -4 would give 18.448 and is held at 30.
    galvanometer_sensitivity(g) = 1;
    g.current = 1;
    EXPECT_NEAR(galvanometer_angle(g), 107.888, 1e-9);
    g.current = -4;
    EXPECT_EQ(galvanometer_angle(g), 30.0);
    g.current = 0;
    EXPECT_NEAR(galvanometer_angle(g), 90.0, 1e-12);

    // The ends fit a needle 60 pixels long turning about (99, 116), with fractions dropped. At
    // 143.664 degrees x is 99 - 48.33 = 50.67, which becomes 50.
    const struct {
        double angle;
        int x, y;
    } ends[] = {{143.664, 50, 80}, {90.0, 99, 56}, {36.336, 147, 80}, {150.0, 47, 86}};
    for (const auto& e : ends) {
        const Point p = needle_end(100, 100, e.angle);
        EXPECT_EQ(p.x, e.x) << e.angle;
        EXPECT_EQ(p.y, e.y) << e.angle;
    }
}

TEST(Readings, LampPictures) {
    TwoObjRecord lamp = element(kLamp);
    lamp_max_current(lamp) = 100;
    lamp_rated_power(lamp) = 10;
    lamp_brightness_index(lamp) = 8;
    // Picture is power over rated power times the brightness index, kept within 1 to 10: 5 W of 10
    // W gives 4, while 20 W would give 16 and stops at 10.
    const struct {
        double watts;
        int picture;
    } cases[] = {{10, 8}, {5, 4}, {2.5, 2}, {1.25, 1}, {1, 1}, {0, 1}, {20, 10}, {12.5, 10}};
    for (const auto& c : cases) {
        lamp.v_term2 = c.watts;
        lamp.current = 1;
        EXPECT_EQ(lamp_picture(lamp, 3), c.picture) << c.watts;
    }
    lamp_rated_power(lamp) = 0;  // a damaged record: no rated power
    lamp.v_term2 = lamp.current = 0;
    EXPECT_EQ(lamp_picture(lamp, 3), 1);
    // With variant 2 the picture passed in comes back unchanged, whatever the power. An open lamp
    // shows picture 11 even then.
    lamp.variant = 2;
    lamp_rated_power(lamp) = 10;
    EXPECT_EQ(lamp_picture(lamp, 6), 6);
    lamp.open = 1;
    EXPECT_EQ(lamp_picture(lamp, 6), 11);
}

TEST(StateRules, Thresholds) {
    RecordingSound sound;
    int pending = 0;
    TwoObjRecord fuse = element(kFuse);
    fuse_max_current(fuse) = 1;
    // Exactly the maximum current doesn't blow the fuse. Only the magnitude counts, so -1.0001
    // does.
    fuse.current = 1;
    fuse_rule(fuse, pending, sound);
    EXPECT_EQ(fuse.open, 0);
    EXPECT_TRUE(sound.events.empty());
    fuse.current = -1.0001;
    fuse_rule(fuse, pending, sound);
    EXPECT_EQ(fuse.open, 1);
    EXPECT_EQ(pending, 1);
    fuse_rule(fuse, pending, sound);  // a blown fuse plays its sound once
    ASSERT_EQ(sound.events.size(), 1u);
    EXPECT_EQ(sound.events[0], std::string("play ") + kFuseSound);

    DcjdqRecord relay;
    relay.used = 1;
    relay.pull_in_current = 0.1;
    // The relay pulls in when the coil current equals the threshold and releases just below it.
    // Either change alters the circuit, so both ask for another pass.
    relay.coil_current = 0.1;
    pending = 0;
    relay_rule(relay, pending);
    EXPECT_EQ(relay.pulled_in, 1);
    EXPECT_EQ(pending, 1);
    relay.coil_current = 0.0999;
    pending = 0;
    relay_rule(relay, pending);
    EXPECT_EQ(relay.pulled_in, 0);
    EXPECT_EQ(pending, 1);

    TwoObjRecord lamp = element(kLamp);
    lamp_max_current(lamp) = -1;  // a damaged file: burnt at once, but asks for one pass only
    pending = 0;
    lamp_rule(lamp, pending);
    EXPECT_EQ(lamp.open, 1);
    pending = 0;
    // An already open lamp must not ask again, or this record would keep requesting passes without
    // end.
    lamp_rule(lamp, pending);
    EXPECT_EQ(pending, 0);

    TwoObjRecord sig = element(kSignalLamp);
    signal_lamp_lighting_current(sig) = 0.1;
    sig.current = -0.1;
    EXPECT_TRUE(signal_lamp_lit(sig));
    TwoObjRecord bell = element(kBell);
    bell_ringing_current(bell) = 0.5;
    bell.current = 0.5;
    EXPECT_TRUE(bell_ringing(bell));
    // A ringing current of zero means the bell doesn't ring at all, even at 5 A.
    bell_ringing_current(bell) = 0;
    bell.current = 5;
    EXPECT_FALSE(bell_ringing(bell));
}

// Both calls see the same forward voltage, yet the first closes the diode and the second opens it.
// After a solve the record therefore reads open even if the diode conducted, and `open` alone
// can't tell which.
TEST(StateRules, DiodeConductsOnlyInThePassAfterItsSwitch) {
    TwoObjRecord d = element(kDiode);
    d.open = 1;
    d.v_term1 = 1;
    int pending = 0;
    diode_rule(d, pending);
    EXPECT_EQ(d.open, 0);
    EXPECT_EQ(pending, 1);
    pending = 0;
    diode_rule(d, pending);  // the conducting pass's redraw sets it back
    EXPECT_EQ(d.open, 1);
    EXPECT_EQ(pending, 0);
}

TEST(Timer, BellAndSilence) {
    auto c = std::make_unique<Circuit>();
    RecordingSound sound;
    // "stop" is sent when the circuit has a free record and no bell rings, even though nothing was
    // playing.
    bell_tick(*c, sound);
    ASSERT_EQ(sound.events.back(), "stop");
    c->two_obj[0] = element(kBell);
    bell_ringing_current(c->two_obj[0]) = 0.5;
    c->two_obj[0].current = 0.6;
    bell_tick(*c, sound);
    EXPECT_EQ(sound.events.back(), std::string("play ") + kBellSound);
    for (auto& t : c->two_obj) t.variant = 1;
    c->two_obj[0].current = 0;
    sound.events.clear();
    bell_tick(*c, sound);  // every record in use and no bell ringing: sound untouched
    EXPECT_TRUE(sound.events.empty());
}

}  // namespace
}  // namespace ampelora
