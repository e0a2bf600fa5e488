#pragma once
// One dialog class for the twelve simple dialogs, built from a descriptor.
#include <vector>

#include "dialogs/dialog_kit.h"

class QCheckBox;
class QLineEdit;

namespace ampelora {

class PieWidget;
class SensitivityList;

class SimpleDialog : public ParameterDialog {
    Q_OBJECT
public:
    SimpleDialog(const SimpleDialogDescriptor& d, DialogContext& ctx);

    void fill() override;

protected:
    void on_ok() override;

private:
    void build();
    void choose_color();
    void set_swatch(int color);

    const SimpleDialogDescriptor& d_;
    std::vector<QLineEdit*> edits_;
    QCheckBox* show_label_ = nullptr;
    SensitivityList* list_ = nullptr;
    PieWidget* swatch_ = nullptr;
    int swatch_color_ = 0;
};

}  // namespace ampelora
