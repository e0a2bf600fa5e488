/*
 * Runs the lamp's dialog and the strip in which its brightness is picked. The constructor builds
 * the boxes, the brightness button and one hidden picker, then open_record() leads to fill(),
 * which copies the record into the controls. Both fill() and the picker's picked signal go through
 * show_level(), which keeps the level in level_ until OK. on_ok() checks the three texts and
 * stores entries and level together, so a picked brightness does not reach the record before then.
 */
#include "render/scaled_pictures.h"
#include "dialogs/lamp_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QToolButton>
#include <array>

#include "dialogs/computed_rules.h"
#include "dialogs/pie_widget.h"
#include "model/number_text.h"
#include "model/parameters.h"
#include "model/tables.h"

namespace ampelora {

namespace {

// Left edges inside the white panel, indexed by k - 3.
constexpr int kPickerX[8] = {4, 36, 68, 100, 132, 164, 195, 227};

// At the picture's own pixel ratio, so a sharp picture stays sharp.
QPixmap picture_on_white(const QImage& picture, QSize size) {
    const double dpr = picture.devicePixelRatio();
    // The size here is in device pixels: 29 x 49 at ratio 2 makes 58 x 98. The ratio is set before
    // painting so that the painter works in logical units, and the fill is needed because a new
    // pixmap starts uninitialised.
    QPixmap pixmap((QSizeF(size) * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    const QSizeF inside = picture.deviceIndependentSize();
    p.drawImage(int((size.width() - inside.width()) / 2), int((size.height() - inside.height()) / 2), picture);
    return pixmap;
}

}  // namespace

LampPicker::LampPicker(const LampPictures& pictures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm20"));
    setWindowTitle(QStringLiteral("额定功率的视觉亮度"));
    setFixedSize(267, 67);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(128, 0, 0));
    setPalette(palette);

    auto* panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    panel->setGeometry(2, 2, 264, 64);
    // The panel and its children let the mouse through, so releases arrive at the picker in the
    // coordinates picture_box() uses.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int k = 3; k <= 10; ++k) {
        auto* picture = new QLabel(panel);
        picture->setObjectName(QStringLiteral("picture%1").arg(k));
        picture->setPixmap(picture_on_white(lamp_for_screen(pictures, k, devicePixelRatioF()), QSize(29, 49)));
        // Moved back by the panel's own offset, since the label is the panel's child.
        picture->setGeometry(picture_box(k).translated(-2, -2));
    }
    auto* line = new QFrame(panel);
    line->setAutoFillBackground(true);
    QPalette navy_ground = line->palette();
    navy_ground.setColor(QPalette::Window, navy());
    line->setPalette(navy_ground);
    line->setGeometry(4 - 2, 57 - 2, 241, 2);
    auto* wedge = new PieWidget(this);
    wedge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // From 165 to 195 degrees the wedge opens leftwards from the widget's centre, so it forms an
    // arrowhead pointing right at the end of the line.
    wedge->set_angles(165, 30);
    wedge->set_colors(QColor(0, 255, 255), QColor(0, 0, 255));
    wedge->setGeometry(235, 39, 41, 37);
}

// Used for both drawing and hit testing, so the two agree; k = 9 gives x 2 + 195 = 197.
QRect LampPicker::picture_box(int k) {
    if (k < 3 || k > 10) return {};
    // Inside the white panel at (2, 2).
    return QRect(2 + kPickerX[k - 3], 2 + 4, 29, 49);
}

void LampPicker::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    for (int k = 3; k <= 10; ++k) {
        if (picture_box(k).contains(at)) {
            // Emitted before accept(), so show_level() has run by the time exec() returns; a
            // release outside the boxes leaves the picker open.
            emit picked(k);
            accept();
            return;
        }
    }
}

void LampPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Comes after the base handler, which may place the dialog by its parent.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

LampDialog::LampDialog(DialogContext& ctx)
    : ParameterDialog(ctx, "TForm10", "电灯参数设置", {194, 265}, std::nullopt),
      lamp_pictures_(LampPictures::from_resources()) {
    const QFont font = song_font();
    const struct {
        const char* label;
        Pos label_at;
        Pos edit_at;
        const char* unit;
        Pos unit_at;
    } rows[3] = {{"额定电压:", {8, 68}, {80, 60}, "伏特", {156, 68}},
                 {"额定功率:", {8, 104}, {80, 96}, "瓦特", {156, 104}},
                 {"最大电流:", {8, 192}, {80, 184}, "安培", {156, 192}}};
    for (const auto& row : rows) {
        const QString label = QString::fromUtf8(row.label);
        add_label(label, row.label_at, font, label_room(label, row.label_at.x, row.edit_at.x));
        add_label(QString::fromUtf8(row.unit), row.unit_at, font, 194 - row.unit_at.x);
    }
    add_label(QStringLiteral("视觉亮度:"), {8, 136}, font, 84 - 8);
    for (int i = 0; i < 3; ++i)
        boxes_[i] = add_edit(rows[i].edit_at, kEditSize, font, QStringLiteral("edit%1").arg(i));

    brightness_ = new QToolButton(this);
    brightness_->setObjectName(QStringLiteral("brightness"));
    brightness_->setAutoRaise(true);
    brightness_->setIconSize(QSize(27, 46));
    brightness_->setGeometry(84, 124, 33, 49);
    picker_ = new LampPicker(lamp_pictures_, this);
    connect(picker_, &LampPicker::picked, this, &LampDialog::show_level);
    connect(brightness_, &QToolButton::clicked, picker_, [this] { picker_->exec(); });
    add_buttons({12, 236}, {108, 236});
    // Must stay last: fill() writes through boxes_ and brightness_, which are null until the lines
    // above have run.
    open_record();
}

void LampDialog::fill() {
    clear_pictures();
    add_picture(lamp_for_screen(lamp_pictures_, 1, devicePixelRatioF()), {84 + 3, 4 + 1});
    const TwoObjRecord& lamp = ctx_->circuit.two_obj[ctx_->current_index];
    boxes_[0]->setText(QString::fromStdString(lamp_rated_voltage_text(lamp)));
    boxes_[1]->setText(QString::fromStdString(format_real15(lamp_rated_power(lamp))));
    boxes_[2]->setText(QString::fromStdString(format_real15(lamp_max_current(lamp))));
    show_level(lamp_level(lamp_brightness_index(lamp)));
}

// A level without a picture is still kept in level_, while the button goes on showing the previous
// one.
void LampDialog::show_level(int level) {
    level_ = level;
    const int picture = lamp_level_picture(level);
    if (picture == 0) return;
    brightness_->setIcon(QIcon(QPixmap::fromImage(lamp_for_screen(lamp_pictures_, picture, devicePixelRatioF()))));
    brightness_->setProperty("picture", picture);
}

void LampDialog::on_ok() {
    LampEntries entries;
    // A refusal skips the store and leaves the dialog open; refusal->box indexes boxes_.
    if (const auto refusal = check_lamp(texts_of(boxes_), &entries)) {
        refuse(refusal->message, boxes_[refusal->box]);
        return;
    }
    store_lamp(ctx_->circuit.two_obj[ctx_->current_index], entries, level_);
    accept();
}

}  // namespace ampelora
