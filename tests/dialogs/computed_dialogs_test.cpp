// The rheostat, lamp, resistance-wire and resistance-box dialogs: live
// passes seen in a meter, the picker, the calculation on opening.
#include <gtest/gtest.h>

#include <array>

#include <QDir>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "support/circuit_builder.h"
#include "dialog_harness.h"
#include "dialogs/computed_rules.h"
#include "dialogs/lamp_dialog.h"
#include "dialogs/properties.h"
#include "model/parameters.h"
#include "model/wiring.h"
#include "record_snapshot.h"

namespace ampelora {
namespace {

// A 1.5 V cell with internal resistance 0.5 in a loop with a digital
// ammeter and what `close` puts between the two open ends.
struct MeterLoop {
    int cell = -1;
    int ammeter = -1;
    // The sign of the meter current depends on which way round it sits in the loop, so only the
    // size is compared.
    double reading(const Circuit& c) const { return std::fabs(c.two_obj[ammeter].current); }
};

// The loop runs cell t2, meter, open_a, the part under test, open_b, cell t1. Each index is read
// before the next element is added, because last_index() speaks of the latest one.
MeterLoop loop_with(DialogHarness& h, int open_a, int open_b) {
    CircuitBuilder b(h.circuit);
    MeterLoop loop;
    const Ends cell = b.two(21, 100, 100, 0.5);
    loop.cell = b.last_index();
    const Ends meter = b.two(5, 100, 300);
    loop.ammeter = b.last_index();
    b.wire(cell.t2, meter.t1);
    b.wire(meter.t2, open_a);
    b.wire(open_b, cell.t1);
    return loop;
}

TEST(Rheostat, SliderMoveStoresAndSolvesAtOnce) {
    DialogHarness h;
    const int i = h.place(kRheostat, 400, 200);
    // A reference, so the checks below see what the dialog writes into the record while it is
    // open.
    const HdbzqRecord& rheostat = h.circuit.hdbzq[i];
    // Cell to A, the coil from A to the slider, the bar from the slider to C.
    const MeterLoop loop = loop_with(h, rheostat.seg[2].end_a_id, rheostat.seg[0].end_a_id);
    h.open(kRheostat, i);
    auto* total = h.find<QLineEdit>("total");
    auto* slider = h.find<QSlider>("slider");
    EXPECT_EQ(h.passes, 0);  // opening moves nothing
    // Typing the total runs no pass by itself. The count is still 1 after the slider moves, and
    // that one step applies both the new total and the new position.
    total->selectAll();
    QTest::keyClicks(total, "20");
    slider->setValue(30);
    EXPECT_EQ(h.find<QLabel>("position")->text(), "30");
    EXPECT_DOUBLE_EQ(rheostat.slider, 0.3);
    // The slider at 30 of 100 gives 20 * 0.3 = 6 on the first coil part and leaves 14 on the
    // second. Only the first part is in the loop, so the meter shows 1.5 / 6.5, about 0.231.
    EXPECT_DOUBLE_EQ(rheostat.r_coil1, 6);
    EXPECT_DOUBLE_EQ(rheostat.r_coil2, 14);
    EXPECT_EQ(rheostat.r_bar1, 0);
    EXPECT_EQ(rheostat.r_bar2, 0);
    EXPECT_EQ(h.passes, 1);
    EXPECT_NEAR(loop.reading(h.circuit), 1.5 / (0.5 + 6), 1e-9);
    QTest::keyClick(slider, Qt::Key_Right);  // one step with the keyboard
    EXPECT_EQ(h.passes, 2);
    EXPECT_NEAR(loop.reading(h.circuit), 1.5 / (0.5 + 20 * 0.31), 1e-9);
    const RecordSnapshot moved = snapshot(h.circuit, i);
    h.press_cancel();
    EXPECT_FALSE(h.still_open());
    EXPECT_EQ(snapshot(h.circuit, i), moved);  // Cancel keeps what the slider applied
}

TEST(Rheostat, OpensAtTheNearestPercent) {
    DialogHarness h;
    const int i = h.place(kRheostat);
    // 0.29 * 100 is slightly below 29 in floating point, so cutting off the fraction would show
    // 28. 0.994 checks the other side: 99.4 goes down to 99.
    for (const auto& [stored, shown] : {std::pair{0.29, 29}, {0.5, 50}, {0.0, 0}, {1.0, 100}, {0.994, 99}}) {
        h.circuit.hdbzq[i].slider = stored;
        h.open(kRheostat, i);
        EXPECT_EQ(h.find<QSlider>("slider")->value(), shown) << stored;
        EXPECT_EQ(h.find<QLabel>("position")->text().toInt(), shown);
    }
}

TEST(Rheostat, TotalThatIsNoNumberStoresNothing) {
    DialogHarness h;
    const int i = h.place(kRheostat);
    const RecordSnapshot before = snapshot(h.circuit, i);
    h.open(kRheostat, i);
    auto* total = h.find<QLineEdit>("total");
    total->selectAll();
    QTest::keyClicks(total, "abc");
    // The refused total blocks the whole step: no pass runs and the record keeps its old slider
    // value. The slider widget itself stays at 10, which is why the later OK stores 0.1.
    h.find<QSlider>("slider")->setValue(10);
    // An error box, not an information box.
    ASSERT_EQ(h.services.errors.size(), 1u);
    EXPECT_EQ(h.services.errors.back(), "'abc' 不是有效的浮点数值");
    EXPECT_TRUE(h.services.messages.empty());
    EXPECT_EQ(h.passes, 0);
    // OK checks the total again, so a second error appears and the dialog stays open.
    h.press_ok();
    EXPECT_EQ(h.services.errors.size(), 2u);
    EXPECT_TRUE(h.still_open());
    EXPECT_EQ(snapshot(h.circuit, i), before);
    total->selectAll();
    QTest::keyClicks(total, "-5");  // zero and negative totals are taken
    h.press_ok();
    EXPECT_FALSE(h.still_open());
    EXPECT_EQ(h.circuit.hdbzq[i].r_total, -5);
    EXPECT_DOUBLE_EQ(h.circuit.hdbzq[i].slider, 0.1);
}

TEST(Rheostat, CancelRemovesARecordNotYetUsed) {
    DialogHarness h;
    const int first = h.place(kRheostat, 200, 200);
    const int second = h.place(kRheostat, 400, 200);
    // A record with used at 0 counts as not yet confirmed, and Cancel gives its slot back.
    h.circuit.hdbzq[second].used = 0;
    h.open(kRheostat, second);
    h.press_cancel();
    EXPECT_EQ(first_free(h.circuit.hdbzq), 1);
    h.open(kRheostat, first);
    h.press_cancel();
    // The first record is in use, so Cancel leaves it alone. Had it been removed, the first free
    // slot would be 0.
    EXPECT_EQ(first_free(h.circuit.hdbzq), 1);
}

TEST(Lamp, LevelComesFromTheLampAndThePicker) {
    DialogHarness h;
    const int a = h.place(kLamp, 200, 200);
    const int b = h.place(kLamp, 300, 200);
    lamp_brightness_index(h.circuit.two_obj[a]) = 8;
    lamp_brightness_index(h.circuit.two_obj[b]) = 3;
    // Each open() destroys the dialog before it, so this pointer and the picker must be fetched
    // again after every opening.
    auto* dialog = static_cast<LampDialog*>(h.open(kLamp, a));
    EXPECT_EQ(h.find<QToolButton>("brightness")->property("picture").toInt(), 8);
    h.press_ok();
    EXPECT_EQ(lamp_brightness_index(h.circuit.two_obj[a]), 8);

    dialog = static_cast<LampDialog*>(h.open(kLamp, a));
    LampPicker& picker = dialog->picker();
    picker.show();
    // QPixmap::save() does not create folders, so the folder has to exist first.
    QDir().mkpath(AMPELORA_SHOTS_DIR);
    EXPECT_TRUE(picker.grab().save(AMPELORA_SHOTS_DIR "/TForm20.png"));
    // The release alone makes the choice. It changes the working level and the button picture,
    // while the lamp record waits for OK.
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, LampPicker::picture_box(5).center());
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(dialog->working_level(), 5);
    EXPECT_EQ(h.find<QToolButton>("brightness")->property("picture").toInt(), 5);
    h.press_ok();
    EXPECT_EQ(lamp_brightness_index(h.circuit.two_obj[a]), 5);

