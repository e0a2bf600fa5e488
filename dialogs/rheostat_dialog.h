#pragma once
// The sliding rheostat's dialog: total resistance and a live slider.
#include "dialogs/dialog_kit.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace ampelora {

class RheostatDialog : public ParameterDialog {
    Q_OBJECT
public:
    explicit RheostatDialog(DialogContext& ctx);
    void fill() override;

protected:
    void on_ok() override;
    void on_cancel() override;

private:
    void slider_moved(int position);
    // Reads the total and stores every value; false (after the error box)
    // when the total is not a number.
    bool apply();

    QLineEdit* total_ = nullptr;
    QLabel* position_ = nullptr;
    QSlider* slider_ = nullptr;
};

}  // namespace ampelora
