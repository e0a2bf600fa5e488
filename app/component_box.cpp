/*
 * Builds the tool window from the kButtons table: each group gets a tool box page, and the rows
 * whose kind belongs to that group become checkable buttons on it. A click goes to choose() or
 * all_up_keyClick(), which raise all buttons, press one and report its kind through set_tool_.
 * buttons_ and kButtons are read with the same index, so their orders must agree. Show, activation
 * and close events tell the owner through checked_ whether the box is open.
 */
#include "component_box.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QToolBox>
#include <QToolButton>

#include "picture_resources.h"
#include "box.h"
#include "model/kinds.h"
#include "render/picture_set.h"
#include "render/scaled_pictures.h"
#include "window_fonts.h"

namespace ampelora {

namespace {

// Fills own_picture in rows that take their picture from a picture set slot; it must not reach
// OwnPictures, which uses the value as an index.
constexpr int kNone = -1;
constexpr int kRheostatPicture = static_cast<int>(BoxPicture::Rheostat);
constexpr int kAmmeterPicture = static_cast<int>(BoxPicture::Ammeter);
constexpr int kVoltmeterPicture = static_cast<int>(BoxPicture::Voltmeter);
constexpr int kGalvanometerPicture = static_cast<int>(BoxPicture::Galvanometer);
constexpr int kLampPicture = static_cast<int>(BoxPicture::Lamp);

// Compared with the names from kind_groups(); the page of the group that equals it is the one open
// at first.
constexpr std::string_view kOpenAtStart = "其他";
constexpr int kHeaderHeight = 24;
// 133 x 499 outside, 125 x 471 inside.
constexpr int kWrittenFrameHeight = 499 - 471;

// clang-format off
constexpr BoxButtonRow kButtons[] = {
    {"SpeedButton1",  0, 4,   101, 37, kDryCell, 5,  kNone, "", false},
    {"SpeedButton13", 0, 44,  101, 45, kDryBatteryPack, 7,  kNone, "", false},
    {"SpeedButton11", 0, 92,  101, 89, kStorageBattery, 6,  kNone, "", false},
    {"SpeedButton14", 0, 184, 101, 105, kStorageBatteryPack, 8,  kNone, "", false},
    {"SpeedButton12", 0, 292, 101, 89, kNineVoltBattery, 9,  kNone, "", false},
    {"SpeedButton2",  1, 384, 100, 50, kPowerSupply,  10, kNone, "", false},
    {"SpeedButton3",  1, 4,   120, 50, kResistor,  1,  kNone, "", false},
    {"SpeedButton4",  1, 56,  120, 50, kRheostat, 0,  kRheostatPicture, "", true},
    {"SpeedButton16", 1, 108, 120, 50, kResistanceWire, 3,  kNone, "", true},
    {"SpeedButton17", -4, 160, 125, 81, kResistanceBox, 4,  kNone, "", true},
    {"SpeedButton8",  1, 4,   100, 82, kAmmeter, 0,  kAmmeterPicture, "", false},
    {"SpeedButton9",  1, 88,  100, 82, kVoltmeter, 0,  kVoltmeterPicture, "", false},
    {"SpeedButton19", 1, 172, 100, 82, kGalvanometer, 0,  kGalvanometerPicture, "", false},
    {"SpeedButton6",  1, 256, 100, 73, kDigitalAmmeter,  15, kNone, "", false},
    {"SpeedButton5",  1, 332, 100, 82, kDigitalVoltmeter,  14, kNone, "", false},
    {"SpeedButton18", 1, 416, 100, 82, kDigitalOhmmeter, 16, kNone, "", false},
    {"SpeedButton10", 0, 4,   120, 69, kSpstSwitch,  17, kNone, "", false},
    {"SpeedButton22", 0, 76,  120, 73, kSpdtSwitch, 19, kNone, "", false},
    {"SpeedButton7",  1, 4,   120, 49, kLamp,  0,  kLampPicture, "", false},
    {"SpeedButton24", 1, 56,  120, 45, kSignalLamp, 23, kNone, "", false},
    {"SpeedButton21", 1, 104, 120, 73, kBell, 24, kNone, "", false},
    {"SpeedButton15", 1, 4,   120, 37, kFuse,  25, kNone, "保险丝", false},
    {"SpeedButton23", 1, 44,  120, 37, kDiode, 27, kNone, "二极管", false},
    {"SpeedButton20", 1, 84,  120, 69, kRelay, 28, kNone, "电磁继电器", false},
};
// clang-format on

// The box's own pictures for a screen of pixel ratio `dpr`: the compiled-in
// ones at 1, else drawn at the screen's resolution.
struct OwnPictures {
    // At ratio 1 nothing is drawn and the vector stays empty, which is also how operator() knows
    // to load the compiled-in picture.
    explicit OwnPictures(double ratio) : dpr(ratio), drawn(ratio == 1 ? std::vector<art::NamedImage>() : art::box_pictures(ratio)) {}
    QPixmap operator()(BoxPicture which) const {
        if (drawn.empty()) return QPixmap(box_picture_path(which));
        // The enum value is the index, so art::box_pictures() has to deliver its images in the
        // order of BoxPicture.
        QImage image = drawn[static_cast<std::size_t>(which)].image;
        // Without the ratio the picture would show too large: at ratio 2 an image 80 pixels wide
        // has to cover 40 units.
        image.setDevicePixelRatio(dpr);
        return QPixmap::fromImage(image);
    }
    double dpr;
    std::vector<art::NamedImage> drawn;
};

// Opaque buttons show their picture on its own white ground.
QPixmap button_picture(const BoxButtonRow& row, const PictureSet& pictures, const OwnPictures& own) {
    // A positive slot wins and own_picture is ignored. SpeedButton1 has slot 5 and uses the set;
    // SpeedButton4 has slot 0 and uses the box's own rheostat.
    QPixmap picture = row.slot > 0 ? QPixmap::fromImage(slot_for_screen(pictures, row.slot, own.dpr))
                                   : own(static_cast<BoxPicture>(row.own_picture));
    // A null picture is returned as it is, since there would be no ground to paint on.
    if (!row.opaque || picture.isNull()) return picture;
    QPixmap ground(picture.size());
    // The ground takes the picture's ratio before painting starts, so both use the same units and
    // the picture covers the ground exactly.
    ground.setDevicePixelRatio(picture.devicePixelRatio());
    ground.fill(Qt::white);
    QPainter p(&ground);
    p.drawPixmap(0, 0, picture);
    return ground;
}

QToolButton* flat_button(QWidget* parent, const QPixmap& picture) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setCheckable(true);
    b->setIcon(QIcon(picture));
    // The icon size is given in device-independent units; left unset, the style's own icon size
    // would shrink the picture.
    b->setIconSize(picture.deviceIndependentSize().toSize());
    return b;
}

}  // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const BoxButtonRow> box_button_rows() { return kButtons; }

