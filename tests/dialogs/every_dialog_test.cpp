// Every kind with a dialog: it opens from the entry point, Cancel after a
// refused entry leaves the record alone, and its layout holds together. The
// grabs go to the shots folder to be looked at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "dialog_harness.h"
#include "dialogs/properties.h"
#include "dialogs/simple_dialogs.h"
#include "model/kinds.h"
#include "record_snapshot.h"

namespace ampelora {
namespace {

// One expected dialog. window_class is compared with the object name of the dialog and also names
// the parameterised test and the saved grab, so it must be unique and fit for a test name.
struct KindDialog {
    int kind;
    const char* window_class;
    const char* caption;
};

// The list works in two ways: it feeds the parameterised tests, and it is the full answer for
// has_properties_dialog between -1 and 100. A kind that gains a dialog needs a row here, or the
// first test fails.
constexpr KindDialog kDialogs[] = {
    {kResistor, "TForm2", "电阻元件"}, {kPowerSupply, "TForm3", "无限电源"}, {kLamp, "TForm10", "电灯参数设置"},
    {kFuse, "TForm17", "保险丝"}, {kRheostat, "TForm7", "滑动变阻器"}, {kResistanceWire, "TForm11", "电阻丝"},
    {kResistanceBox, "TForm12", "变阻箱"}, {kDryCell, "TForm9", "1.5伏干电池"}, {kStorageBattery, "TForm14", "蓄电池"},
    {kDryBatteryPack, "TForm18", "干电池组"}, {kStorageBatteryPack, "TForm19", "蓄电池组"}, {kNineVoltBattery, "TForm16", "9V 电池"},
    {kGalvanometer, "TForm13", "灵敏电流计"}, {kSignalLamp, "TForm21", "信号灯"}, {kBell, "TForm15", "电铃"},
    {kRelay, "TForm22", "电磁继电器"},
};

TEST(EveryDialog, OnlyTheSixteenKindsHaveOne) {
    for (int kind = -1; kind <= 100; ++kind) {
        bool listed = false;
        for (const KindDialog& d : kDialogs) listed = listed || d.kind == kind;
        EXPECT_EQ(has_properties_dialog(kind), listed) << kind;
        const KindInfo* info = find_kind(kind);
        // Both tables must agree in both directions. For a number that is no kind, info is null,
        // the left side is false, and simple_dialog_for_kind must then return null.
        EXPECT_EQ(info && info->dialog == DialogId::Simple, simple_dialog_for_kind(kind) != nullptr) << kind;
    }
    // The refusals need only a context, so no element is placed here and index 0 stands in the
    // context until the loop below changes it.
    DialogHarness h;
    DialogContext ctx{h.circuit, 0, h.pictures, {}, nullptr, &h.services, {}};
    // The int{} casts give the list one element type, which the loop needs to deduce its
    // initializer list.
    for (int kind : {0, -1, int{kDigitalVoltmeter}, int{kDigitalAmmeter}, int{kSpstSwitch}, int{kVoltmeter},
                     int{kAmmeter}, int{kDigitalOhmmeter}, int{kSpdtSwitch}, int{kDiode}})
        EXPECT_FALSE(open_properties_dialog(kind, ctx)) << kind;
    // No record outside the tables: a bend point's index or a stale one.
    for (const auto& [kind, index] :
         {std::pair{int{kResistor}, -1}, {int{kResistor}, 200}, {int{kRelay}, 50}, {int{kRheostat}, 50}}) {
        ctx.current_index = index;
        EXPECT_EQ(make_properties_dialog(kind, ctx), nullptr) << kind << " " << index;
    }
}

class EachDialog : public ::testing::TestWithParam<KindDialog> {};

TEST_P(EachDialog, CancelAfterARefusedEntryLeavesTheRecord) {
    const KindDialog& d = GetParam();
    DialogHarness h;
    const int index = h.place(d.kind);
    ASSERT_GE(index, 0);
    if (d.kind == 14) h.circuit.two_obj[index].r = 4321;  // a whole value comes back whole
    // Taken after the resistance is set, so that 4321 is part of what Cancel must preserve.
    const RecordSnapshot before = snapshot(h.circuit, index);
    QDialog* dialog = h.open(d.kind, index);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), d.window_class);
    EXPECT_EQ(dialog->windowTitle().toStdString(), d.caption);
    const auto boxes = dialog->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        // With the whole text selected, insert replaces it, so a numeric box holds just "x", which
        // is not a number.
        box->selectAll();
        box->insert(QStringLiteral("x"));
    }
    // A dialog without line edits has nothing to refuse, and its OK would store and close before
    // Cancel could be tried.
    if (!boxes.isEmpty() && d.kind != 1) {  // the resistor takes any name, so its OK is tried below
        h.press_ok();
        EXPECT_TRUE(h.still_open());
    }
    // Choosing another item must not reach the record before OK, so the selection is changed just
    // before Cancel.
    if (auto* list = h.find<QComboBox>("sensitivity")) list->setCurrentIndex(0);
    h.press_cancel();
    EXPECT_FALSE(h.still_open());
    EXPECT_EQ(snapshot(h.circuit, index), before);
    // The close box is Cancel too.
    h.open(d.kind, index);
    // The second opening is needed because Cancel has already closed the first one. The same
    // snapshot serves for both ways out.
    h.dialog()->close();
    EXPECT_FALSE(h.still_open());
    EXPECT_EQ(snapshot(h.circuit, index), before);
}