    dialog = static_cast<LampDialog*>(h.open(kLamp, b));  // another lamp starts from its own level
    EXPECT_EQ(dialog->working_level(), 3);
    dialog->picker().show();
    QTest::mouseRelease(&dialog->picker(), Qt::LeftButton, {}, LampPicker::picture_box(10).center());
    h.press_cancel();
    EXPECT_EQ(lamp_brightness_index(h.circuit.two_obj[b]), 3);  // Cancel forgets the pick
}

TEST(Lamp, ReopensAtTheRatedVoltage) {
    DialogHarness h;
    const int i = h.place(kLamp);
    h.open(kLamp, i);
    h.type(0, "6");
    h.type(1, "3");
    h.press_ok();
    // The resistance comes from voltage and power: 6 * 6 / 3 = 12.
    EXPECT_EQ(h.circuit.two_obj[i].r, 12);
    h.open(kLamp, i);
    EXPECT_EQ(h.box(0)->text(), "6");
    // The way back is the square root of resistance times power. With power 1 that is 12.3456,
    // shown with two decimals as 12.35, while a whole 6 is shown without any.
    h.circuit.two_obj[i].r = 12.3456 * 12.3456;
    lamp_rated_power(h.circuit.two_obj[i]) = 1;
    h.open(kLamp, i);
    EXPECT_EQ(h.box(0)->text(), "12.35");
}

TEST(ResistanceWire, CalculatesOnOpeningAndOnTheButton) {
    DialogHarness h;
    const int i = h.place(kResistanceWire);
    h.open(kResistanceWire, i);
    EXPECT_EQ(h.find<QLabel>("result")->text(), "1 欧姆");
    EXPECT_TRUE(h.services.messages.empty());
    h.type(0, "1.7E-8");
    h.type(1, "10");
    QTest::mouseClick(h.find<QWidget>("calculate"), Qt::LeftButton);
    // The area box is left as it opened: 1.7E-8 * 10 / 1E-6 = 0.17.
    EXPECT_EQ(h.find<QLabel>("result")->text(), "0.17 欧姆");
    EXPECT_EQ(h.circuit.two_obj[i].r, 1);  // the button stores nothing

    // A length of zero is refused by the calculation that runs on opening. The message appears,
    // the length box gets the focus and the result label keeps its placeholder, but the dialog
    // stays open.
    wire_length(h.circuit.two_obj[i]) = 0;
    h.open(kResistanceWire, i);
    EXPECT_EQ(h.last_message(), "电阻丝的长度必须是一个正实数");
    EXPECT_EQ(h.dialog()->focusWidget(), h.box(1));
    EXPECT_EQ(h.find<QLabel>("result")->text(), "值");
    EXPECT_TRUE(h.still_open());
}

// Whatever the boxes allow, the value and "欧姆" are shown whole, at a size
// one can read, clear of the other texts and of the buttons.
TEST(ResistanceWire, ResultStaysReadableAtEveryValue) {
    // Each row is resistivity, length and area, and the result is the first times the second over
    // the third. The fifth row comes to about 1.7E+609 and the sixth to 1E-900, both outside the
    // range of a double.
    const std::array<std::array<const char*, 3>, 7> entries = {{
        {"1.7E-8", "10", "1E-6"},
        {"0.5878888835391", "1", "1"},
        {"1.23456789012345E-300", "1", "1"},
        {"1.11111111111111", "1.11111111111111", "0.333333333333333"},
        {"9.99999999999999E+300", "1.7E+8", "1E-300"},
        {"1E-300", "1E-300", "1E+300"},
        {"123456789012345", "123456789012345", "1E-15"},
    }};
    DialogHarness h;
    const int i = h.place(kResistanceWire);
    for (const auto& [rho, l, s] : entries) {
        SCOPED_TRACE(std::string(rho) + " " + l + " " + s);
        QDialog* d = h.open(kResistanceWire, i);
        h.type(0, rho);
        h.type(1, l);
        h.type(2, s);
        QTest::mouseClick(h.find<QWidget>("calculate"), Qt::LeftButton);
        const auto* result = h.find<QLabel>("result");
        // Stops here if no result was shown, since measuring another text would prove nothing.
        ASSERT_TRUE(result->text().endsWith(QStringLiteral(" 欧姆"))) << result->text().toStdString();
        const QFontMetrics metrics(result->font());
        // pixelSize() is -1 for a font set in points, so this also requires a size given in
        // pixels.
        EXPECT_GE(result->font().pixelSize(), 12);
        EXPECT_TRUE(d->rect().contains(result->geometry()));
        EXPECT_LE(metrics.horizontalAdvance(result->text()), result->width());
        // tightBoundingRect() is measured from the baseline. Adding the label position and the
        // ascent moves it into dialog coordinates, for text starting at the label's top left
        // corner.
        const QRect ink = metrics.tightBoundingRect(result->text()).translated(result->pos() + QPoint(0, metrics.ascent()));
        for (const QLabel* other : d->findChildren<QLabel*>()) {
            if (other == result || other->text().isEmpty()) continue;
            const QFontMetrics om(other->font());
            const QRect other_ink = om.tightBoundingRect(other->text()).translated(other->pos() + QPoint(0, om.ascent()));
            EXPECT_FALSE(ink.intersects(other_ink)) << other->text().toStdString();
        }
        for (const QWidget* control : d->findChildren<QAbstractButton*>())
            EXPECT_FALSE(ink.intersects(control->geometry())) << control->objectName().toStdString();
    }
}

TEST(ResistanceBox, DialsTurnLiveAndCancelRestores) {
    DialogHarness h;
    CircuitBuilder b(h.circuit);
    const Ends box = b.two(14, 400, 300, 999999);
    const int i = b.last_index();
    const MeterLoop loop = loop_with(h, box.t1, box.t2);
    h.open(kResistanceBox, i);
    for (int k = 1; k <= 6; ++k) {
        const auto* dial = h.find<QWidget>(("dial" + std::to_string(k)).c_str());
        // 126 is the pointer angle of digit 9, and all six digits of 999999 are 9.
        EXPECT_EQ(dial->property("start").toInt(), 126) << k;
    }
    EXPECT_EQ(h.find<QLabel>("value")->text(), "999999 欧姆");
    // The units dial goes from 9 round to 0 with no carry into the tens, so 999999 becomes 999990.
    QTest::mouseClick(h.find<QWidget>("dial1"), Qt::LeftButton);
    EXPECT_EQ(h.find<QLabel>("value")->text(), "999990 欧姆");
    EXPECT_EQ(h.circuit.two_obj[i].r, 999990);
    EXPECT_EQ(h.passes, 1);
    // The current is only about 1.5E-6, and a change of 10 in the resistance shifts it by about
    // 1.5E-11, so the tolerance must be far smaller than that.
    EXPECT_NEAR(loop.reading(h.circuit), 1.5 / (0.5 + 999990), 1e-15);
    QTest::mouseClick(h.find<QWidget>("dial2"), Qt::RightButton);  // 9 back to 8
    EXPECT_EQ(h.circuit.two_obj[i].r, 999980);
    EXPECT_EQ(h.passes, 2);
    EXPECT_NEAR(loop.reading(h.circuit), 1.5 / (0.5 + 999980), 1e-15);
    // Unlike the rheostat, the box puts back its opening value, although both turns were already
    // stored and solved.
    h.press_cancel();
    EXPECT_EQ(h.circuit.two_obj[i].r, 999999);
}

TEST(ResistanceBox, OpensOnTheLastSixWholeDigits) {
    DialogHarness h;
    const int i = h.place(kResistanceBox);
    // The fraction is dropped, not rounded, and OK then stores the whole 12.
    h.circuit.two_obj[i].r = 12.7;
    h.open(kResistanceBox, i);
    EXPECT_EQ(h.find<QLabel>("value")->text(), "12 欧姆");
    h.press_ok();
    EXPECT_EQ(h.circuit.two_obj[i].r, 12);

    // Only 234567 fits on the six dials. Turning the sixth from 2 to 3 stores 334567, and the
    // leading 31 is lost.
    h.circuit.two_obj[i].r = 31234567;
    h.open(kResistanceBox, i);
    QTest::mouseClick(h.find<QWidget>("dial6"), Qt::LeftButton);  // 2 -> 3 on the sixth dial
    EXPECT_EQ(h.circuit.two_obj[i].r, 334567);
}

TEST(ResistanceBox, PointerAnglesRunClockwise) {
    // Indexed by digit: 36 degrees less for each step, starting at 90 and wrapping at 360. Digit 3
    // is 90 - 108 = -18, which is 342.
    const int angles[10] = {90, 54, 18, 342, 306, 270, 234, 198, 162, 126};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(pointer_angle(d), angles[d]);
        EXPECT_EQ(digit_at_angle(angles[d]), d);
        EXPECT_EQ(digit_at_angle(turn_pointer(angles[d], true)), (d + 1) % 10);
        // Adding 9 modulo 10 steps back by one without going negative, so 0 turns to 9.
        EXPECT_EQ(digit_at_angle(turn_pointer(angles[d], false)), (d + 9) % 10);
    }
    // 100 lies between the angles of 0 and 9 and belongs to no digit.
    EXPECT_EQ(digit_at_angle(100), -1);
}

}  // namespace
}  // namespace ampelora
