// Windows made once and used again: each opening starts from its record.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialog_harness.h"
#include "dialogs/properties.h"
#include "model/parameters.h"

namespace ampelora {
namespace {

TEST(ReusedDialogs, EveryOpeningStartsFromItsRecord) {
    DialogHarness h;
    const int a = h.place(kBell, 200, 200);
    const int b = h.place(kBell, 400, 200);
    // The two bells must differ, or text left over from the first opening could pass for the
    // second record's value.
    h.circuit.two_obj[b].r = 33;
    PropertiesDialogs dialogs;
    DialogContext first{h.circuit, a, h.pictures, {}, nullptr, &h.services, {}};
    QDialog* window = dialogs.show(62, first);
    auto* resistance = window->findChild<QLineEdit*>("edit0");
    resistance->selectAll();
    // Leaves a refused text in the box at Cancel. The next opening has to replace it with 33.
    QTest::keyClicks(resistance, "abc");
    QTest::mouseClick(window->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    DialogContext second{h.circuit, b, h.pictures, {}, nullptr, &h.services, {}};
    // The same pointer must come back. That is also why the resistance box found at the first
    // opening can still be read below.
    EXPECT_EQ(dialogs.show(62, second), window);
    EXPECT_EQ(resistance->text(), "33");
    QTest::mouseClick(window->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(h.circuit.two_obj[b].r, 33);
}

TEST(ReusedDialogs, GalvanometerKeepsItsSelectionWhenNothingMatches) {
    DialogHarness h;
    const int i = h.place(kGalvanometer);
    PropertiesDialogs dialogs;
    DialogContext ctx{h.circuit, i, h.pictures, {}, nullptr, &h.services, {}};
    // 3 is not one of the list's factors, so there is no item to select.
    galvanometer_sensitivity(h.circuit.two_obj[i]) = 3;
    QDialog* window = dialogs.show(52, ctx);
    auto* list = window->findChild<QComboBox*>("sensitivity");
    EXPECT_EQ(list->currentIndex(), -1);  // nothing matches at the first opening
    QTest::mouseClick(window->findChild<QPushButton*>("ok"), Qt::LeftButton);
    EXPECT_EQ(galvanometer_sensitivity(h.circuit.two_obj[i]), 0.001);  // no selection stores 10^0 x 0.001

    galvanometer_sensitivity(h.circuit.two_obj[i]) = 0.1;
    dialogs.show(52, ctx);
    EXPECT_EQ(list->currentText(), "×0.1");
    // Item 4 is ×100. Cancel drops the choice for the record, but the list in the reused window
    // stays on it.
    list->setCurrentIndex(4);
    QTest::mouseClick(window->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    // 7 matches no item either. This time the list is not fresh, so it keeps item 4 where the
    // first opening had no selection at all.
    galvanometer_sensitivity(h.circuit.two_obj[i]) = 7;
    dialogs.show(52, ctx);
    EXPECT_EQ(list->currentText(), "×100");  // what the list last showed
}

}  // namespace
}  // namespace ampelora
