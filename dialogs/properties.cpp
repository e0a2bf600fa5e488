#include "dialogs/properties.h"

#include <QColorDialog>
#include <QMessageBox>

#include "dialogs/box_dialog.h"
#include "dialogs/lamp_dialog.h"
#include "dialogs/rheostat_dialog.h"
#include "dialogs/simple_dialog.h"
#include "dialogs/wire_dialog.h"
#include "render/colors.h"

namespace ampelora {

void DialogServices::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString::fromUtf8(kDialogMessageTitle), text);
}

std::optional<int> DialogServices::choose_color(QWidget* parent, int initial) {
    const QColor chosen = QColorDialog::getColor(bgr_color(initial), parent);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

bool has_properties_dialog(int kind) {
    return simple_dialog_for_kind(kind) != nullptr || kind == 6 || kind == 12 || kind == 13 || kind == 14;
}

std::unique_ptr<QDialog> make_properties_dialog(int kind, DialogContext& ctx) {
    switch (kind) {
        case 6: return std::make_unique<LampDialog>(ctx);
        case 12: return std::make_unique<RheostatDialog>(ctx);
        case 13: return std::make_unique<WireDialog>(ctx);
        case 14: return std::make_unique<BoxDialog>(ctx);
        default: break;
    }
    if (const SimpleDialogDescriptor* d = simple_dialog_for_kind(kind)) return std::make_unique<SimpleDialog>(*d, ctx);
    return nullptr;
}

bool open_properties_dialog(int kind, DialogContext& ctx) {
    const std::unique_ptr<QDialog> dialog = make_properties_dialog(kind, ctx);
    if (!dialog) return false;
    dialog->exec();
    return true;
}

}  // namespace ampelora
