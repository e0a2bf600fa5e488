// The dialogs answered through their boxes and buttons: what they show on
// opening, what they refuse with which message and focus, what they store.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <functional>
#include <vector>

#include "dialog_harness.h"
#include "dialogs/simple_dialogs.h"
#include "model/gbk.h"
#include "model/parameters.h"
#include "record_snapshot.h"

namespace ampelora {
namespace {

using Setup = std::function<void(Circuit&, int)>;
using Check = std::function<void(const Circuit&, int)>;

// One press of OK, from the record before it to the record after it. opening and typed go by box
// number from the top, and an empty opening list skips that check. A refused row needs message and
// focus_box; an accepted row has a null message and must supply check.
struct OkCase {
    const char* what;
    int kind;
    Setup setup;                      // record values before opening
    std::vector<const char*> opening;  // texts of the boxes on opening
    std::vector<const char*> typed;   // nullptr keeps a box as it is
    const char* message;              // nullptr: accepted and closed
    int focus_box;                    // the box that takes the focus on a refusal
    Check check;                      // the record afterwards (accepted cases)
};

// Setup for rows that start from the record just as placing the element left it.
void nothing(Circuit&, int) {}

const TwoObjRecord& two(const Circuit& c, int i) { return c.two_obj[i]; }

const std::vector<OkCase>& ok_cases() {
    // Built once, on the first call. The rows then stay in place for the whole run, so the
    // reference each test takes remains valid.
    static const std::vector<OkCase> cases = {
        {"resistor shows name and value", 1,
         [](Circuit& c, int i) {
             // The record holds names in GBK while the box shows Unicode, so the name is converted
             // here and must come back readable on opening.
             c.two_obj[i].name = utf8_to_gbk("电阻7");
             c.two_obj[i].r = 4.7;
         },
         {"电阻7", "4.7"}, {nullptr, "0"}, "请输入一个正实数!", 1, nullptr},
        {"resistor name emptied, 1e3 with spaces", 1, nothing, {}, {"", " 1e3 "}, nullptr, -1,
         [](const Circuit& c, int i) {
             // An empty name is accepted, and the blanks around 1e3 are ignored.
             EXPECT_EQ(two(c, i).name, "");
             EXPECT_EQ(two(c, i).r, 1000);
         }},
        {"resistor refuses a comma", 1, nothing, {}, {nullptr, "1,5"}, "请输入一个正实数!", 1, nullptr},
        {"supply shows 1E-6", 2, [](Circuit& c, int i) { c.two_obj[i].r = 1e-6; }, {"1", "1E-6"}, {"-12", "0"},
         nullptr, -1,
         [](const Circuit& c, int i) {
             // The voltage may be negative and the resistance may be 0, whereas the resistor above
             // refuses 0.
             EXPECT_EQ(two(c, i).emf, -12);
             EXPECT_EQ(two(c, i).r, 0);
         }},
        {"supply voltage 0 accepted", 2, nothing, {}, {"0", nullptr}, nullptr, -1,
         [](const Circuit& c, int i) { EXPECT_EQ(two(c, i).emf, 0); }},
        {"supply refuses negative resistance", 2, nothing, {}, {"3", "-0.1"}, "请输入一个大于或等于零的实数!", 1,
         nullptr},
        {"dry cell resistance 0", 21, nothing, {}, {"0"}, nullptr, -1,
         [](const Circuit& c, int i) {
             EXPECT_EQ(two(c, i).r, 0);
             // The dialog has a single box, for the resistance, and the voltage of 1.5 must
             // survive OK.
             EXPECT_EQ(two(c, i).emf, 1.5);
         }},
        {"dry cell refuses -0.1", 21, nothing, {}, {"-0.1"}, "请输入一个大于或等于零的实数!", 0, nullptr},
        {"storage battery refuses nan", 22, nothing, {}, {"nan"}, "请输入一个大于或等于零的实数!", 0, nullptr},
        {"storage battery resistance 0", 22, nothing, {}, {"0"}, nullptr, -1,
         [](const Circuit& c, int i) { EXPECT_EQ(two(c, i).r, 0); }},
        {"9 V battery refuses inf", 25, nothing, {}, {"inf"}, "请输入一个大于或等于零的实数!", 0, nullptr},
        {"9 V battery resistance 0", 25, nothing, {}, {"0"}, nullptr, -1,
         [](const Circuit& c, int i) { EXPECT_EQ(two(c, i).r, 0); }},
        {"dry pack of 4 cells of 0.5 ohm", 23, [](Circuit& c, int i) { pack_cell_count(c.two_obj[i]) = 4; },
         {"0", "4"}, {"0.5", "4"}, nullptr, -1,
         [](const Circuit& c, int i) {
             // The pack keeps the values per cell beside the totals that come from them.
             EXPECT_EQ(pack_cell_count(two(c, i)), 4);
             EXPECT_EQ(pack_cell_resistance(two(c, i)), 0.5);
             // Cells in series add up: 4 x 0.5 = 2 ohm and 4 x 1.5 = 6 V.
             EXPECT_EQ(two(c, i).r, 2);
             EXPECT_EQ(two(c, i).emf, 6);
         }},
        {"storage pack of 4 cells of 0.5 ohm", 24, nothing, {}, {"0.5", "4"}, nullptr, -1,
         [](const Circuit& c, int i) {
             EXPECT_EQ(two(c, i).r, 2);
             // A storage cell counts for 2 V, so four give 8 where four dry cells give 6.
             EXPECT_EQ(two(c, i).emf, 8);
         }},
        {"pack takes .5 ohm and a count with spaces", 24, nothing, {}, {".5", " 3 "}, nullptr, -1,
         [](const Circuit& c, int i) {
             EXPECT_EQ(pack_cell_resistance(two(c, i)), 0.5);
             EXPECT_EQ(pack_cell_count(two(c, i)), 3);
             // " 3 " is read as 3 cells, so the voltage is 3 x 2 = 6.
             EXPECT_EQ(two(c, i).emf, 6);
         }},
        {"fuse takes .5", 8, nothing, {}, {".5"}, nullptr, -1,
         [](const Circuit& c, int i) { EXPECT_EQ(fuse_max_current(two(c, i)), 0.5); }},
        {"pack refuses 0 cells", 23, nothing, {}, {"0.5", "0"}, "请输入一个大于零的整数!", 1, nullptr},
        {"pack refuses -1 cells", 24, nothing, {}, {"0.5", "-1"}, "请输入一个大于零的整数!", 1, nullptr},
        {"pack refuses 2.5 cells", 23, nothing, {}, {"0.5", "2.5"}, "请输入一个大于零的整数!", 1, nullptr},
        {"pack checks the cell resistance first", 24, nothing, {}, {"-1", "0"}, "请输入一个大于或等于零的实数!", 0,
         nullptr},
        {"fuse refuses 0", 8, nothing, {}, {"0"}, "保险丝的最大电流必须是正实数。", 0, nullptr},
        {"fuse stores its current", 8, nothing, {}, {"2"}, nullptr, -1,
         [](const Circuit& c, int i) { EXPECT_EQ(fuse_max_current(two(c, i)), 2); }},
        {"bell refuses an empty resistance", 62, nothing, {}, {"", "0"}, "电铃的电阻必须是正实数。", 0, nullptr},
        {"bell refuses ringing current 0", 62, nothing, {}, {"5", "0"}, "电铃的起震电流必须是正实数。", 1, nullptr},
        {"bell stores both", 62, nothing, {}, {"5", "0.02"}, nullptr, -1,
         [](const Circuit& c, int i) {
             // The resistance goes to the common r field, and the ringing current is reached
             // through its accessor.
             EXPECT_EQ(two(c, i).r, 5);
             EXPECT_EQ(bell_ringing_current(two(c, i)), 0.02);
         }},
        {"signal lamp refuses resistance 0", 61, nothing, {}, {"0", "0.1"}, "信号灯的电阻必须是正实数。", 0, nullptr},
        {"signal lamp refuses lighting current", 61, nothing, {}, {"10", "x"}, "信号灯的起亮电流必须是正实数。", 1,
         nullptr},
        {"relay refuses coil resistance", 81, nothing, {}, {"-1", "0.1"}, "电磁线圈的电阻必须是正实数。", 0, nullptr},
        {"relay refuses pull-in current", 81, nothing, {}, {"10", "0"}, "吸合电流必须是正实数。", 1, nullptr},
        {"relay stores into its own table", 81, nothing, {}, {"20", "0.05"}, nullptr, -1,
         [](const Circuit& c, int i) {
             // The index is that of the relay table, so the check reads dcjdq and leaves two_obj
             // alone.
             EXPECT_EQ(c.dcjdq[i].coil_r, 20);
             EXPECT_EQ(c.dcjdq[i].pull_in_current, 0.05);
         }},
        {"lamp 6 V 3 W is 12 ohm", 6, nothing, {}, {"6", "3", "0.5"}, nullptr, -1,
         [](const Circuit& c, int i) {
             // The resistance follows from the ratings as U x U / P: 6 x 6 / 3 = 12, and in the
             // next row 10 x 10 / 5 = 20.
             EXPECT_EQ(two(c, i).r, 12);
             EXPECT_EQ(lamp_rated_power(two(c, i)), 3);
             EXPECT_EQ(lamp_max_current(two(c, i)), 0.5);
         }},
        {"lamp 10 V 5 W is 20 ohm", 6, nothing, {}, {"10", "5", "1"}, nullptr, -1,
         [](const Circuit& c, int i) { EXPECT_EQ(two(c, i).r, 20); }},
        {"lamp shows its rated voltage", 6,
         [](Circuit& c, int i) {
             // The setup gives no voltage. The first box must work it out from resistance and
             // power: the root of 12 x 3 is 6.
             c.two_obj[i].r = 12;
             lamp_rated_power(c.two_obj[i]) = 3;
             lamp_max_current(c.two_obj[i]) = 0.25;
         },
         {"6", "3", "0.25"}, {"0", nullptr, nullptr}, "额定电压必须是正实数.", 0, nullptr},
        {"lamp reads every box before the ranges", 6, nothing, {}, {"0", "3", "abc"}, "最大限流必须是正实数.", 2,
         nullptr},
        {"lamp refuses power 0", 6, nothing, {}, {"6", "0", "1"}, "额定功率必须是正实数.", 1, nullptr},
        {"wire of copper", 13, nothing, {"1E-6", "1", "1E-6"}, {"1.7E-8", "10", "1E-6"}, nullptr, -1,
         [](const Circuit& c, int i) {
             // Resistivity x length / cross-section: 1.7e-8 x 10 / 1e-6 = 0.17. The product is
             // rounded, so it is compared with a small tolerance, while the three typed values
             // must be stored exactly.
             EXPECT_DOUBLE_EQ(two(c, i).r, 0.17);
             EXPECT_EQ(wire_resistivity(two(c, i)), 1.7e-8);
             EXPECT_EQ(wire_length(two(c, i)), 10);
             EXPECT_EQ(wire_cross_section(two(c, i)), 1e-6);
         }},
        {"wire refuses length 0", 13, nothing, {}, {nullptr, "0", nullptr}, "电阻丝的长度必须是一个正实数", 1, nullptr},
        {"wire refuses cross-section", 13, nothing, {}, {nullptr, nullptr, "-1"}, "电阻丝的截面积必须是一个正实数", 2,
         nullptr},
        {"wire refuses resistivity", 13, nothing, {}, {"", nullptr, nullptr}, "电阻率必须是一个正实数", 0, nullptr},
    };
    return cases;
}

// The parameter is a row number and not the row itself, because a row holds functions that a test
// report could not print usefully.
class OkTable : public ::testing::TestWithParam<int> {};

TEST_P(OkTable, ChecksTopToBottomAndStoresOnlyWhenAllPass) {
    const OkCase& t = ok_cases()[GetParam()];
    // Adds the row's description to each failure, since the test name shows just its number.
    SCOPED_TRACE(t.what);
    DialogHarness h;
    const int index = h.place(t.kind);
    ASSERT_GE(index, 0);
    // The setup has to come before both the snapshot and the opening: the snapshot must include
    // its values, and the boxes are filled from them.
    t.setup(h.circuit, index);
    const RecordSnapshot before = snapshot(h.circuit, index);
    ASSERT_NE(h.open(t.kind, index), nullptr);
    for (std::size_t i = 0; i < t.opening.size(); ++i) EXPECT_EQ(h.box(i)->text().toStdString(), t.opening[i]) << i;
    // A box with a null entry keeps what the opening put there, so the row also tests that the
    // shown text is accepted when read back.
    for (std::size_t i = 0; i < t.typed.size(); ++i)
        if (t.typed[i]) h.type(i, t.typed[i]);
    const std::size_t messages_before = h.services.messages.size();
    h.press_ok();
    if (t.message) {
        EXPECT_TRUE(h.still_open());
        // Just one message per press, even when several boxes are wrong. The order shows in two
        // rows: the pack with -1 and 0 complains about box 0, but the lamp with 0, 3 and abc
        // complains about box 2, because a text that is no number is refused before the ranges are
        // looked at.
        ASSERT_EQ(h.services.messages.size(), messages_before + 1);
        EXPECT_EQ(h.last_message(), t.message);
        EXPECT_EQ(h.dialog()->focusWidget(), h.box(t.focus_box));
        // No part of the entry may be stored. The supply row with 3 and -0.1 has a good voltage,
        // which must still not reach the record.
        EXPECT_EQ(snapshot(h.circuit, index), before);
        h.press_cancel();
        EXPECT_FALSE(h.still_open());
        EXPECT_EQ(snapshot(h.circuit, index), before);
    } else {
        EXPECT_FALSE(h.still_open());
        EXPECT_EQ(h.services.messages.size(), messages_before);
        // An accepted row without a check would throw here, because calling an empty std::function
        // does.
        t.check(h.circuit, index);
    }
}

// Range leaves out its end, so the size gives the numbers 0 to size - 1. The cast makes both
// bounds the same type.
INSTANTIATE_TEST_SUITE_P(Dialogs, OkTable, ::testing::Range(0, static_cast<int>(ok_cases().size())));

// The supply voltage differs from the other boxes: a refused text is replaced by 0 and the focus
// does not go to the box, so this case cannot be a row of the table, which expects the focus
// there.
TEST(SimpleDialogs, SupplyVoltageNonNumberBecomesZeroWithoutFocus) {
    DialogHarness h;
    const int i = h.place(kPowerSupply);
    const RecordSnapshot before = snapshot(h.circuit, i);
    QDialog* d = h.open(kPowerSupply, i);
    h.type(0, "abc");
    h.press_ok();
    EXPECT_EQ(h.last_message(), "请输入一个实数!");
    EXPECT_EQ(h.box(0)->text(), "0");
    EXPECT_NE(d->focusWidget(), h.box(0));
    EXPECT_TRUE(h.still_open());
    // The 0 is only in the box so far. The record changes at the next OK.
    EXPECT_EQ(snapshot(h.circuit, i), before);
    h.press_ok();  // now "0" is a voltage
    EXPECT_FALSE(h.still_open());
    EXPECT_EQ(h.circuit.two_obj[i].emf, 0);
}

TEST(SimpleDialogs, ResistorCheckBoxFollowsShowLabel) {
    DialogHarness h;
    const int i = h.place(kResistor);
    h.circuit.two_obj[i].show_label = 1;
    h.open(kResistor, i);
    auto* check = h.find<QCheckBox>("show_label");
    EXPECT_TRUE(check->isChecked());
    // Unticking the box is stored as 0 by OK.
    check->setChecked(false);
    h.press_ok();
    EXPECT_EQ(h.circuit.two_obj[i].show_label, 0);
    // A value other than 0 is not enough, so the test must not treat show_label as a plain truth
    // value.
    h.circuit.two_obj[i].show_label = 2;  // only 1 ticks the box
    h.open(kResistor, i);
    EXPECT_FALSE(h.find<QCheckBox>("show_label")->isChecked());
}

TEST(SimpleDialogs, GalvanometerListSelectsAndStoresTheFactor) {
    DialogHarness h;
    const int i = h.place(kGalvanometer);
    galvanometer_sensitivity(h.circuit.two_obj[i]) = 1;
    h.open(kGalvanometer, i);
    auto* list = h.find<QComboBox>("sensitivity");
    // The count is asserted because the items are picked by number below, up to 5.
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->currentText(), "×1");
    list->showPopup();
    QDir().mkpath(AMPELORA_SHOTS_DIR);
    // The open list is a window of its own and would be absent from a grab of the dialog, so the
    // window of its view is grabbed.
    EXPECT_TRUE(list->view()->window()->grab().save(AMPELORA_SHOTS_DIR "/TForm13-list.png"));
    list->hidePopup();
    list->setCurrentIndex(5);
    h.press_ok();
    EXPECT_EQ(galvanometer_sensitivity(h.circuit.two_obj[i]), 1000);
    h.open(kGalvanometer, i);
    EXPECT_EQ(h.find<QComboBox>("sensitivity")->currentText(), "×1000");
    // Each item makes a round trip: it is stored as a factor, and galvanometer_item_for must lead
    // that factor back to the same item. OK closes the dialog, so it is opened again at the end of
    // each pass.
    for (int k = 0; k < 6; ++k) {
        h.find<QComboBox>("sensitivity")->setCurrentIndex(k);
        h.press_ok();
        EXPECT_EQ(galvanometer_item_for(galvanometer_sensitivity(h.circuit.two_obj[i])), k);
        h.open(kGalvanometer, i);
    }
    galvanometer_sensitivity(h.circuit.two_obj[i]) = 3;  // no item matches: nothing selected in a fresh list
    h.open(kGalvanometer, i);
    EXPECT_EQ(h.find<QComboBox>("sensitivity")->currentIndex(), -1);
}

TEST(SimpleDialogs, SignalLampSwatchTakesTheChosenColour) {
    DialogHarness h;
    const int i = h.place(kSignalLamp);
    // The colour is kept as a real number. 65280.7 becomes 65280, which is 0x00FF00.
    signal_lamp_colour(h.circuit.two_obj[i]) = 65280.7;  // the fraction is dropped
    h.open(kSignalLamp, i);
    QWidget* swatch = h.find<QWidget>("swatch");
    ASSERT_NE(swatch, nullptr);
    h.services.next_color = std::nullopt;  // the chooser cancelled
    QTest::mouseClick(swatch, Qt::LeftButton);
    // The chooser must be offered the record's colour as a whole number, even when the user then
    // cancels.
    EXPECT_EQ(h.services.asked_with, 65280);
    h.services.next_color = 0x0000FF;
    QTest::mouseClick(swatch, Qt::LeftButton);
    h.press_ok();
    // 0x0000FF is 255, the colour of the second click, so the cancelled first one did not block a
    // later choice.
    EXPECT_EQ(signal_lamp_colour(h.circuit.two_obj[i]), 255);
    EXPECT_EQ(h.services.messages.size(), 0u);
}

TEST(SimpleDialogs, EveryOpeningFillsFromTheRecordAgain) {
    DialogHarness h;
    const int i = h.place(kResistor);
    h.open(kResistor, i);
    h.type(1, "33");
    // The 33 is typed but not stored. The next opening must show 1, the resistance a newly placed
    // resistor has.
    h.press_cancel();
    h.open(kResistor, i);
    EXPECT_EQ(h.box(1)->text(), "1");
}

}  // namespace
}  // namespace ampelora
