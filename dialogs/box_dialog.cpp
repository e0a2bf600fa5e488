/*
 * Edits the resistance of the current two-terminal element through six dials, with every press
 * taking effect at once. A press turns one pointer, reads its digit back from the angle, rebuilds
 * the value from all digits, stores it in the circuit record and then runs a pass if the context
 * supplies one. Filling goes the other way, from record to digits to pointer angles, and keeps the
 * opening value for Cancel.
 */
#include "render/scaled_pictures.h"
#include "dialogs/box_dialog.h"

#include <QDir>
#include <QLabel>

#include "dialogs/pie_widget.h"
#include "model/tables.h"

namespace ampelora {

namespace {

constexpr Pos kDialAt[6] = {{60, 36}, {152, 36}, {248, 36}, {64, 144}, {152, 144}, {248, 144}};
constexpr Pos kValueAt{64, 244};

// An empty base folder means the process's current directory.
std::string panel_base(const std::string& base_dir) {
    return base_dir.empty() ? QDir::currentPath().toStdString() : base_dir;
}

}  // namespace

BoxDialog::BoxDialog(DialogContext& ctx) : ParameterDialog(ctx, "TForm12", "变阻箱", {334, 302}, std::nullopt) {
    for (int k = 0; k < 6; ++k) {
        auto* dial = new PieWidget(this);
        dial->setObjectName(QStringLiteral("dial%1").arg(k + 1));
        dial->set_colors(QColor(128, 255, 255), QColor(128, 255, 255), 3);
        dial->setGeometry(kDialAt[k].x, kDialAt[k].y, 56, 56);
        connect(dial, &PieWidget::pressed, this, [this, k](Qt::MouseButton button) { dial_pressed(k, button); });
        dials_[k] = dial;
    }
    add_label(QStringLiteral("电阻值："), {4, 244}, song_font(), 64 - 4 + 7);
    value_label_ = add_label(QString(), kValueAt, song_font());
    value_label_->setObjectName(QStringLiteral("value"));
    add_buttons({76, 272}, {176, 272});
    open_record();
}

void BoxDialog::fill() {
    clear_pictures();
    add_picture(run_folder_picture(panel_base(ctx_->base_dir), QStringLiteral("/obj/Formbzx.obj"), devicePixelRatioF(),
                                   "BMP"),
                {0, 0});
    const long long v = resistance_box_opening_value(ctx_->circuit.two_obj[ctx_->current_index].r);
    opening_value_ = v;
    value_ = v;
    digits_ = digits_of(v);
    for (int k = 0; k < 6; ++k) dials_[k]->set_angles(pointer_angle(digits_[k]), 2);
    show_value();
}

// The label is sized to its text by hand, since a longer number would otherwise be cut off at the
// old width.
void BoxDialog::show_value() {
    const QString text = QStringLiteral("%1 欧姆").arg(value_);
    value_label_->setText(text);
    value_label_->resize(QFontMetrics(value_label_->font()).horizontalAdvance(text), value_label_->height());
}

// The left button turns clockwise, to the next digit, and the right button turns back. There is no
// carry: on dial 2, going from 3 to 4 adds 100 ohms, while going from 9 to 0 takes 900 away. The
// record must be written before run_pass, or the pass would solve with the old resistance.
void BoxDialog::dial_pressed(int k, Qt::MouseButton button) {
    PieWidget* dial = dials_[k];
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        const int angle = turn_pointer(dial->start_angle(), button == Qt::LeftButton);
        dial->set_angles(angle, 2);
        digits_[k] = digit_at_angle(angle);
    }
    recompute();
    ctx_->circuit.two_obj[ctx_->current_index].r = static_cast<double>(value_);
    if (ctx_->run_pass) ctx_->run_pass();
}

void BoxDialog::recompute() {
    value_ = value_of(digits_);
    show_value();
}

void BoxDialog::on_ok() {
    recompute();
    ctx_->circuit.two_obj[ctx_->current_index].r = static_cast<double>(value_);
    accept();
}

// Dial presses have already changed the record, so closing alone would not undo them.
void BoxDialog::on_cancel() {
    ctx_->circuit.two_obj[ctx_->current_index].r = static_cast<double>(opening_value_);
    QDialog::reject();
}

}  // namespace ampelora
