#pragma once
// The resistance wire's dialog: R from resistivity, length and cross-section.
#include "dialogs/dialog_kit.h"

class QLabel;
class QLineEdit;

namespace ampelora {

struct WireEntries;

class WireDialog : public ParameterDialog {
    Q_OBJECT
public:
    explicit WireDialog(DialogContext& ctx);
    // Fills the boxes and calculates once, as the dialog opens.
    void fill() override;

protected:
    void on_ok() override;

private:
    // Checks the boxes and shows R; false after a refusal's message.
    bool calculate(WireEntries* entries);
    // The value and its unit, whole, at a readable size.
    void show_result(const QString& text);

    QLineEdit* boxes_[3] = {};
    QLabel* result_ = nullptr;
};

}  // namespace ampelora
