/*
 * Maps a kind to its dialog and runs it, in one of two ways. open_properties_dialog() builds a
 * dialog, runs it and destroys it, while PropertiesDialogs keeps one window per kind and refills
 * it through reopen(). Both check the record index first, since a dialog such as the lamp's
 * indexes its table with it.
 */
#include "dialogs/properties.h"

#include <QColorDialog>
#include <QMessageBox>

#include "dialogs/box_dialog.h"
#include "dialogs/lamp_dialog.h"
#include "dialogs/rheostat_dialog.h"
#include "dialogs/simple_dialog.h"
#include "dialogs/wire_dialog.h"
#include "model/kinds.h"
#include "model/tables.h"
#include "render/colors.h"

namespace ampelora {

void DialogServices::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString::fromUtf8(kDialogMessageTitle), text);
}

void DialogServices::report_error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QString::fromUtf8(kDialogMessageTitle), text);
}

std::optional<int> DialogServices::choose_color(QWidget* parent, int initial) {
    const QColor chosen = QColorDialog::getColor(bgr_color(initial), parent);
    // A cancelled chooser returns an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return bgr_value(chosen);
}

bool has_properties_dialog(int kind) { return has_dialog(kind); }

namespace {

// The record a dialog edits must exist in its kind's table.
bool record_exists(int kind, int index) {
    // Relays and rheostats have capacities of their own; the other kinds share kTwoObjCapacity.
    const int capacity = kind == kRelay ? kDcjdqCapacity : kind == kRheostat ? kHdbzqCapacity : kTwoObjCapacity;
    return index >= 0 && index < capacity;
}

}  // namespace

std::unique_ptr<QDialog> make_properties_dialog(int kind, DialogContext& ctx) {
    const KindInfo* info = find_kind(kind);
    if (!info || !record_exists(kind, ctx.current_index)) return nullptr;
    switch (info->dialog) {
        case DialogId::Lamp: return std::make_unique<LampDialog>(ctx);
        case DialogId::Rheostat: return std::make_unique<RheostatDialog>(ctx);
        case DialogId::Wire: return std::make_unique<WireDialog>(ctx);
        case DialogId::Box: return std::make_unique<BoxDialog>(ctx);
        case DialogId::Simple:
            if (const SimpleDialogDescriptor* d = simple_dialog_for_kind(kind))
                return std::make_unique<SimpleDialog>(*d, ctx);
            return nullptr;
        case DialogId::None: return nullptr;
    }
    return nullptr;
}

bool open_properties_dialog(int kind, DialogContext& ctx) {
    const std::unique_ptr<QDialog> dialog = make_properties_dialog(kind, ctx);
    if (!dialog) return false;
    dialog->exec();
    return true;
}

PropertiesDialogs::PropertiesDialogs() = default;

PropertiesDialogs::~PropertiesDialogs() {
    // A window whose parent went first is gone already.
    for (auto& [kind, dialog] : dialogs_) delete dialog.data();
}

QDialog* PropertiesDialogs::prepare(int kind, DialogContext& ctx) {
    if (!has_properties_dialog(kind) || !record_exists(kind, ctx.current_index)) return nullptr;
    // Null at first use and again after a parent destroyed the window; either way a new one is
    // built below.
    QPointer<QDialog>& dialog = dialogs_[kind];
    if (dialog) {
        // The downcast needs make_properties_dialog() to return nothing but ParameterDialog
        // subclasses.
        static_cast<ParameterDialog*>(dialog.data())->reopen(ctx);
        return dialog;
    }
    // Ownership passes from the unique_ptr to this object, whose destructor deletes the window
    // unless its parent did.
    dialog = make_properties_dialog(kind, ctx).release();
    return dialog;
}

bool PropertiesDialogs::open(int kind, DialogContext& ctx) {
    QDialog* dialog = prepare(kind, ctx);
    if (!dialog) return false;
    dialog->exec();
    return true;
}

QDialog* PropertiesDialogs::show(int kind, DialogContext& ctx) {
    QDialog* dialog = prepare(kind, ctx);
    // show() returns at once, so ctx must stay alive while the window is in use; the caller must
    // not delete the returned window's pointer as its own.
    if (dialog) dialog->show();
    return dialog;
}

}  // namespace ampelora
