/*
 * Declares a dialog that holds a resistance both as six decimal digits and as a whole number, next
 * to the number it opened with, so that dial presses can act immediately and still be taken back.
 */
#pragma once
// The resistance box's dialog: six decade dials, live.
#include <array>

#include "dialogs/computed_rules.h"
#include "dialogs/dialog_kit.h"

class QLabel;

namespace ampelora {

class PieWidget;

class BoxDialog : public ParameterDialog {
    Q_OBJECT
public:
    explicit BoxDialog(DialogContext& ctx);
    void fill() override;
    long long opening_value() const { return opening_value_; }
    long long value() const { return value_; }

protected:
    void on_ok() override;
    void on_cancel() override;

private:
    void dial_pressed(int k, Qt::MouseButton button);
    void recompute();
    void show_value();

    // Entry k shows digits_[k], the digit of 10^k.
    std::array<PieWidget*, 6> dials_{};
    BoxDigits digits_{};
    QLabel* value_label_ = nullptr;
    long long opening_value_ = 0;
    long long value_ = 0;
};

}  // namespace ampelora
