/*
 * Edits one rheostat record of the circuit: its total resistance as text and its contact position
 * as a slider from 0 to 100. fill() copies the record into the widgets, and apply() goes the other
 * way, writing both values together or, when the total can't be read, neither. Moving the slider
 * and pressing OK both go through apply(), so a drag changes the circuit while the dialog is still
 * open.
 */
#include "dialogs/rheostat_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "dialogs/computed_rules.h"
#include "dialogs/entry_text.h"
#include "model/number_text.h"
#include "model/tables.h"
#include "box.h"
#include "picture_resources.h"
#include "render/see_through.h"

namespace ampelora {

RheostatDialog::RheostatDialog(DialogContext& ctx)
    : ParameterDialog(ctx, "TForm7", "滑动变阻器", {209, 200}, Pos{323, 183}, FrameStyle{.maximise = true}) {
    const QFont font = song_font();
    add_label(QStringLiteral("总电阻:"), {8, 64}, font, 64 - 8);
    add_label(QStringLiteral("(欧姆)"), {160, 64}, font, 209 - 160);
    add_label(QStringLiteral("滑片位置:"), {8, 100}, font, 88 - 8);
    position_ = add_label(QStringLiteral("100"), {88, 100}, font);
    position_->setObjectName(QStringLiteral("position"));
    add_label(QStringLiteral("%"), {116, 100}, font);
    total_ = add_edit({64, 60}, {89, 23}, font, QStringLiteral("total"));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("slider"));
    slider_->setRange(0, 100);
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->setTickInterval(1);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    slider_->setGeometry(0, 124, 205, 29);
    connect(slider_, &QSlider::valueChanged, this, &RheostatDialog::slider_moved);
    add_buttons({20, 172}, {120, 172});
    // Comes after the widgets and the connection, so that a fill() started from here finds total_,
    // slider_ and position_ set.
    open_record();
}

void RheostatDialog::fill() {
    clear_pictures();
    const double dpr = devicePixelRatioF();
    QImage picture = see_through(dpr == 1 ? QImage(box_picture_path(BoxPicture::Rheostat))
                                          : art::box_pictures(dpr)[static_cast<int>(BoxPicture::Rheostat)].image);
    picture.setDevicePixelRatio(dpr);
    add_picture(picture, {44, 4});
    const HdbzqRecord& rheostat = ctx_->circuit.hdbzq[ctx_->current_index];
    total_->setText(QString::fromStdString(format_real15(rheostat.r_total)));
    // Setting the slider on opening is not a move: nothing is stored.
    const int position = rheostat_position(rheostat.slider);
    // Let through, the signal from setValue() would reach slider_moved(), which writes the record
    // and may start a pass. With it blocked, the label has to be set by hand below.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(position);
    position_->setText(QString::number(position));
}

bool RheostatDialog::apply() {
    const QString text = total_->text();
    const auto total = read_real_entry(text.toStdString());
    if (!total) {
        report_error(QStringLiteral("'%1' 不是有效的浮点数值").arg(text));
        return false;
    }
    apply_rheostat(ctx_->circuit.hdbzq[ctx_->current_index], *total, slider_->value());
    return true;
}

void RheostatDialog::slider_moved(int position) {
    position_->setText(QString::number(position));
    // The pass runs only after a successful store, and run_pass may be unset.
    if (apply() && ctx_->run_pass) ctx_->run_pass();
}

void RheostatDialog::on_ok() {
    // A refused total leaves the dialog open.
    if (apply()) accept();
}

void RheostatDialog::on_cancel() {
    Circuit& c = ctx_->circuit;
    if (c.hdbzq[ctx_->current_index].used == 0) c.compact_hdbzq();
    QDialog::reject();
}

}  // namespace ampelora
