// The keyboard in every parameter dialog: Enter and keypad Enter are 确定
// (with its checks), Escape is 取消; every opening starts in the first box
// and at the dialog's own place.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialog_harness.h"
#include "dialogs/properties.h"
#include "record_snapshot.h"

namespace ampelora {
namespace {

struct KeyCase {
    int kind;
    const char* first;       // object name of the control that takes the focus first
    const char* refused;     // typed into the first box: refused by 确定 (nullptr: none)
    const char* accepted;    // typed into the first box: accepted (nullptr: keep)
};

constexpr KeyCase kCases[] = {
    {1, "edit0", nullptr, "R1"},  {2, "edit0", nullptr, "3"},  {6, "edit0", "0", "6"},   {8, "edit0", "0", "2"},
    {12, "total", "x", "20"},     {13, "edit0", "0", "1E-6"},  {14, "", nullptr, nullptr}, {21, "edit0", "-1", "0.5"},
    {22, "edit0", "-1", ".5"},    {23, "edit0", "-1", "1"},    {24, "edit0", "-1", "1"},  {25, "edit0", "-1", "2"},
    {52, "sensitivity", nullptr, nullptr}, {61, "edit0", "0", "5"}, {62, "edit0", "0", "5"}, {81, "edit0", "0", "5"},
};

class DialogKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    QDialog* open(const KeyCase& k) {
        ctx_ = std::make_unique<DialogContext>(DialogContext{h_.circuit, index_, h_.pictures, [] {}, nullptr,
                                                             &h_.services, AMPELORA_RUN_DIR});
        return dialogs_.show(k.kind, *ctx_);
    }
    QWidget* focus_target(QDialog* d) { return d->focusWidget() ? d->focusWidget() : d; }
    void press(QDialog* d, Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(focus_target(d), key, mods); }
    void type_first(QDialog* d, const KeyCase& k, const char* text) {
        auto* box = d->findChild<QLineEdit*>(QString::fromLatin1(k.first));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

    DialogHarness h_;
    int index_ = -1;
    PropertiesDialogs dialogs_;
    std::unique_ptr<DialogContext> ctx_;
};

TEST_P(DialogKeys, EnterConfirmsWithTheChecksAndEscapeCancels) {
    const KeyCase& k = GetParam();
    index_ = h_.place(k.kind);
    ASSERT_GE(index_, 0);

    // Escape: closed, the record as it was (the box dialog puts its opening value back).
    const RecordSnapshot before = snapshot(h_.circuit, index_);
    QDialog* d = open(k);
    ASSERT_NE(d, nullptr);
    if (k.accepted) type_first(d, k, k.accepted);
    press(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    if (k.kind != 12) {
        EXPECT_EQ(snapshot(h_.circuit, index_), before);
    }

    // Enter on a refused entry: its message, still open, nothing stored.
    if (k.refused) {
        open(k);
        type_first(d, k, k.refused);
        const std::size_t shown = h_.services.messages.size() + h_.services.errors.size();
        press(d, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(h_.services.messages.size() + h_.services.errors.size(), shown + 1);
        EXPECT_EQ(snapshot(h_.circuit, index_), before);
        press(d, Qt::Key_Escape);
    }

    // Enter and keypad Enter confirm.
    for (const auto& [key, mods] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers{}},
                                    std::pair{Qt::Key_Enter, Qt::KeyboardModifiers{Qt::KeypadModifier}}}) {
        open(k);
        if (k.accepted) type_first(d, k, k.accepted);
        press(d, key, mods);
        EXPECT_FALSE(d->isVisible()) << key;
        EXPECT_EQ(d->result(), QDialog::Accepted) << key;
    }
}

TEST_P(DialogKeys, EveryOpeningStartsInTheFirstBox) {
    const KeyCase& k = GetParam();
    index_ = h_.place(k.kind);
    QDialog* d = open(k);
    ASSERT_NE(d, nullptr);
    QWidget* first = *k.first ? d->findChild<QWidget*>(QString::fromLatin1(k.first)) : nullptr;
    // The user clicks about and leaves with 取消 (which then has the focus).
    auto* cancel = d->findChild<QPushButton*>(QStringLiteral("cancel"));
    cancel->setFocus();
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_FALSE(d->isVisible());
    open(k);
    if (first) {
        EXPECT_EQ(d->focusWidget(), first);
        if (auto* box = qobject_cast<QLineEdit*>(first)) {
            EXPECT_EQ(box->selectedText(), box->text());
        }
    } else {
        // No box: the first control again, not the button last pressed.
        EXPECT_NE(d->focusWidget(), cancel);
    }
    press(d, Qt::Key_Escape);
}

// A button with the focus takes Enter itself: 取消 focused cancels.
TEST(DialogKeys, EnterOnAFocusedCancelButtonCancels) {
    DialogHarness h;
    const int i = h.place(kFuse);
    QDialog* d = h.open(kFuse, i);
    auto* cancel = h.find<QPushButton>("cancel");
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeys, ::testing::ValuesIn(kCases),
                         [](const auto& key) { return "kind" + std::to_string(key.param.kind); });

}  // namespace
}  // namespace ampelora