TForm8::TForm8(const PictureSet& pictures, QWidget* main_window, std::function<void(int)> set_tool,
               std::function<void(bool)> checked)
    : QWidget(main_window, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      set_tool_(std::move(set_tool)),
      checked_(std::move(checked)) {
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("器件箱"));
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(silver);

    const OwnPictures own(devicePixelRatioF());
    all_up_key_ = flat_button(this, own(BoxPicture::NoTool));
    all_up_key_->setObjectName(QStringLiteral("all_up_key"));
    all_up_key_->setGeometry(0, 0, 125, 33);
    connect(all_up_key_, &QToolButton::clicked, this, [this] { all_up_keyClick(); });

    bar_ = new QToolBox(this);
    bar_->setObjectName(QStringLiteral("dxfOutlookBar1"));
    bar_->setCursor(Qt::PointingHandCursor);
    bar_->setFont(songti(13));
    // The pages' scroll areas take the box's silver, which is also the
    // see-through colour of the box's own pictures.
    bar_->setStyleSheet(QStringLiteral("QToolBox::tab { color: navy; }"
                                       "QToolBox QScrollArea, QToolBox QScrollArea > QWidget > QWidget"
                                       " { background: rgb(192, 192, 192); }"));
    for (const std::string_view group : kind_groups()) {
        const QString caption = QString::fromUtf8(group.data(), static_cast<qsizetype>(group.size()));
        auto* page = new QWidget;
        page->setObjectName(caption);
        page->setAutoFillBackground(true);
        page->setPalette(silver);
        int bottom = 0;
        for (const BoxButtonRow& row : kButtons) {
            // The result of find_kind() is used without a null test, so each kind in the table
            // must be a known one. A row whose group is not in kind_groups() gets no button.
            if (find_kind(row.kind)->group != group) continue;
            QToolButton* b = flat_button(page, button_picture(row, pictures, own));
            b->setObjectName(QString::fromUtf8(row.name));
            b->setGeometry(row.x, row.y, row.w, row.h);
            if (*row.hint) b->setToolTip(QString::fromUtf8(row.hint));
            // The row's place in the table, from the distance between addresses. The lambda
            // captures this number by value, as it runs long after the loop has ended.
            const int index = static_cast<int>(&row - kButtons);
            connect(b, &QToolButton::clicked, this, [this, index] { choose(index); });
            // Buttons are appended page by page, while choose() and button_of_kind() index
            // buttons_ by table row. The two agree only while the rows of kButtons stand together
            // by group, in the order of kind_groups(); a new row must go in its group's block.
            buttons_.push_back(b);
            // The lowest button edge on the page: rows ending at 4 + 69 = 73 and 76 + 73 = 149
            // give 149.
            bottom = std::max(bottom, row.y + row.h);
        }
        // The buttons are placed by hand without a layout, so the page has no size of its own to
        // ask for; this minimum is what makes the page scroll when the room is lower.
        page->setMinimumHeight(bottom);
        // addItem() puts the page inside a scroll area, so the walk up its parents that follows
        // finds one only after this call.
        bar_->addItem(page, caption);
        // The page scrolls up and down only, as the buttons are laid out for it.
        for (QWidget* w = page->parentWidget(); w && w != bar_; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (group == kOpenAtStart) bar_->setCurrentWidget(page);
    }
    // Headers one text line high: the style's own are so tall that the
    // resistor group would need a scroll bar, which takes the buttons' width.
    for (QAbstractButton* header : bar_->findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton")))
        header->setFixedHeight(kHeaderHeight);
    resize(125, 471);
    // Where a screen scaled up is narrower than that, the box stays on it.
    QPoint at(658, 47);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // Keeps 8 units free at the right edge. With a room from 0 to 639 and a frame 125 wide the
        // limit is 639 - 125 - 8 = 506, so x becomes 506 instead of 658. The outer max lets the
        // left edge win when the room is too narrow for both.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - frameGeometry().width() - 8)));
    }
    move(at);
    all_up();
}

// Changes only how the buttons look. setChecked() does not emit clicked, so no tool is reported
// and the callers cannot be entered again.
void TForm8::all_up() {
    all_up_key_->setChecked(false);
    for (QToolButton* b : buttons_) b->setChecked(false);
}

void TForm8::all_up_keyClick() {
    all_up();
    // A click on a checkable button toggles it, so clicking the one already down would raise it;
    // checking it after all_up() leaves it down either way.
    all_up_key_->setChecked(true);
    set_tool_(0);
}

// `row` indexes both buttons_ and kButtons and is not range-checked. The button is pressed before
// set_tool_ runs, so the callback already sees the new state.
void TForm8::choose(int row) {
    all_up();
    buttons_[row]->setChecked(true);
    set_tool_(kButtons[row].kind);
}

// Searches by kind in table order and gives null for a kind without a button, 0 included; the "no
// tool" button is reached through all_up_key().
QToolButton* TForm8::button_of_kind(int kind) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (kButtons[i].kind == kind) return buttons_[i];
    return nullptr;
}

