/*
 * Turns a descriptor into a working dialog and moves values between its widgets and the circuit.
 * build() creates one edit box per row plus the descriptor's extra widget, fill() loads them from
 * the current record, and on_ok() checks all the boxes before it stores any. The pointers
 * show_label_, list_ and swatch_ stay null unless the descriptor asks for that extra, so fill()
 * and on_ok() test them to learn which dialog this is.
 */
#include "render/scaled_pictures.h"
#include "dialogs/simple_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "dialogs/pie_widget.h"
#include "dialogs/sensitivity_list.h"
#include "model/parameters.h"
#include "model/tables.h"
#include "render/colors.h"
#include "render/picture_set.h"

namespace ampelora {

namespace {

int color_of(double stored) {
    // Casting a double outside the range of int is undefined, so such values become 0. The test is
    // negated to catch NaN too, since NaN < x is false. Values in range lose their fraction: 255.9
    // gives 255.
    if (!(std::fabs(stored) < 2147483648.0)) return 0;
    return static_cast<int>(stored);
}

}  // namespace

// d_ is a reference, so the descriptor must outlive the dialog; those from simple_dialogs() sit in
// a static table. build() has to run before open_record(), because fill() writes to the widgets it
// creates.
SimpleDialog::SimpleDialog(const SimpleDialogDescriptor& d, DialogContext& ctx)
    : ParameterDialog(ctx, d.window_class, d.caption, d.client, d.at, FrameStyle{.resizable = d.resizable}), d_(d) {
    build();
    open_record();
}

void SimpleDialog::build() {
    const QFont font = song_font();

    if (d_.fixed_text) {
        const QString text = QString::fromUtf8(d_.fixed_text->text);
        // Stops 2 pixels short of the right edge: at x 24 in a client 198 wide, 198 - 24 - 2 =
        // 172.
        const int room = d_.client.w - d_.fixed_text->at.x - 2;
        add_label(text, d_.fixed_text->at, font, room);
    }
    for (const RowDescriptor& row : d_.rows) {
        const QString label = QString::fromUtf8(row.label);
        add_label(label, row.label_at, font, label_room(label, row.label_at.x, row.edit_at.x));
        if (row.unit) {
            const QString unit = QString::fromUtf8(row.unit);
            add_label(unit, row.unit_at, font, d_.client.w - row.unit_at.x);
        }
    }
    // Boxes after the labels, so they lie over a label's blank edge.
    for (std::size_t i = 0; i < d_.rows.size(); ++i) {
        const RowDescriptor& row = d_.rows[i];
        const QFont edit_font = row.sans_edit ? sans_font(13) : font;
        // edits_[i] belongs to d_.rows[i]. fill(), check_entries() and store_entries() all rely on
        // this shared index.
        edits_.push_back(add_edit(row.edit_at, row.edit_size, edit_font, QStringLiteral("edit%1").arg(i)));
    }

    switch (d_.extra) {
        case Extra::None: break;
        case Extra::ShowLabelCheck: {
            show_label_ = new QCheckBox(QStringLiteral("显示名称与参数"), this);
            show_label_->setObjectName(QStringLiteral("show_label"));
            // Right to left puts the tick box on the right of its caption.
            show_label_->setLayoutDirection(Qt::RightToLeft);
            const QString caption = show_label_->text();
            QFont f = font;
            // Of the 121 pixels, 20 are kept for the tick box, which leaves 101 for the caption.
            f.setPixelSize(fitting_pixels(caption, font, 121 - 20));
            show_label_->setFont(f);
            QPalette palette = show_label_->palette();
            palette.setColor(QPalette::WindowText, navy());
            show_label_->setPalette(palette);
            show_label_->setGeometry(4, 108, 121, 17);
            break;
        }
        case Extra::Galvanometer: {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("needle_line"));
            // A plain widget paints its Window colour only with this set; without it the red line
            // would not show.
            line->setAutoFillBackground(true);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, QColor(255, 0, 0));
            line->setPalette(palette);
            line->setGeometry(99, 24, 1, 49);
            list_ = new SensitivityList(this);
            list_->setObjectName(QStringLiteral("sensitivity"));
            list_->setGeometry(76, 116, 97, 22);
            break;
        }
        case Extra::ColorSwatch:
            swatch_ = new PieWidget(this);
            swatch_->setObjectName(QStringLiteral("swatch"));
            swatch_->setGeometry(94, 117, 22, 22);
            swatch_->set_angles(0, 360);
            swatch_->setCursor(Qt::PointingHandCursor);
            connect(swatch_, &PieWidget::clicked, this, &SimpleDialog::choose_color);
            break;
    }
    add_buttons(d_.ok_at, d_.cancel_at);
}

void SimpleDialog::fill() {
    clear_pictures();
    // One picture can appear at several places; the signal lamp lists two.
    for (const Pos& at : d_.picture_at) add_picture(slot_for_screen(ctx_->pictures, d_.picture_slot, devicePixelRatioF()), at);
    const std::vector<std::string> texts = opening_entries(d_, ctx_->circuit, ctx_->current_index);
    for (std::size_t i = 0; i < edits_.size(); ++i) edits_[i]->setText(QString::fromStdString(texts[i]));
    const TwoObjRecord& e = ctx_->circuit.two_obj[ctx_->current_index];
    if (show_label_) show_label_->setChecked(e.show_label == 1);
    if (list_) {
        // No match keeps whatever the list showed before.
        const int item = galvanometer_item_for(galvanometer_sensitivity(e));
        if (item >= 0) list_->setCurrentIndex(item);
    }
    if (swatch_) set_swatch(color_of(signal_lamp_colour(e)));
}

void SimpleDialog::set_swatch(int color) {
    // The integer is kept beside the painted colour because on_ok() stores it and choose_color()
    // starts from it.
    swatch_color_ = color;
    swatch_->set_colors(bgr_color(color), bgr_color(color));
}

void SimpleDialog::choose_color() {
    // No choice leaves the swatch as it is. A new colour reaches the record only on OK.
    if (const auto chosen = services().choose_color(this, swatch_color_)) set_swatch(*chosen);
}

void SimpleDialog::on_ok() {
    std::vector<std::string> texts;
    for (QLineEdit* edit : edits_) texts.push_back(edit->text().toStdString());
    // Nothing has been written yet, so a refusal leaves the record untouched and the dialog open.
    if (const auto refusal = check_entries(d_, texts)) {
        QLineEdit* box = edits_[refusal->row];
        inform(QString::fromStdString(refusal->message));
        if (refusal->reset_to_zero) box->setText(QStringLiteral("0"));
        else box->setFocus();
        return;
    }
    Circuit& c = ctx_->circuit;
    const int index = ctx_->current_index;
    store_entries(d_, texts, c, index);
    TwoObjRecord& e = c.two_obj[index];
    if (show_label_) e.show_label = show_label_->isChecked() ? 1 : 0;
    if (list_) galvanometer_sensitivity(e) = galvanometer_value(list_->currentIndex());
    if (swatch_) signal_lamp_colour(e) = swatch_color_;
    accept();
}

}  // namespace ampelora
