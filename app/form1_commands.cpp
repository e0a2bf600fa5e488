// What the main window's commands do, and the boxes of the documents.
#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include "about_box.h"
#include "canvas_view.h"
#include "component_box.h"
#include "desktop.h"
#include "form1.h"
#include "maker.h"
#include "editing/zoom.h"
#include "remembered_places.h"
#include "notebook_window.h"
#include "toolbar_table.h"
#include "render/colors.h"

namespace ampelora {

namespace {

// The last parentheses hold the pattern Qt filters by; the first pair belongs to the caption,
// which stays when HideNameFilterDetails hides the pattern.
constexpr char kFilter[] = "(实验文件 *.ele) (*.ele)";

}  // namespace

// Menu items and toolbar buttons both end here. Qt flips a checkable item before it sends the
// signal, so Toolbar, SnapToGrid and ShowParameters read the mark as the wanted new state, and
// must not invert it again. The edit state is refreshed once at the end, whatever the command did.
void TForm1::run(Command command) {
    switch (command) {
        case Command::None: break;
        case Command::New: documents_->New(); break;
        case Command::Open: documents_->Open(); break;
        case Command::Save: documents_->Save(); break;
        case Command::SaveAs: documents_->SaveAs(); break;
        case Command::Quit: q1Click(); break;
        case Command::Delete: editor_->delete_selection(); break;
        case Command::Repair: editor_->repair(); break;
        case Command::Properties: editor_->properties(); break;
        case Command::Toolbar: N32Click(); break;
        case Command::ComponentBox: N33Click(); break;
        case Command::Calculator: start_calculator(); break;
        case Command::WebPage: open_web_page(this, QString::fromUtf8(kMakerWebPage)); break;
        case Command::Mail: open_mail(this, QString::fromUtf8(kMakerMail)); break;
        case Command::Help: open_help_page(this, QString::fromStdString(base_dir_ + "/帮助/index.htm")); break;
        case Command::About: A2Click(); break;
        case Command::Notebook: notebook_toggle(); break;
        case Command::Undo: editor_->undo(); break;
        case Command::Redo: editor_->redo(); break;
        case Command::Copy:
            // Without a payload the clipboard keeps what it had.
            if (const auto payload = editor_->copy()) copy_to_clipboard(*payload);
            break;
        case Command::Cut:
            if (const auto payload = editor_->cut()) copy_to_clipboard(*payload);
            break;
        // The position is empty when the mouse is not over the canvas, and the editor is then
        // given no point. PasteHere uses the point where the context menu was opened instead.
        case Command::Paste: paste(mouse_on_canvas()); break;
        case Command::PasteHere: paste(menu_point_); break;
        case Command::SnapToGrid: SnapToGridClick(); break;
        case Command::CurrentArrows: {
            ViewState& v = bench_->view();
            // The view state decides, not the button: 0 becomes 1 and anything else becomes 0. The
            // button is then set to match, so the result is the same whether or not a click has
            // already flipped it. setChecked sends no clicked signal, so this does not run twice.
            v.show_current_direction = v.show_current_direction == 0 ? 1 : 0;
            if (QToolButton* b = tool_button("SpeedButton3")) b->setChecked(v.show_current_direction == 1);
            bench_->Draw_obj();
            break;
        }
        case Command::ZoomIn: set_zoom(zoom_in(canvas_->zoom())); break;
        case Command::ZoomOut: set_zoom(zoom_out(canvas_->zoom())); break;
        case Command::ActualSize: set_zoom(1.0); break;
        case Command::FitWindow: fit_window(); break;
        // Asks the window rather than the item's mark, which Qt has already flipped;
        // set_full_screen then sets the mark to the real state.
        case Command::FullScreen: set_full_screen(!isFullScreen()); break;
        case Command::ShowParameters: show_parameters(item(Command::ShowParameters)->isChecked()); break;
    }
    update_edit_state();
}

void TForm1::N32Click() {
    QAction* n32 = item(Command::Toolbar);
    // The panel is squeezed to height 0 instead of being hidden, and its buttons, having fixed
    // places inside it, are clipped away with it.
    panel3_->setFixedHeight(n32->isChecked() ? kToolbarHeight : 0);
}

void TForm1::N33Click() {
    if (!box_) return;
    QAction* n33 = item(Command::ComponentBox);
    // The box keeps the check mark in step with being shown, so its
    // visibility is the mark as it was before the menu toggled it.
    if (box_->isVisible()) {
        n33->setChecked(false);
        box_->close();
    } else {
        n33->setChecked(true);
        box_->show();
        box_->raise();
    }
}

void TForm1::notebook_toggle() {
    // There is no notebook before create_windows. The item's mark is not set here: the callback
    // handed to the notebook there does that.
    if (!notebook_) return;
    if (notebook_->isVisible()) {
        notebook_->close();
    } else {
        notebook_->show();
        notebook_->raise();
        notebook_->activateWindow();
    }
}

void TForm1::experiment_replaced() {
    if (notebook_) notebook_->experiment_replaced();
}

void TForm1::box_checked(bool shown) {
    if (QAction* n33 = item(Command::ComponentBox)) n33->setChecked(shown);
}

void TForm1::Shape1MouseUp() {
    // Starts from the colour last accepted, black at first, and not from the swatch's default.
    // Cancel leaves the colour, the swatch and the selected wire as they were. The swatch is
    // repainted by eventFilter after this returns.
    QColorDialog dialog(last_dialog_color_, this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    last_dialog_color_ = dialog.selectedColor();
    swatch_color_ = bgr_value(last_dialog_color_);
    editor_->recolor_selected_wire(swatch_color_);
}

void TForm1::enable_editing_commands() {
    // From now on update_edit_state may enable undo, redo and the clipboard items, which it keeps
    // disabled while this is false.
    experiment_open_ = true;
    for (QAction* a : experiment_items_) {
        a->setEnabled(true);
        // A top-level menu was disabled both as a menu and as its action, so both have to be
        // enabled.
        if (a->menu()) a->menu()->setEnabled(true);
    }
    // Both names must stand in the toolbar table, as the result of tool_button is not tested.
    tool_button("SpeedButton1")->setEnabled(true);
    tool_button("NotebookButton")->setEnabled(true);
}

void TForm1::show_component_box() {
    if (!box_) return;
    box_->show();
    box_->raise();
    box_checked(true);
}

SaveAnswer TForm1::ask_to_save() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), QStringLiteral("您是否保存当前的实验？"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    // Escape and the box's close button count as Cancel, so unsaved work is given up on an
    // explicit No and not by dismissing the question.
    switch (box.exec()) {
        case QMessageBox::Yes: return SaveAnswer::Yes;
        case QMessageBox::No: return SaveAnswer::No;
        default: return SaveAnswer::Cancel;
    }
}

namespace {

// One dialog serves both uses: opening demands an existing file, while saving accepts a new name
// and, by Qt's default, asks before overwriting. Returns nullopt when the user cancels.
std::optional<std::string> run_file_dialog(QWidget* parent, bool save) {
    QFileDialog dialog(parent, save ? QStringLiteral("保存实验") : QStringLiteral("打开实验"), dialog_start_folder(),
                       QString::fromUtf8(kFilter));
    dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets this one: "test" is saved as "test.ele".
    dialog.setDefaultSuffix(QStringLiteral("ele"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Reached after an accepted choice, so a cancelled dialog does not move the start folder.
    remember_dialog_folder(dialog.selectedFiles().front());
    // The path leaves Qt in the file system's own encoding; experiment_used turns it back with
    // decodeName.
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace

std::optional<std::string> TForm1::choose_file_to_open() { return run_file_dialog(this, false); }
std::optional<std::string> TForm1::choose_file_to_save() { return run_file_dialog(this, true); }

}  // namespace ampelora
