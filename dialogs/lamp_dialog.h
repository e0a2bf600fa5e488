#pragma once
// The lamp's dialog, rated voltage and power, and its brightness picker.
#include "dialogs/dialog_kit.h"
#include "render/lamp_pictures.h"

class QLineEdit;
class QToolButton;

namespace ampelora {

// Borderless strip of the lamp pictures 3 to 10; releasing the mouse over
// one picks it.
class LampPicker : public QDialog {
    Q_OBJECT
public:
    LampPicker(const LampPictures& pictures, QWidget* parent);
    // Picture k's box inside the picker; empty for k outside 3..10.
    static QRect picture_box(int k);

signals:
    void picked(int level);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

class LampDialog : public ParameterDialog {
    Q_OBJECT
public:
    explicit LampDialog(DialogContext& ctx);
    void fill() override;
    int working_level() const { return level_; }
    LampPicker& picker() { return *picker_; }

protected:
    void on_ok() override;

private:
    void show_level(int level);

    LampPictures lamp_pictures_;
    QLineEdit* boxes_[3] = {};
    QToolButton* brightness_ = nullptr;
    LampPicker* picker_ = nullptr;
    int level_ = 0;
};

}  // namespace ampelora