// Labels lie inside the dialog, show their whole text and do not overlap.
TEST_P(EachDialog, LabelsFitAndGrabsAreWritten) {
    const KindDialog& d = GetParam();
    DialogHarness h;
    const int index = h.place(d.kind);
    QDialog* dialog = h.open(d.kind, index);
    const QRect inside = dialog->rect();
    const auto labels = dialog->findChildren<QLabel*>();
    // The ink of a label's text inside the dialog.
    const auto ink = [](const QLabel* label) {
        const QFontMetrics metrics(label->font());
        // tightBoundingRect measures from the baseline, so its top is usually negative. Adding the
        // ascent moves the baseline down from the top of the label, and pos() moves the result to
        // where the label stands.
        return metrics.tightBoundingRect(label->text()).translated(label->pos() + QPoint(0, metrics.ascent()));
    };
    for (const QLabel* label : labels) {
        // Empty or hidden labels have no text to cut off, and a label in another window has
        // coordinates that mean nothing against this dialog.
        if (label->text().isEmpty() || !label->isVisibleTo(dialog) || label->window() != dialog) continue;
        const QRect box = label->geometry();
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(inside.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), box.width());
        for (const QLabel* other : labels) {
            if (other == label || other->text().isEmpty() || other->window() != dialog) continue;
            // A label marked as superscript may touch its neighbour, so a pair is skipped when
            // either of the two carries the mark.
            if (label->property("superscript").toBool() || other->property("superscript").toBool()) continue;
            // Ink is compared instead of geometry, so two label boxes may overlap as long as their
            // glyphs do not.
            EXPECT_FALSE(ink(label).intersects(ink(other))) << other->text().toStdString();
        }
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty()) continue;
        // The icon width is added whether or not the button has an icon, so a plain text button
        // must have that much room to spare.
        const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + button->iconSize().width();
        EXPECT_LE(needed, button->width()) << button->text().toStdString();
    }
    // Saving a pixmap does not create folders, so the path has to exist before the grab is
    // written.
    QDir().mkpath(AMPELORA_SHOTS_DIR);
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(AMPELORA_SHOTS_DIR "/%1.png").arg(d.window_class)));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachDialog, ::testing::ValuesIn(kDialogs),
                         [](const auto& dialog) { return std::string(dialog.param.window_class); });

}  // namespace
}  // namespace ampelora
