/*
 * Works out a wire's resistance from its resistivity, length and cross-section, and stores all
 * four on OK. calculate() is the common path: it checks the three boxes, then shows either the
 * result or the refusal for the box at fault. fill(), the calculate button and on_ok() all go
 * through it, but only on_ok() takes the parsed values and writes them to the record.
 */
#include "render/scaled_pictures.h"
#include "dialogs/wire_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "dialogs/computed_rules.h"
#include "model/number_text.h"
#include "model/parameters.h"
#include "model/tables.h"
#include "render/picture_set.h"

namespace ampelora {

namespace {

// The layout and show_result() both measure from this width, so labels and long results end inside
// the same edge.
constexpr int kClientWidth = 251;
constexpr Pos kResultAt{176, 156};
// A result too long for the room after "=" takes the row under the formula,
// ending at the dialog's right edge, at a size that stays readable.
constexpr int kLongResultY = 181;
constexpr int kLongResultLeft = 8;
constexpr int kEdgeMargin = 4;
constexpr int kSmallestResultPixels = 12;

}  // namespace

WireDialog::WireDialog(DialogContext& ctx)
    : ParameterDialog(ctx, "TForm11", "电阻丝", {kClientWidth, 230}, Pos{368, 188}) {
    const QFont font = song_font();
    const struct {
        const char* label;
        Pos label_at;
        Pos edit_at;
    } rows[3] = {{"电阻率:", {48, 52}, {104, 44}}, {"电阻丝长度:", {20, 84}, {104, 76}}, {"电阻丝截面积:", {4, 116}, {104, 108}}};
    for (const auto& row : rows) {
        const QString label = QString::fromUtf8(row.label);
        // Each label may use the space up to its edit box: 104 - 48 = 56 pixels for the first.
        add_label(label, row.label_at, font, row.edit_at.x - row.label_at.x);
    }
    add_label(QStringLiteral("(米)"), {188, 84}, font, kClientWidth - 188);
    // Spaced out to the width the layout expects, so the square fits
    // between the unit and the closing bracket.
    QFont square_metres = font;
    square_metres.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    add_label(QStringLiteral("(米 )"), {188, 116}, square_metres, kClientWidth - 188);
    // The square sits inside the brackets of "(米 )".
    add_label(QStringLiteral("2"), {212, 108}, song_font(13))->setProperty("superscript", true);

    // R = rho * l / s, each sign sized to end before the next one starts.
    add_label(QStringLiteral("R="), {92, 156}, font, 108 - 92);
    add_label(QString(QChar(0x03C1)), {108, 152}, sans_font(19), 124 - 108);
    add_label(QStringLiteral("*"), {124, 156}, font, 136 - 124);
    add_label(QStringLiteral("___"), {136, 152}, font, 164 - 136);
    add_label(QStringLiteral("l"), {144, 148}, font);
    add_label(QStringLiteral("s"), {144, 168}, font);
    add_label(QStringLiteral("="), {164, 156}, font, 176 - 164);
    // A placeholder text, replaced by show_result().
    result_ = add_label(QStringLiteral("值"), kResultAt, font);
    result_->setObjectName(QStringLiteral("result"));

    // The order is resistivity, length, cross-section. fill() and the box number in a refusal from
    // check_wire() depend on it.
    for (int i = 0; i < 3; ++i)
        boxes_[i] = add_edit(rows[i].edit_at, {81, 23}, font, QStringLiteral("edit%1").arg(i));

    auto* calculate_button = new QPushButton(QStringLiteral("计算阻值"), this);
    calculate_button->setObjectName(QStringLiteral("calculate"));
    calculate_button->setFont(song_font(14));
    QPalette palette = calculate_button->palette();
    palette.setColor(QPalette::ButtonText, navy());
    calculate_button->setPalette(palette);
    // Push buttons in a QDialog are auto-default, so without this Enter could trigger the
    // calculation.
    calculate_button->setAutoDefault(false);
    calculate_button->setGeometry(8, 148, 75, 25);
    connect(calculate_button, &QPushButton::clicked, this, [this] { calculate(nullptr); });
    add_buttons({28, 200}, {148, 200});
    open_record();
}

void WireDialog::fill() {
    clear_pictures();
    add_picture(slot_for_screen(ctx_->pictures, 3, devicePixelRatioF()), {76, 8});
    const TwoObjRecord& wire = ctx_->circuit.two_obj[ctx_->current_index];
    const double values[3] = {wire_resistivity(wire), wire_length(wire), wire_cross_section(wire)};
    for (int i = 0; i < 3; ++i) boxes_[i]->setText(QString::fromStdString(format_real15(values[i])));
    calculate(nullptr);
}

bool WireDialog::calculate(WireEntries* entries) {
    // Parsed into a local first, so the caller's entries stay untouched on failure. A null pointer
    // means that the result is only shown.
    WireEntries read;
    if (const auto refusal = check_wire(texts_of(boxes_), &read)) {
        refuse(refusal->message, boxes_[refusal->box]);
        return false;
    }
    show_result(QString::fromStdString(ohm_text(read.resistance())));
    if (entries) *entries = read;
    return true;
}

void WireDialog::show_result(const QString& text) {
    QFont f = song_font();
    Pos at = kResultAt;
    // Measured in the normal font: 251 - 176 - 1 leaves 74 pixels after the "=". A wider text gets
    // 251 - 8 - 4 = 239 pixels on the lower row, shrunk to fit but not below 12 pixels high.
    if (QFontMetrics(f).horizontalAdvance(text) > kClientWidth - kResultAt.x - 1) {
        f.setPixelSize(std::max(kSmallestResultPixels,
                                fitting_pixels(text, f, kClientWidth - kLongResultLeft - kEdgeMargin)));
        // Measured again in the new size to align the text right: one 200 pixels wide starts at
        // 251 - 4 - 200 = 47.
        at = {kClientWidth - kEdgeMargin - QFontMetrics(f).horizontalAdvance(text), kLongResultY};
    }
    result_->setFont(f);
    result_->setText(text);
    const QFontMetrics metrics(f);
    // The label is resized to the text in its final font, as a result can be longer than the one
    // before.
    result_->setGeometry(at.x, at.y, metrics.horizontalAdvance(text), metrics.height());
}

void WireDialog::on_ok() {
    WireEntries entries;
    // Calculates afresh from the boxes, so edits made since the last calculation count, and a
    // refused entry keeps the dialog open.
    if (!calculate(&entries)) return;
    TwoObjRecord& wire = ctx_->circuit.two_obj[ctx_->current_index];
    wire_resistivity(wire) = entries.resistivity;
    wire_length(wire) = entries.length;
    wire_cross_section(wire) = entries.cross_section;
    // r is stored together with its three inputs, so the record stays consistent with the result
    // shown.
    wire.r = entries.resistance();
    accept();
}

}  // namespace ampelora