// The "no tool" button comes first, then the others in table order; right after all_up() the list
// is empty.
std::vector<QToolButton*> TForm8::down_buttons() const {
    std::vector<QToolButton*> down;
    if (all_up_key_->isChecked()) down.push_back(all_up_key_);
    for (QToolButton* b : buttons_)
        if (b->isChecked()) down.push_back(b);
    return down;
}

void TForm8::resizeEvent(QResizeEvent* event) {
    // The outer height of the written frame, whatever frame the window
    // manager draws: the bar's room must not depend on its title bar.
    const int outer = height() + kWrittenFrameHeight;
    // At the starting height of 471 the outer height is 499 and the bar gets 439, which puts its
    // top at 32. The top stays at 32 as the window grows; below a height of 32 the bar's height is
    // held at 0 instead of going negative.
    const int bar_height = std::max(0, outer - 60);
    bar_->setGeometry(0, height() - bar_height, width(), bar_height);
    QWidget::resizeEvent(event);
}

void TForm8::changeEvent(QEvent* event) {
    // Qt sends ActivationChange on losing activation as well, so isActiveWindow() picks out the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) checked_(true);
    QWidget::changeEvent(event);
}

void TForm8::showEvent(QShowEvent* event) {
    checked_(true);
    QWidget::showEvent(event);
}

// Reached by closing the window, not by a plain hide(), so code that hides the box does not report
// it as closed. The window object survives and can be shown again.
void TForm8::closeEvent(QCloseEvent* event) {
    checked_(false);
    QWidget::closeEvent(event);
}

}  // namespace ampelora
